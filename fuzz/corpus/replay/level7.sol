single 0 15 11
ramp 3 6 11
