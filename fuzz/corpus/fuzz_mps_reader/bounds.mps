NAME
ROWS
 N obj
 G c
COLUMNS
 a obj 1 c 1
 b obj 1 c 1
 c obj 1
 d obj 1
 e obj 1
 f obj 1
 g obj 1
 h obj 1
 i obj 1
 j obj 1
BOUNDS
 UP BND a -4
 LO BND b -1e30
 FX BND c 2.5
 FR BND d
 MI BND e
 PL BND f
 BV BND g
 SC BND h 9
 SC i
 UP j 1e+20
ENDATA
