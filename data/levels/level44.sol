single 0 5 12
ramp 0 7 11
ramp 3 12 11
