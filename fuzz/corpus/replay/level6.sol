ramp 0 10 11
