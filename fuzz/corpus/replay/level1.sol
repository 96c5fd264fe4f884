single 0 11 12
