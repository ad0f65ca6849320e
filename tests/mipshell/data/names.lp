\ Names holding characters that XML escapes.
Minimize
 obj: a&b + q"x + it's
Subject To
 both: a&b + q"x >= 1
 q"x + it's >= 1
 cap: a&b + it's <= 3
Bounds
 a&b <= 0.5
End
