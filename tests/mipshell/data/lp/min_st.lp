\ objective: 3
Min
 2 x
st
 x >= 1.5
End
