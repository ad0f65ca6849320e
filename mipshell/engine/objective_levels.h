// Models of several objectives, solved level by level: the objectives of
// the highest priority first, blended by their weights, then each lower
// priority with the levels above held within their tolerances of the
// optima they reached. Every level is one solve of a model of one
// objective, by whatever engine the settings name, so that every engine
// takes such a model.
#pragma once

#include <string>
#include <vector>

#include "mipshell/engine/engine.h"
#include "mipshell/model/model.h"
#include "mipshell/model/solution.h"

namespace mipshell {

// One level: the priority it solves and the objectives of that priority
// (0 the model's first, k from 1 more_objectives[k - 1]), in the file's
// order.
struct ObjectiveLevel {
  int priority = 0;
  std::vector<int> objectives;
};

// The levels of `m`, highest priority first; one level of objective 0 for
// a model of one objective.
std::vector<ObjectiveLevel> objective_levels(const Model& m);

// The model that level `level` of `m` is solved on: the columns and rows
// of `m` without its objectives, the level's objectives blended by their
// weights as its one objective (its name the first of them's). `m` itself
// is not changed; rows holding the levels above are added by the caller.
Model level_model(const Model& m, const ObjectiveLevel& level);

// Solves `m`, a model of several objectives, level by level with
// `solve_one` (the front of a solve of one objective, solve.h), within one
// time limit shared by the levels: each level gets what is left of it.
// After a level with a point, a row holds its blended objective within the
// tolerance max(abstol, reltol * |optimum|) of its optimum (times its
// weight; the smallest of its objectives' where several are blended) while
// the levels below are solved. The answer is that of the first level
// without a point, or the point of the last level that had one, checked
// against `m`, with objective_values holding each objective's value and
// `objective` the first level's blended objective; outcome optimal only
// where every level was solved to optimality. Each level's objective goes
// to `monitor.note`. Duals, reduced costs and the basis, which belong to
// the last level's model alone, are dropped.
Solution solve_by_priority(const Model& m, const SolveSettings& settings,
                           const SolveMonitor& monitor, const Engine& solve_one);

}  // namespace mipshell
