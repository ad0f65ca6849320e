\ A bound near the largest double: the objective would overflow.
Maximize
 obj: x
Subject To
 c: 3 x + 3 y <= 6
Bounds
 x <= 1e308
 y free
End
