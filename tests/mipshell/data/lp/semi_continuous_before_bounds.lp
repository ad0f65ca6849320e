\ objective: 2.5
Maximize
 obj: z
Subject To
 c: z <= 2.5
Semi-continuous
 z
Bounds
 2 <= z <= 3
End
