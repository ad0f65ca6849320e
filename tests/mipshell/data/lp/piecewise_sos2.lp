\ objective: 3.5
\ f is piecewise linear through (0, 0), (1, 3), (2, 4), (3, 8) in x, held at
\ 1.5: between the neighbours 1 and 2, l1 = l2 = 0.5 and f = 3.5. Without the
\ set, l1 = 0.75 and l3 = 0.25 give 4.25. No l has a bound of its own; the
\ convexity row bounds them.
Maximize
 obj: f
Subject To
 convexity: l0 + l1 + l2 + l3 = 1
 x: l1 + 2 l2 + 3 l3 = 1.5
 f_def: f - 3 l1 - 4 l2 - 8 l3 = 0
Bounds
 f free
SOS
 pieces: S2:: l0:0 l1:1 l2:2 l3:3
End
