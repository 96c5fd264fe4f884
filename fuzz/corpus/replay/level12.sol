ramp 0 9 11
single 0 10 11
