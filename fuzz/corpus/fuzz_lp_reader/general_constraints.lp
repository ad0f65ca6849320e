Maximize
 obj: r - x - y + m + a + o + n1 + ni
Subject To
 c1: x + y <= 5
General Constraints
 g1: r = MAX ( x , y , 1 )
 g2: m = MIN ( x , y , 2 )
 g3: a = ABS ( s )
 g4: o = OR ( b1 , b2 )
 g5: n1 = NORM ( 1 ) ( s , x )
 g6: ni = NORM ( INF ) ( s , y )
 g7: p = PWL ( x ) : ( 0 , 0 ) ( 1 , 2 ) ( 3 , 3 )
 g8: b1 = 1 -> x + y <= 2
Bounds
 x <= 4
 y <= 4
 -3 <= s <= 2
 r <= 100
 m <= 100
Binary
 b1 b2 o
End
