// Explaining an infeasible model: a small set of its rows and column bounds
// that cannot hold together, found by solving the model with parts of it
// dropped (the shell shows the set: shell/display.h).
#pragma once

#include <string>
#include <vector>

#include "mipshell/engine/engine.h"
#include "mipshell/model/model.h"
#include "mipshell/model/solution.h"

namespace mipshell {

// A set of rows and column bounds of a model that cannot hold together:
// with every other row and bound of the model dropped (and its SOS,
// indicators and the bounds of its semi-continuous and semi-integer columns
// kept), the model is still infeasible. When complete, the set is
// irreducible: dropping any one member makes it feasible.
struct Conflict {
  std::vector<int> rows;          // row indices, ascending
  std::vector<int> lower_bounds;  // columns whose lower bound is a member, ascending
  std::vector<int> upper_bounds;  // columns whose upper bound is a member, ascending
  bool feasible = false;          // the model has a feasible point; no members then
  // Solved for a point alone (without its objective) the model has one that
  // the check passes, yet solved as opt solves it (with its objective) it
  // has none: it is infeasible only within the tolerances of the engines and
  // the check. No members then; `quality` measures that point (solution.h).
  bool within_tolerance = false;
  SolutionQuality quality;
  // Whether the set is irreducible. False when the time limit, the stop flag
  // or a failed solve left members undecided (they are kept, so the set is
  // still infeasible) or came before the model was shown infeasible at all.
  bool complete = true;
  // False when the time limit or the stop flag came before the model was
  // shown infeasible; there are no members then.
  bool proven = true;
  // The set is a conflict of the model with its integrality and the rest
  // kept in; false when it is one of the continuous relaxation already.
  bool needs_integrality = false;
  SolveStop stop = SolveStop::none;  // what ended the search early, if anything
  std::string detail;                // the first failed solve's reason, if any
  int solves = 0;                    // the solves the search made
  double seconds = 0;                // the wall time of the whole search
};

// Finds a conflict of `m` by solving through solve() with `settings`. First the
// continuous relaxation (no objective, integrality, SOS or indicators;
// semi-continuous columns between 0 and their bounds): when it is
// infeasible, the conflict is one of the relaxation; otherwise a MIP is
// solved as it stands without its objective, and when it is infeasible the
// conflict keeps the integrality. When these find a point, the model is
// solved once more as opt solves it, with its objective: it is feasible
// unless that finds no point, and then infeasible only within the
// tolerances (within_tolerance). Members are the rows that bound their
// activity and the finite bounds of the columns, except those of
// semi-continuous and semi-integer columns and, for a MIP conflict, those
// of columns in an SOS or indicator, which are always kept. The search drops
// halves of the undecided members at a time and splits a half that cannot
// go (a deletion filter with bisection). `settings`' time_limit bounds the
// whole search; each solve after the first checks gets the time left
// divided by the smaller of 8 and the number of members still undecided.
// Where `monitor.note` is set, it gets a line between two solves every
// `monitor.progress_interval` seconds ("Conflict search: 5 s, 14 solves.");
// the solves' own notes and progress stay out of it. Throws
// std::runtime_error when a first check fails ("cannot find a conflict:
// <reason>").
Conflict find_conflict(const Model& m, const SolveSettings& settings = {},
                       const SolveMonitor& monitor = {});

// find_conflict() with `solver` in place of solve() for every solve it makes.
Conflict find_conflict(const Model& m, const SolveSettings& settings, const SolveMonitor& monitor,
                       const Engine& solver);

}  // namespace mipshell
