\ Infeasible only through its rows: the library's MIP presolver used to end
\ the process on it.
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
