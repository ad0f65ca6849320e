\ objective: 6
Minimize
 obj: x + x + y - y
Subject To
 c: 2 x - x + z - z >= 3
End
