Minimize
 obj: x - y
Subject To
 r: -2 <= x + y <= 4
 s: 3 >= x - y >= -1
End
