\ A covering MIP stated as a maximisation of negative costs, whose start
\ of every column at 5 has objective -135: a start of a maximisation with
\ a negative objective, which CBC's solver program takes for a cutoff in
\ the wrong sense and would call optimal.
Maximize
 obj: - 3 a - 5 b - 4 c - 6 d - 7 e - 2 f
Subject To
 r1: 2 a + 3 b + c >= 4.5
 r2: b + 2 c + 3 d >= 5.5
 r3: 3 a + d + 2 e >= 6.5
 r4: a + 2 e + 3 f >= 3.5
 r5: 2 c + e + f >= 2.5
Bounds
 0 <= a <= 5
 0 <= b <= 5
 0 <= c <= 5
 0 <= d <= 5
 0 <= e <= 5
 0 <= f <= 5
General
 a b c d e f
End
