NAME          DEMO
OBJSENSE
    MAX
ROWS
 N  cost
 L  lim
 G  low
 E  eq
 N  spare
COLUMNS
    x         cost      1   lim       1
    MARKER    'MARKER'  'INTORG'
    y         cost      -3  eq        1
    y         low       2   spare     1
    MARKER    'MARKER'  'INTEND'
RHS
    RHS       lim       4   low       1
    RHS       cost      -2
RANGES
    RNG       eq        -4  low       3
BOUNDS
 UP BND       x         4
 LI BND       y         -2
 UI BND       y         7
ENDATA
