ramp 0 9 11
bridge 0 10 11
