ramp 3 13 11
ramp 3 12 10
