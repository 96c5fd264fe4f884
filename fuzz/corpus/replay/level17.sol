single 0 6 12
ramp 0 14 11
