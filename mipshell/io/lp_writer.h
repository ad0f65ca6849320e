// The solver shell's writer of the LP text format: a model written so that
// the shell's LP reader gives it back field by field (names, order of
// columns and rows, bounds, kinds, ranges, sections, SOS sets, indicators,
// the objective's name and constant; numbers in their shortest exact form).
//
// Rows the file left unnamed are written without names, so the reader names
// them again as before. Columns are named first in the model's order: where
// the rows would name them in another order, the objective names them, with
// a coefficient of 0 where they have none. A name that could be taken for a
// keyword where a line starts (end, free, inf, ...) is never put there.
#pragma once

#include "mipshell/io/files.h"
#include "mipshell/model/model.h"

namespace mipshell {

// Writes `m` to `out` as an LP file. Throws std::runtime_error naming what the
// format cannot hold (write_file_atomically then leaves its target as it
// was): a name that is empty,
// longer than 255 characters or holds a character outside the format's
// names; an SOS weight below 0; a row or indicator without entries in a
// model without columns. Passes on `out`'s errors.
void write_lp(BufferedFile& out, const Model& m);

}  // namespace mipshell
