\ objective: 6
Maximize
 obj: x + y + z
Subject To
 c: x + y + z <= 10
Integer
 x
Bounds
 x <= 2.5
 y <= 3.5
 z <= 1.5
int
 y
INTEGERS
 z
End
