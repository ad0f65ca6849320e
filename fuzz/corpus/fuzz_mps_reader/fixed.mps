* fixed deck
NAME          FIXED
ROWS
 N  Z       $ the objective
 G  R1
 L  R2
COLUMNS
    X1        R1                2.0   R2                 1.0
              Z                 3.0
    X2        R1               -1.0
RHS
              R1                1.0   R2                 8.0
BOUNDS
 UP           X1                4.0
ENDATA
