\ objective: 20
\ One of a, b, c: a alone reaches 10, b alone 20, c alone 4 * 4 = 16 (mix
\ holds it at 4). Without the set, a = 3 and c = 7 give 31. No column has an
\ upper bound of its own; the cap row bounds them.
Maximize
 obj: a + 2 b + 4 c
Subject To
 cap: a + b + c <= 10
 mix: c - a <= 4
SOS
 one: S1:: a:1 b:2 c:3
End
