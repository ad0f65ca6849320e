* fixed deck whose names hold blanks, with a second vector and an open marker
NAME          BLANKS
ROWS
 N  COST
 E  LIM 1
 G  LIM 2
COLUMNS
    X 1       COST               1.5   LIM 1               1.
              LIM 2                2
    M         'MARKER'                 'INTORG'
    Y 1       LIM 1                1
RHS
    RHS 1     LIM 1                4   LIM 2               1.
    RHS 2     LIM 1                9
BOUNDS
 SI BND 1     Y 1                  3
 UP BND 2     X 1                  3
ENDATA
