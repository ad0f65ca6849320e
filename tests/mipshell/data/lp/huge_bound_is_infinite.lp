\ objective: 2
Minimize
 obj: x + y
Subject To
 c: x + y >= 2
Bounds
 x >= -1e30
End
