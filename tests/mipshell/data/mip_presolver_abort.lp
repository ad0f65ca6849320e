\ Infeasible; the library's MIP presolver ends the process on it
\ (an assertion on the bounds it derives).
Minimize
 obj: f
Subject To
 same: b - a = 0
 atleast: f + e >= 2
 none: f + g + 100 b - a = 0
 one: e = 1
Binary
 t
End
