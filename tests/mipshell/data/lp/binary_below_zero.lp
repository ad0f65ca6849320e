\ infeasible
Maximize
 obj: -x
Subject To
 c: x >= -10
Binary
 x
Bounds
 x <= -3
End
