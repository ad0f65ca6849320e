\ objective: 7
Minimize
 obj: a + b + c + d + e + f + g
Subject To
 r1: a > 1
 r2: b >= 1
 r3: c => 1
 r4: d = 1
 r5: -e < -1
 r6: -f <= -1
 r7: -g =< -1
End
