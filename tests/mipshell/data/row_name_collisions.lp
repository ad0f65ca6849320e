\ Unnamed rows beside names of the form the solution file gives unnamed rows.
Minimize
 c5: x + c1
Subject To
 x + c1 >= 0.5
 c3: x + c1 >= 1
 x \ r.7: a comment, not a name
   <= 4
 c1_1: c1 <= 3
 x + c1 <= 10
 c1 - x <= 2
End
