Minimize
 j: x1
Subject To1e-100x1 >= 1e+308
End
