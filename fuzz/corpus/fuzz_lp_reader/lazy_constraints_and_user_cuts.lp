Minimize
 obj: x + y
Subject To
 c1: x + y >= 1
Lazy Constraints
 l1: x >= 2
User Cuts
 x + y >= 2
End
