bridge 0 6 11
bridge 0 8 11
