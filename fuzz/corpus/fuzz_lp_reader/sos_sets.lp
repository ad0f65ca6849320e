Maximize
 obj: x1 + 2 x2 + 3 x3 + y1 + y2
Subject To
 c: x1 + x2 + x3 + y1 + y2 <= 40
Bounds
 x1 <= 4
 x2 <= 4
 x3 <= 4
 y1 <= 4
 y2 <= 4
SOS
 s1: S1:: x1:1 x2:2 x3:3
 s2: S2:: y1 : 1
 y2 : 2
 S1:: y1:1 x1:2
End
