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
    add_row(m, "c" + std::to_string(i), columns, weights, mipshell::RowSense::less_equal, 0,
            std::floor(total / 2));
  }
  return m;
}

}  // namespace mipshell_test
