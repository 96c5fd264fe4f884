long 1 7 12
long 0 12 12
