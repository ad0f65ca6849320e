\ A MIP for MIP starts, worked out by hand. The relaxation's optimum is
\ fractional: x = y + 1.5 on c2, 4 y + 3 <= 7 on c1, so y = 1, x = 2.5,
\ w = 0, objective 9.5. The integer optimum is x = 2, y = 1, w = 1,
\ objective 9. x = 1, y = 1, w = 2 is feasible with objective 7;
\ x = 1, y = 2, w = 2 breaks c1 by 1 (activity 8) through w, and with x
\ and y fixed the LP gives w = 1, objective 8; x = 2, y = 2 leaves
\ 8 + w <= 7 for w >= 0, so no value of w repairs it.
Maximize
 obj: 3 x + 2 y + w
Subject To
 c1: 2 x + 2 y + w <= 7
 c2: x - y <= 1.5
Bounds
 0 <= x <= 3
 0 <= y <= 3
 0 <= w <= 2
General
 x y
End
