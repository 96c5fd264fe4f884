longramp 0 7 11
