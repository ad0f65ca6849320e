\ Every number lies in the range the reader accepts, yet the optimum is
\ x4 = 1e+400, beyond what a double holds.
Minimize
 obj: x4
Subject To
 a: x1 >= 1e100
 b: 1e-100 x2 - x1 >= 0
 c: 1e-100 x3 - x2 >= 0
 d: 1e-100 x4 - x3 >= 0
End
