// Models that the solver shell's tests generate rather than read, shared by
// the tests of the engines and of the command loop so that both solve the
// very same model.
#pragma once

#include "mipshell/model/model.h"

namespace mipshell_test {

// Five knapsack rows over `n` binaries with weights from 10 to 99 and room
// for half of each row's weight, the values from 10 to 99 to maximise, all
// drawn from one seeded generator: GLPK's search takes 2,500 nodes on 150
// of them, CBC's a fraction of a second.
mipshell::Model knapsacks(int n);

}  // namespace mipshell_test
