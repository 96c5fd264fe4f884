long 0 10 12
