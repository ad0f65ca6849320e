NAME
ROWS
 N obj
 L c1
 G c2
COLUMNS
 x obj 1 c1 1
 y c2 1
RHS
 rhs c1 4
QUADOBJ
 x x 2
 x y 3
QMATRIX
 y y 1
QCMATRIX c2
 x y 0.5
 y x 0.5
QCMATRIX c1
 x x 1
ENDATA
