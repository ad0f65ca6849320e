\ The MIP presolver of GLPK 5.0 aborts on this infeasible model
\ (Assertion failed: q->lb < q->ub, npp/npp3.c, line 554).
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
