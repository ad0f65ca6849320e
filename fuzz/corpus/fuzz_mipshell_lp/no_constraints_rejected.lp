\ only an objective constant and a column that no row names
minimize
 obj: 0 x + 7
subject to
bounds
 x = 2
end
