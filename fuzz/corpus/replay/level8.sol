longramp 0 9 11
