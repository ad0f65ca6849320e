\ objective: 9
Minimize
 obj: x + 10 - 3
Subject To
 c: x >= 2
End
