long 0 8 11
single 0 10 11
