// A MIP start: the values of a start file (start_file.h) taken onto the
// columns of a model as a point that meets it, for the engines to begin
// their search from. A start that breaks a bound, a row or integrality is
// repaired by fixing its integer columns at its values rounded to integers
// and solving the rest (an LP where every integer column is given); a
// start whose integer values leave no point that meets the model is
// dropped, saying why. Columns the file does not give are left to that
// solve too, with only the given integer columns fixed; names that are no
// column of the model are passed over and counted.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "mipshell/engine/engine.h"
#include "mipshell/io/start_file.h"
#include "mipshell/model/model.h"

namespace mipshell {

// A start taken: a value for every column of the model, meeting it within
// the check's tolerance (solution_check.h), integer columns at integers.
struct MipStart {
  std::string file;  // where it was read
  std::vector<double> point;
  double objective = 0;  // at the point, constant included
};

// What came of taking a file's values onto a model.
struct StartVerdict {
  std::optional<MipStart> start;           // nothing when the start is dropped
  int given = 0;                           // the columns of the model that the file gives
  std::vector<std::string> unknown_names;  // names of the file that are no column, in its order
  // What the values as given break, e.g. "row 'c1' by 1 (activity 5, upper
  // bound 4)"; "" where they meet the model (or the file gives not every
  // column, so that they cannot be measured).
  std::string broken;
  bool repaired = false;  // the point is that of the solve with the integer columns fixed
  std::string dropped;    // why the start is dropped; "" when it is taken
};

// Takes `entries`, read from `file`, onto `m`: the values as they stand
// (integer columns rounded) where they give every column and meet the
// model; else the point of a solve of `m` with the given integer columns
// fixed at their rounded values, solved with `settings` (its time limit
// included). Dropped, with the reason, where a rounded integer value breaks
// its column's bounds or that solve gives no point. `monitor` watches that
// solve (its stop flag ends it, and the start is dropped). Never throws for
// the model's sake; the solve's failures come back as a reason to drop.
StartVerdict take_start(const Model& m, const std::vector<StartEntry>& entries,
                        const std::string& file, const SolveSettings& settings,
                        const SolveMonitor& monitor = {});

// The line the log gives a verdict, e.g. "MIP start from 's.sol': 3 of 3
// columns, objective 12." or "MIP start from 's.sol' dropped: ...". The
// warning about unknown names is apart (unknown_names_warning).
std::string start_line(const StartVerdict& verdict, const std::string& file);

// "2 names of the file are no column of the model, passed over: 'a', 'b'"
// (at most five named, the rest counted); "" when there are none.
std::string unknown_names_warning(const std::vector<std::string>& names);

}  // namespace mipshell
