\ The relaxation is feasible (u = v = 0.5), no integer point is: 1 <= 2u <= 1.5.
Minimize
 cost: u + v
Subject To
 u + v >= 1
 u + v <= 1.5
 u - v = 0
Binary
 u
 v
End
