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
//
// A name the format cannot hold is written changed, and read back so: one
// that is empty is made up (x1 for the first column, r1, s1 for rows and
// SOS sets), blanks in one are replaced by '_', a '_' is put before a first
// '$'; the later of two rows or two columns of one name, a row named
// MARKER or 'MARKER' (which marks integer columns there) and an objective
// named as a row get a number added (r_1, r_2, ...), as does a changed name
// that the model already has.
#pragma once

#include <string>
#include <vector>

#include "mipshell/io/buffered_file.h"
#include "mipshell/model/model.h"

namespace mipshell {

// Writes `m` to `out` as a free MPS file; where names had to change, appends
// the warning that lists them (written_names.h) to `warnings`. Throws
// std::runtime_error naming what MPS cannot say, before anything is written:
// an indicator constraint, a lazy constraint or user cut, a ranged row whose
// range is empty. Passes on `out`'s errors.
void write_mps(BufferedFile& out, const Model& m, std::vector<std::string>* warnings = nullptr);

}  // namespace mipshell
