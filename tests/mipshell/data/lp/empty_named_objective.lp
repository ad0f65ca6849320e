\ objective: 0
Minimize
 obj:
Subject To
 c: x >= 1
End
