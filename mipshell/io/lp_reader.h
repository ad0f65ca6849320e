// The solver shell's reader of the LP text format: one pass over the file,
// in blocks, into a new Model.
//
// What it takes: the objective (Minimize, Maximize and their short forms,
// with or without a name, with a constant, or empty); rows in Subject To,
// Lazy Constraints and User Cuts, with a constant on either side, ranged as
// "lo <= expression <= hi", indicator rows "b = 1 -> expression >= 5", and
// rows without terms ("c: <= 9", kept with no entries); Bounds; General (also
// Integer, Int), Binary and Semi-continuous declarations; SOS sets of type 1
// and 2 with weights; End. Quadratic terms stand in brackets after the
// linear ones, "[ 2 x ^ 2 + 3 x * y ]", in rows as they stand and in the
// objective followed by "/ 2", which halves them ("]/2" glued alike; a
// name may hold brackets, and a ']' that it does not open closes the
// terms); they are stored as quadratic.h says, and refused in indicator
// rows and their conditions. Keywords are read in any case, and only as the
// first word of a line where a new statement may begin and no colon or sense
// follows, so that a row or column may be called "end" elsewhere. A row ends
// at its right-hand side: a sense that begins a line after a whole row opens
// a row without terms. A binary column takes 0 and 1 for the bounds that
// Bounds leaves unset and keeps those it sets, in either order of the
// sections; it is an integer column where they leave [0, 1]. A column twice
// in one row or in the objective has its coefficients summed; entries of a
// row that are, or sum to, 0 are dropped (the column still exists). Bounds
// and right-hand sides of magnitude 1e20 or more are infinite; other numbers
// beyond the range of a double are refused. Unnamed rows are named c1, c2,
// ... by their position among all rows, or cN_1, cN_2, ... where the file
// gives the name cN to a row, a column or the objective; unnamed SOS sets and
// indicator rows are named s1, ... and i1, ... by the same rule among their
// kind.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "mipshell/model/model.h"

namespace mipshell {

// Reads the LP file at `path` into a new model whose file_name is `path` as
// given. Throws a file_error ("<path>: cannot open: <reason>" or "<path>:
// cannot read: <reason>") when the file cannot be read, is not a regular
// file, is malformed ("line L, column C: found 'X' where Y was expected"),
// ends before its keyword End ("line N: the file ends without the keyword
// 'end'; it may be cut short"), or does not fit in memory. Warnings (a
// column's empty range, a column declared twice in one section, two rows of
// one name, a binary column that keeps bounds other than [0, 1], a row
// without terms, a declaration section naming columns that no row or
// objective holds) are appended to `warnings` as "line N: text": of each
// kind the first five, then one line that counts the rest.
Model read_lp(const std::string& path, std::vector<std::string>* warnings = nullptr);

// The same from `text` already in memory; `file_name` names it in messages and
// becomes the model's file_name.
Model parse_lp(std::string_view text, const std::string& file_name,
               std::vector<std::string>* warnings = nullptr);

}  // namespace mipshell
