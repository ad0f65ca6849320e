\ objective: 8
\ a or b, neither bounded above by anything: a alone needs a >= 4 (8), b
\ alone b >= 3 (9). Without the set, a = 2 and b = 1 give 7.
Minimize
 obj: 2 a + 3 b
Subject To
 need: a + 2 b >= 4
 also: a + b >= 3
SOS
 s: S1:: a:1 b:2
End
