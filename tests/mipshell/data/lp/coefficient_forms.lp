\ objective: 2
Minimize
 obj: 2 x + 3e0y + 1.5E-3z
Subject To
 c1: + -3 x - y >= -30
 c2: - x + 3e2 x >= 299
 c3: 2x >= 2
 c4: .5 z + 2.e1 y >= 0
End
