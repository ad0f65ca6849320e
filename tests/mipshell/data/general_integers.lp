\ General integers with negative bounds; one optimum.
Maximize
 value: 5 a + 4 b + 3 c
Subject To
 weight: 2 a + 3 b + c <= 5
 volume: 4 a + b + 2 c <= 11
 mix: 3 a + 4 b + 2 c <= 8
Bounds
 a <= 10
 b <= 6
 -3 <= c <= 3
General
 a b c
End
