Minimize
 obj: x + y
Subject To
 c1: b = 1 -> x + y >= 5
 b = 0 -> x + 1 >= 3
 c2: x + y <= 10
Binary
 b
End
