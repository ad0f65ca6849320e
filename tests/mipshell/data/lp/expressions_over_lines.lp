\ objective: 3
Minimize
 obj: x
 + y
 +
 z
Subject To
 c1: x
 + y
 >=
 1
 c2: z >= 2
End
