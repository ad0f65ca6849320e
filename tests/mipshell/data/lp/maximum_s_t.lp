\ objective: 4
Maximum
 x
s.t.
 x <= 4
st.
 x <= 5
End
