bridge 0 7 12
single 0 11 12
