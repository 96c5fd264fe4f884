bridge 0 7 12
bridge 0 9 12
ramp 0 15 11
