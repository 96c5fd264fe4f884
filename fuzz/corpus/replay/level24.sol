single 0 6 15
ramp 0 10 14
bridge 0 14 14
