long 0 12 12
bridge 0 6 12
