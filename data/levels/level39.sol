ramp 3 17 11
bridge 0 15 12
single 0 6 12
