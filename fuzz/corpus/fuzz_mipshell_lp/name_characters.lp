Minimize
 o&bj: x&y + 2 a'b + c"d
Subject To
 r&1: x&y + a'b >= 1
 q"'!#$%(){}|~@?;,./: c"d + a'b >= 1
Binary
 x&y a'b c"d
End
