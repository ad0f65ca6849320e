\ objective: 3
Minimum
 x + y
Such That
 x + y >= 3
Bound
 x <= 1
End