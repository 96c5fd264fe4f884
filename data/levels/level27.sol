ramp 3 12 11
single 0 2 12
