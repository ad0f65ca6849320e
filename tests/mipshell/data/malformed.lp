\ Line 5 lacks its constraint sense.
Minimize
 cost: x + y
Subject To
 x + y 2
End
