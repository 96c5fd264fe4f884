single 0 10 11
stairs 0 12 11
ramp 0 13 10
ramp 0 14 9
ramp 0 15 8
