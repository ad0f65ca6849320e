\ objective: 6
Maximize obj: 3 x
st
 x <= 2
End
