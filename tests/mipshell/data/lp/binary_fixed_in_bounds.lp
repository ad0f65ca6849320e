\ objective: -1
Minimize
 obj: -x - y
Subject To
 c: x + y <= 5
Bounds
 x = 0
Binary
 x y
End
