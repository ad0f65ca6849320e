\ objective: 4
Maximize
 obj: a + b + c
Subject To
 c1: a + b + c <= 10
Bounds
 a <= 1.5
 c <= 2
Integers
 a
Bin
 b
Semis
 c
Gen
 c
Binaries
 d
Semi
 e
End
