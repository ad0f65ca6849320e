\ Coefficients of 1e-300 and -1e+307 made GLPK's scaling abort the process.
Minimize
 obj: x1 - 1e-300 x2
Subject To
 c1: x1 >= 1e300
 c2: -1e+307 x1 + x2 <= 12345678901234567890
End