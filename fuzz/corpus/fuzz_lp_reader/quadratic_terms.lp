Minimize
 obj: 3 x + [ 2 x ^ 2 + 3 x * y - y^2 ]/2 + 4
Subject To
 c1: x + y + [ x ^ 2 + y ^ 2 ] <= 4
 r2: -2 <= x + [ x * y ] <= 7
 c3: [x*y]>=1
Bounds
 y <= 3
End
