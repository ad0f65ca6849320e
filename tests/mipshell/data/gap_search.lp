\ The market split problem of slow_search.lp with a continuous column
\ b >= 100 in the objective: its bound is 100 and the integer points found
\ first lie within 50% of it, while proving one optimal takes far longer
\ than any test waits.
Minimize
 obj: b + p0 + q0 + p1 + q1 + p2 + q2 + p3 + q3
Subject To
 c0: 41 x0 + 19 x1 + 50 x2 + 83 x3 + 6 x4 + 9 x5 + 68 x6 + 12 x7 + 46 x8 + 74 x9 + 7 x10 + 64 x11 + 27 x12 + 4 x13 + 11 x14 + 55 x15 + 53 x16 + 8 x17 + 30 x18 + 11 x19 + 70 x20 + 54 x21 + 7 x22 + 72 x23 + 15 x24 + 28 x25 + 80 x26 + 80 x27 + 74 x28 + 7 x29 + p0 - q0 = 582
 c1: 73 x0 + 74 x1 + 50 x2 + 6 x3 + 28 x4 + 5 x5 + 71 x6 + 17 x7 + 37 x8 + 53 x9 + 18 x10 + 69 x11 + 15 x12 + 73 x13 + 39 x14 + 71 x15 + 87 x16 + 23 x17 + 13 x18 + 74 x19 + 73 x20 + 81 x21 + 24 x22 + 47 x23 + 12 x24 + 70 x25 + 91 x26 + 8 x27 + 72 x28 + 7 x29 + p1 - q1 = 690
 c2: 79 x0 + 26 x1 + 63 x2 + 87 x3 + 68 x4 + 54 x5 + 99 x6 + 40 x7 + 59 x8 + 74 x9 + 58 x10 + 46 x11 + 38 x12 + 31 x13 + 23 x14 + 89 x15 + 99 x16 + 31 x17 + 10 x18 + 73 x19 + 38 x20 + 67 x21 + 63 x22 + 43 x23 + 93 x24 + 57 x25 + 36 x26 + 77 x27 + 9 x28 + 15 x29 + p2 - q2 = 822
 c3: 65 x0 + 53 x1 + 21 x2 + 96 x3 + 43 x4 + 19 x5 + 62 x6 + 53 x7 + 5 x8 + 85 x9 + 9 x10 + 97 x11 + 71 x12 + 73 x13 + 40 x14 + 43 x15 + 88 x16 + 44 x17 + 76 x18 + 63 x19 + 74 x20 + 58 x21 + 8 x22 + 11 x23 + 34 x24 + 60 x25 + 89 x26 + 85 x27 + 8 x28 + 7 x29 + p3 - q3 = 770
Bounds
 b >= 100
Binary
 x0
 x1
 x2
 x3
 x4
 x5
 x6
 x7
 x8
 x9
 x10
 x11
 x12
 x13
 x14
 x15
 x16
 x17
 x18
 x19
 x20
 x21
 x22
 x23
 x24
 x25
 x26
 x27
 x28
 x29
End
