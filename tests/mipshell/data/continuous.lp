\ A continuous model whose solution has fractional values:
\ x = 0.1, y = 0.5 and z = 1/3, each written in its shortest exact form.
Minimize
 cost: x + y + z
Subject To
 tenth: 10 x >= 1
 half: 2 y >= 1
 third: 3 z >= 1
 room: x + y <= 2
End
