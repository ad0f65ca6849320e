\ objective: 1
MINIMIZE
 cost: x
SUBJECT TO
 low: x >= 1
END
