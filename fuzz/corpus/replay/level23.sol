ramp 0 6 11
ramp 0 13 11
single 0 10 12
