// The solver shell's writer of the free MPS format: a model written so that
// the shell's MPS reader gives it back field by field, in what MPS can say:
// names, the order of columns and rows, bounds, kinds (integer columns
// between markers, BV, SC), ranges, SOS sets and the objective's sense, name
// and constant. Rows come back named (MPS has no unnamed rows), an unnamed
// objective as "obj" (or obj_1, ... where a row has that name); a free row is
// written as an L row with the infinite right-hand side 1e30. A ranged row
// comes back exact where some right-hand side and width give both its
// bounds; where none does (as for [-0.7, 0.9]), its upper bound is off by
// the least the format allows, one unit in the last place.
#pragma once

#include "mipshell/io/files.h"
#include "mipshell/model/model.h"

namespace mipshell {

// Writes `m` to `out` as a free MPS file. Throws std::runtime_error naming what
// MPS cannot say, before anything is written: an indicator constraint, a
// lazy constraint or user cut, a ranged row whose range is empty, a name
// that is empty, holds a blank or starts with '$', a row named 'MARKER',
// two rows or two columns of one name, the objective named as a row. Passes
// on `out`'s errors.
void write_mps(BufferedFile& out, const Model& m);

}  // namespace mipshell
