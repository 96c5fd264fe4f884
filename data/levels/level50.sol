single 0 12 15
stairs 0 16 14
ramp 0 17 13
ramp 0 18 12
