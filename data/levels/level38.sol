longramp 0 7 11
bridge 0 9 11
