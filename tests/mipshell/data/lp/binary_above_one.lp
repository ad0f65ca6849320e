\ infeasible
Minimize
 obj: x
Subject To
 c: x <= 20
Bounds
 x >= 10
Binary
 x
End
