Minimize
 obj: end + free
Subject To
 st: end + free >= 1
 bounds: free -
 end <= 3
Bounds
 free <= 4
 x free
End
