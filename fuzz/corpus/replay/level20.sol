ramp 3 9 11
single 0 13 12
