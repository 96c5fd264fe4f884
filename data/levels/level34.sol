long 1 8 10
single 0 10 12
