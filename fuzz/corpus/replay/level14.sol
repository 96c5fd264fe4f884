ramp 0 7 11
ramp 0 11 10
bridge 0 12 10
