\ objective: 1
Minimize
 c2: x + c1
Subject To
 x >= 1
 x + c1 >= 0
 c1_1: c1 <= 4
 x <= 5
End
