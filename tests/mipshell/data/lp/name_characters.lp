\ objective: 1
Minimize
 obj: a!"#$%&()/,.;?@_`'{}|~z + x[1,2] + frac[0,1]
Subject To
 c: a!"#$%&()/,.;?@_`'{}|~z + x[1,2] + frac[0,1] >= 1
End
