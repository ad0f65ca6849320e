\ infeasible
Minimize
 obj: x
Subject To
 c: x >= 0
 e: >= 1
End
