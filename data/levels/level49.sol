ramp 0 5 14
bridge 0 6 14
ramp 3 8 14
single 0 12 15
