// The command line the CBC engine runs CBC's solver program with on a loaded
// MIP: its default strategy, every message off, and the settings of the
// solve as the program's options.
#pragma once

#include <string>
#include <vector>

#include "mipshell/engine/engine.h"

namespace mipshell {

// The arguments, the program's name first, for a search within
// `seconds_left` (0 for no limit, else written to the millisecond) with
// `settings`' threads (above 1 as CBC's deterministic parallel search),
// presolve, strict tolerances, node limit and MIP gap. `sets` says that the
// model has SOS sets, on which CBC's preprocessing is off as well, as it is
// for a search from a MIP start (settings.start).
std::vector<std::string> cbc_arguments(const SolveSettings& settings, double seconds_left,
                                       bool sets);

}  // namespace mipshell
