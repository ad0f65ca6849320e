\ An LP with no feasible point: x cannot be both at least 2 and at most 1.
Minimize
 cost: x
Subject To
 low: x >= 2
 high: x <= 1
End
