single 0 13 11
