ramp 3 14 11
long 0 7 7
