Minimize
 obj: a + b + c + d + e - f
Subject To
 c1: a + b + c + d + e + f >= -100
Bounds
 a free
 -1 <= b <= 4
 c = 2
 d >= -3
 -5 <= e
 f <= 7
 a >= -2
 4 >= g >= 1
 3 >= h
End
