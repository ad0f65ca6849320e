\ objective: 5
Maximize
 obj: b + n
Subject To
 c: b + n <= 5.5
Binary
 b
integer
 n
End
