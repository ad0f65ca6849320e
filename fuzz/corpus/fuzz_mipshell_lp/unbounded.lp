Maximize
 obj: x - y
Subject To
 c: x - 2 y <= 4
Bounds
 y free
End
