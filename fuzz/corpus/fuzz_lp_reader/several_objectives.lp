Maximize multi-objectives
 total: Priority=2 Weight=1 AbsTol=0 RelTol=0.25
  x + y
 xonly: Priority=1 Weight=1 AbsTol=0 RelTol=0
  x - 2 y
Subject To
 c1: x + y <= 4
Bounds
 x <= 3
 y <= 3
End
