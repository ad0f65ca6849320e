// What every model a reader accepts must hold, checked in the fuzz targets
// of the readers: arrays of the sizes the counts say, column indices in
// range, finite coefficients, right-hand sides and objective constant,
// bounds that are finite or infinite on their own side, named rows and
// columns, SOS sets of type 1 or 2, indicators on binary columns,
// quadratic terms in the order and range quadratic.h says, and a column or
// row whose range is empty only with a warning.
#pragma once

#include "mipshell/model/model.h"

namespace mrd_fuzz {

// Checks m with fuzz_check; warned tells whether the reader gave warnings.
void check_model(const mipshell::Model& m, bool warned);

}  // namespace mrd_fuzz
