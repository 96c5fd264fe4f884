single 0 14 11
stairs 1 9 11
ramp 3 8 10
ramp 3 7 9
