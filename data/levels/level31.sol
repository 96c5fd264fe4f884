single 0 5 12
bridge 0 13 12
