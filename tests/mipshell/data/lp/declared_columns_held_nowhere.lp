\ objective: 1
Minimize
 obj: x
Subject To
 c: x >= 1
Generals
 x x9
Binary
 x10 x11 x10
Binary
 a b c d e f g
End
