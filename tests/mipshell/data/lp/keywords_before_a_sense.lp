\ objective: 1
Minimize
 obj: int + bin
Subject To
 c: int + bin >= 1
Bounds
 int <= 4
 bin >= 0.5
End
