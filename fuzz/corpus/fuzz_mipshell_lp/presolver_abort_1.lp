Minimize
 obj:'x1
Subject To
 c1:0.5 x1 >= 1e+308
End
