single 0 5 12
stairs 0 9 11
ramp 0 10 10
ramp 0 11 9
