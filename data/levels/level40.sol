single 0 6 6
long 0 8 8
bridge 0 10 8
