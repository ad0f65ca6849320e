\ objective: 2
Minimize
 x
Subject To2 x >= 4
End