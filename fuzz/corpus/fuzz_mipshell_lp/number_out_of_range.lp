Minimize
 obj: x1
Subject To
 c1: x1 >= 1e+309
End
