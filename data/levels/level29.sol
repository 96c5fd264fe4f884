single 0 7 12
ramp 0 8 11
