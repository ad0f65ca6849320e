\ objective: -10
Minimize
 obj: x - y
Subject To
 c: x - y >= -10
 d: x + y >= -1e30
 e: x + y <= +INF
Bounds
 -inf <= x <= +INF
 y >= -Infinity
 y <= infinity
 x <= 1e30
 -1e20 <= y
 x >= -1e400
End
