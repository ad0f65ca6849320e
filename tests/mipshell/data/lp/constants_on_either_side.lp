\ objective: 2
Minimize
 obj: x
Subject To
 a: 2 <= x
 b: x + 3 >= 4
 c: 1 + x >= 2
 d: -R1 >= -3
 e: 4 = x + w
 f: 10 >= x - 2
End
