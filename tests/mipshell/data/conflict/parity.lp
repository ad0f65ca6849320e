\ The relaxation is feasible (u = v = 0.5, w = 1), no integer point is:
\ rows a, b and c ask for u = v and 1 <= 2u <= 1.5, which no integer u
\ meets whatever the bounds of u and v; d and e have room to spare.
Minimize
 cost: u + v + w
Subject To
 a: u + v >= 1
 b: u + v <= 1.5
 c: u - v = 0
 d: u + w <= 3
 e: w >= 1
Bounds
 w <= 10
Binary
 u
 v
End
