Minimize
 x + y
Subject To
 x + y >= 3
 x + y <= 2
End
