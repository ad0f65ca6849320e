// The LP relaxation of a model: the same rows, columns and objective with
// every requirement beyond linear rows and bounds dropped, solved on request
// (`opt relaxation`) for its own outcome, duals and ranges while the model
// itself stays as it was read.
#pragma once

#include "mipshell/model/model.h"

namespace mipshell {

// `m` with every column continuous within its bounds as given (a
// semi-continuous or semi-integer column within the smallest range that
// holds both 0 and its bounds), and without its SOS sets and indicator
// constraints; names, rows and the objective as they are. For an LP, `m`
// itself.
Model lp_relaxation(const Model& m);

}  // namespace mipshell
