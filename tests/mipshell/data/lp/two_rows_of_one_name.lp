\ objective: 2
Minimize
 obj: x
Subject To
 r: x >= 1
 r: x >= 2
End
