longramp 0 7 11
bridge 0 12 11
bridge 0 14 11
