\ objective: 3
Maximize
 obj: x
Subject To
 c: x <= 10
Bounds
 x <= 3
Binary
 x
End
