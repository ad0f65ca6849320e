// The solver shell's writer of the LP text format: a model written so that
// the shell's LP reader gives it back field by field (names, order of
// columns and rows, bounds, kinds, ranges, sections, SOS sets, indicators,
// the objective's name and constant; numbers in their shortest exact form).
//
// Rows the file left unnamed are written without names, so the reader names
// them again as before. Columns are named first in the model's order: where
// the rows would name them in another order, the objective names them, with
// a coefficient of 0 where they have none; an objective without terms names
// the first column so. A name that could be taken for a keyword where a line
// starts (end, free, inf, ...) is never put there.
//
// The format's names start with a letter or one of !"#$%&()/,;?@_`'{}|~, go
// on with these, digits, '.', '[' and ']', and have 1 to 255 characters. A
// name outside them is written changed, and read back so: each other
// character replaced by '_', a '_' put before a digit, '.', '[' or ']' that
// starts it, cut at 255 characters, and a number added (x_1, x_2, ...) where
// that gives a name the model already has. An empty name is made up (x1 for
// the first column, r1, s1, i1 for rows, SOS sets and indicators).
#pragma once

#include <string>
#include <vector>

#include "mipshell/io/buffered_file.h"
#include "mipshell/model/model.h"

namespace mipshell {

// Writes `m` to `out` as an LP file; where names had to change, appends the
// warning that lists them (written_names.h) to `warnings`. Throws
// std::runtime_error naming what the format cannot hold (write_file_atomically
// then leaves its target as it was): an SOS weight below 0; a row or
// indicator without entries in a model without columns. Passes on `out`'s
// errors.
void write_lp(BufferedFile& out, const Model& m, std::vector<std::string>* warnings = nullptr);

}  // namespace mipshell
