longramp 0 8 11
longramp 0 13 10
