long 0 14 12
single 0 4 12
bridge 0 9 12
