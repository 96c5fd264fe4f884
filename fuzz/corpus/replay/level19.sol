ramp 3 9 11
single 0 12 12
