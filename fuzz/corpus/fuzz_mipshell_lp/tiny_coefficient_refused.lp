\ A coefficient far below what the solver handles, which the reader refuses.
Maximize
 value: 5 a + 4 b + 3 c
Subject To
 weight: 2 a + 3 b + c <= 5
 mix: 3 a + 41e-300 b + 2 c <= 8
Bounds
 a <= 10
 b <= 6
 -3 <= c <= 1
General
 a b c
End
