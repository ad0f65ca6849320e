\ objective: 2
Minimize
 obj: x + y
Subject To
 c1: x + y >= 2
 c2: <= 9
 _C2: = +0
 <= 9
 diag2(36): >= -1
 c3: x
 <= 4
End
