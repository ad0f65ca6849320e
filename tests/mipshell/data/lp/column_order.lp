\ objective: 0
Minimize
 obj: b + a
Subject To
 c1: c + a >= 1
Bounds
 d <= 4
General
 e
Binary
 f
End
