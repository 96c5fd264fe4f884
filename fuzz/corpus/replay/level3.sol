single 0 13 11
single 0 5 12
