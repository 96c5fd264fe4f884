single 0 15 12
stairs 0 6 11
ramp 0 7 10
ramp 0 8 9
