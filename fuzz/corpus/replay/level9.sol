stairs 0 10 11
ramp 0 11 10
ramp 0 12 9
ramp 0 13 8
