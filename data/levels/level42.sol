ramp 0 7 11
bridge 0 8 11
ramp 3 10 11
