single 0 7 15
ramp 0 12 14
bridge 0 13 14
