\ Bounds given twice, and no line end after the last line.
Minimize
 obj: x
Subject To
 c: x >= 1
Bounds
 x <= 3
 x <= 2
End