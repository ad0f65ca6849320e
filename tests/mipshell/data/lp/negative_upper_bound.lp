\ infeasible
Minimize
 obj: x
Subject To
 c: x >= -10
Bounds
 x <= -5
End
