bridge 0 10 9
single 0 12 9
single 0 15 16
ramp 3 6 15
