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

// A transportation LP: `n` sources of supply 10 to 99 each, `n` sinks that
// take all of it, demands as even as the supply allows, costs from 1 to 99
// of each route drawn from one seeded generator. Optimal; at n = 80 the
// simplex method takes GLPK and CLP some thousands of iterations.
mipshell::Model transportation(int n);

// min sum (j + 1) x_j over x0 ... x7 >= 0, with bal_k: p_k x_k - q_k x_(k+1)
// = 0 for k < 7, coefficients near 1e6 (kInflow, kOutflow), and demand:
// sum x_j >= kDemand. The balances fix every ratio x_(k+1) / x_k =
// p_k / q_k, which no pair of doubles meets exactly: at some 6000 each, the
// terms are near 1e10, and the rounding of their last digit alone misses
// 0 by more than 1e-6, as in models of energy flows.
mipshell::Model balance_chain();
extern const double kInflow[7];
extern const double kOutflow[7];
constexpr double kDemand = 50000;

// The optimum of balance_chain(), from its only feasible direction: v with
// v_0 = 1 and v_(k+1) = v_k p_k / q_k, so that x = v kDemand / sum v.
double balance_chain_optimum();

// 2x + y >= 15 (r1) with y <= 4 (from r2, ranged -4 <= -y <= 1) and the
// bound x <= 5: 2x + y is at most 14, so {r1, r2, x <= 5} is the model's
// only conflict. Without r1, x = y = 0; without r2, x = 5 and y = 5
// (y <= 10); without x <= 5, x = 6 and y = 4. The lower bounds of x and y,
// y <= 10 and r3 are never in the way.
mipshell::Model bound_in_conflict();

}  // namespace mipshell_test
