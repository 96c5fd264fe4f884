ramp 0 9 11
bridge 0 11 11
bridge 0 13 11
