\ objective: 0
Maximize
Subject To
 x >= 1
End
