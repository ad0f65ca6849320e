\ objective: 3
Maximize
 obj: x + y
Subject To
 c: x + y <= 10
Bounds
 x <= 3
 y <= 3
SOS
 s1: S1:: x:1 y:2
SOS
 s2: S1:: y:1 x:2
End
