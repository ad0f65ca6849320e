\ a continuous model with a range, a free and a bounded column
Maximize
 profit: 3 x + 2 y - 0.5 z
Subject To
 cap: x + y + z <= 4.5
 lo: x - y >= -2
 mix: x + 3 z >= 1
 r.9: 2 x - y <= 7
 z - y >= -3
Bounds
 0 <= x <= 3
 y <= 2.5
 z >= -1e3
End
