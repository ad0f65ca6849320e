Maximize
 obj: x + y + z + w
Subject To
 c1: x + y + z + w <= 10.5
Bounds
 x <= 2.5
 z <= 3
 w <= 4
 2 <= w
General
 x
Binary
 y
Semi-continuous
 z w
Generals
 w
End
