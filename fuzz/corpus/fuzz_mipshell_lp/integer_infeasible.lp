Minimize
 obj: x
Subject To
 even: 2 x - 2 y = 1
Bounds
 0 <= y <= 5
 x <= 10
General
 x y
End
