\ rows named like the reader's own names; r.5: in a comment names nothing
Minimize
 r.8: x + y
Subject To
 x >= 0.5
 r.6: x + y >= 1
 r.9: y >= 0
 y <= 4
 x + y <= 10
End
