\ Integer infeasible (2 x - 2 y is even), with a feasible relaxation and
\ unbounded integer columns: branch and cut never ends on it.
Minimize
 obj: x
Subject To
 odd: 2 x - 2 y = 1
General
 x
 y
End
