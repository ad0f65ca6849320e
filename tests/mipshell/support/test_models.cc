/*
 * Builds small or scalable models in memory, the same on each call, and computes the optimum of
 * one of them independently of a solver. Columns are added before the rows that refer to them by
 * index, and objective coefficients are set once their columns exist. The generated models draw
 * from a generator with a fixed seed, so the order of the draws is part of the model.
 */
#include "tests/mipshell/support/test_models.h"

#include <cmath>
#include <random>
#include <string>
#include <vector>

namespace mipshell_test {

mipshell::Model knapsacks(int n) {
  mipshell::Model m;
  m.sense = mipshell::ObjectiveSense::maximize;
  std::mt19937 random(5);
  std::uniform_int_distribution<int> weight(10, 99);
  std::vector<int> columns;
  for (int j = 0; j < n; ++j) {
    add_column(m, "x" + std::to_string(j), 0, 1, mipshell::ColumnKind::binary);
    // Values and row weights come from the same generator: another draw added here would change
    // each row below.
    m.objective.back() = weight(random);
    columns.push_back(j);
  }
  for (int i = 0; i < 5; ++i) {
    std::vector<double> weights;
    double total = 0;
    for (int j = 0; j < n; ++j) {
      weights.push_back(weight(random));
      total += weights.back();
    }
    // Half the row's weight, rounded down: a total of 7501 gives room for 3750.
    add_row(m, "c" + std::to_string(i), columns, weights, mipshell::RowSense::less_equal, 0,
            std::floor(total / 2));
  }
  return m;
}

mipshell::Model transportation(int n) {
  mipshell::Model m;
  std::mt19937 random(7);
  std::uniform_int_distribution<int> amount(10, 99);
  std::vector<double> supply;
  double total = 0;
  for (int i = 0; i < n; ++i) {
    supply.push_back(amount(random));
    total += supply.back();
  }
  for (int i = 0; i < n; ++i) {
    for (int j = 0; j < n; ++j) {
      add_column(m, "x" + std::to_string(i) + "_" + std::to_string(j));
      m.objective.back() = amount(random);
    }
  }
  std::vector<double> ones(static_cast<std::size_t>(n), 1.0);
  for (int i = 0; i < n; ++i) {
    std::vector<int> routes;
    // Route (i, j) is column i * n + j, the order in which the columns were added; the sink rows
    // below rely on it too.
    for (int j = 0; j < n; ++j) routes.push_back(i * n + j);
    add_row(m, "s" + std::to_string(i), routes, ones, mipshell::RowSense::less_equal, 0,
            supply[static_cast<std::size_t>(i)]);
  }
  // The supply that the sinks share in whole units, the first ones taking one more.
  const double share = std::floor(total / n);
  // Supplies of 157 over 3 sinks give share 52 and larger 1, so demands of 53, 52 and 52. They add
  // up to the whole supply, which leaves no slack in the source rows. n must be at least 1, as it
  // divides the total.
  const int larger = static_cast<int>(total - share * n);
  for (int j = 0; j < n; ++j) {
    std::vector<int> routes;
    for (int i = 0; i < n; ++i) routes.push_back(i * n + j);
    add_row(m, "d" + std::to_string(j), routes, ones, mipshell::RowSense::greater_equal,
            share + (j < larger ? 1 : 0), 0);
  }
  return m;
}

// The extern declarations in the header give these constants external linkage; without them const
// would keep the arrays local to this file.
const double kInflow[7] = {1234567.8, 1876543.2, 1500000.3, 1111111.1,
                           1999999.7, 1357913.5, 1024681.9};
const double kOutflow[7] = {1765432.1, 1098765.4, 1414213.6, 1732050.8,
                            1005005.3, 1618033.9, 1271828.2};

mipshell::Model balance_chain() {
  mipshell::Model m;
  for (int j = 0; j < 8; ++j) add_column(m, "x" + std::to_string(j));
  for (int k = 0; k < 7; ++k) {
    add_row(m, "bal" + std::to_string(k), {k, k + 1}, {kInflow[k], -kOutflow[k]},
            mipshell::RowSense::equal, 0, 0);
  }
  add_row(m, "demand", {0, 1, 2, 3, 4, 5, 6, 7}, std::vector<double>(8, 1),
          mipshell::RowSense::greater_equal, kDemand, 0);
  m.objective = {1, 2, 3, 4, 5, 6, 7, 8};
  return m;
}

// Follows the balances from v = 1, the next value being 1234567.8 / 1765432.1, about 0.699, and
// adds up quantity and cost. Since each cost is positive, the cheapest multiple of this direction
// is the one that just meets kDemand, hence the scaling by kDemand / sum. The last column has no
// balance after it, so the ratio is not applied at j = 7.
double balance_chain_optimum() {
  double v = 1, sum = 0, cost = 0;
  for (int j = 0; j < 8; ++j) {
    sum += v;
    cost += (j + 1) * v;
    if (j < 7) v *= kInflow[j] / kOutflow[j];
  }
  return cost * kDemand / sum;
}

mipshell::Model bound_in_conflict() {
  using mipshell::RowSense;
  mipshell::Model m;
  const int x = add_column(m, "x", 0, 5);
  const int y = add_column(m, "y", 0, 10);
  // Within the bounds x - y is at most 5 - 0 = 5, so the limit of 8 cannot bind.
  add_row(m, "r3", {x, y}, {1, -1}, RowSense::less_equal, 0, 8);
  add_row(m, "r1", {x, y}, {2, 1}, RowSense::greater_equal, 15, 0);
  add_row(m, "r2", {y}, {-1}, RowSense::ranged, -4, 1);
  m.objective = {-1, 0};
  return m;
}

}  // namespace mipshell_test
