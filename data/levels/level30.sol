bridge 0 8 8
single 0 8 12
