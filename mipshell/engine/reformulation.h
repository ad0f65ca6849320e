// Reformulating what an engine that takes only continuous, integer and
// binary columns and linear rows cannot solve natively: a semi-continuous
// or semi-integer column gets one binary that switches it on, a special
// ordered set one binary per member (SOS1) or per pair of adjacent members
// in weight order (SOS2), and an indicator constraint becomes a linear row
// with a constant derived from the bounds of its columns. Each needs finite
// bounds (for an SOS member, its own or one its rows imply,
// implied_bounds.h); a model whose bounds are missing is refused by name.
// An engine that takes SOS sets as they stand keeps those it takes. The
// reformulated model keeps the original columns and rows first, in their
// order, and appends what it adds, so that an answer maps back by dropping
// the added ones.
#pragma once

#include <string>
#include <vector>

#include "mipshell/model/model.h"
#include "mipshell/model/solution.h"

namespace mipshell {

// A column of the original model that must be 0 while its switches are off
// (switch[1] is -1 where one binary alone switches it).
struct Switched {
  int column;
  int switches[2];
};

struct Reformulation {
  Model model;                     // the original columns and rows first, then the added ones
  std::vector<Switched> switched;  // columns held at 0 by binaries of the model
  std::string refusal;             // non-empty: the model cannot be reformulated, and why
};

// What an engine takes natively beyond continuous, integer and binary
// columns and linear rows.
struct NativeParts {
  // SOS1 and SOS2 sets whose members cannot be negative (lower bounds of 0
  // or more of their own), whatever their upper bounds.
  bool sos = false;
};

// Tells whether an engine that takes `native` takes set `k` of `m` as it
// stands.
bool takes_set(const Model& m, int k, NativeParts native);

// Tells whether `m` holds a semi-continuous or semi-integer column, an SOS or
// an indicator constraint that an engine taking `native` cannot take.
bool needs_reformulation(const Model& m, NativeParts native = {});

// The model of `m` with every semi-continuous and semi-integer column, SOS
// (unless `native` takes them) and indicator replaced by binaries and
// linear rows. When a bound they need is infinite, refusal names what
// needs it and which bound, e.g. "semi-continuous column 's' needs a
// finite upper bound" or "indicator constraint 'i1' needs a finite lower
// bound on column 'x'"; the model is then of no use.
Reformulation reformulate(const Model& m, NativeParts native = {});

// What reformulate(`m`, `native`) says of the first SOS set of `m` that it
// cannot reformulate, e.g. "SOS2 set 's' needs a finite upper bound on
// column 'x'", or "" when it can reformulate all those `native` does not
// take; without copying the model.
std::string sos_refusal(const Model& m, NativeParts native = {});

// Turns an answer for `r.model` into one for the model `r` was made from, of
// `original_columns` columns: drops the added columns and sets a switched
// column to exactly 0 where its switches are 0 (an engine may leave it
// within its tolerances of 0), adjusting the objective by what that changes.
void map_back(const Reformulation& r, int original_columns, Solution& s);

// For an answer of an engine that took the SOS sets of `m` itself: sets to
// exactly 0 the members that their set holds at 0 (those outside its
// largest member, or largest adjacent pair, in weight order) where the
// answer leaves them within kCheckTolerance of 0 (solution_check.h), as
// the engine's tolerances may, adjusting the objective by what that
// changes. The point is left as it was where the cleaned one would break
// the model (a tiny value times a large coefficient of a row).
void clean_sets(const Model& m, Solution& s);

}  // namespace mipshell
