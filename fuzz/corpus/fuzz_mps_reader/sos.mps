NAME
ROWS
 N obj
COLUMNS
 x1 obj 1
 x2 obj 2
 x3 obj 3
SOS
 S1 SOS s1 1
    x1 1
    x2 2
 S2 SOS s2
    x3 1.5
    x1 2.5
ENDATA
