\ objective: 3
\ a file with comments
Minimize \ the objective
	obj: x \ + y
Subject To
	c: x >= 3 \ c: y >= 4
\ Bounds
End
\ after the end
