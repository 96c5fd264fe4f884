long 0 12 7
single 0 9 12
