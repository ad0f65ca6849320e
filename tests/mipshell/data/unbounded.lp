\ x may grow without limit, and with it the objective.
Maximize
 gain: u + x
Subject To
 x - u >= 0
Binary
 u
End
