#include "mipshell/model/convexity.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <numeric>
#include <string_view>
#include <vector>

namespace mipshell {

namespace {

std::string quoted(std::string_view name) { return "'" + std::string(name) + "'"; }

// The blocks of columns that the terms connect (a term x_i x_j joins i and
// j), each in increasing order of column.
std::vector<std::vector<int>> connected_blocks(const QuadraticTerms& terms, std::size_t begin,
                                               std::size_t end) {
  std::map<int, int> parent;
  const auto root = [&parent](int j) {
    while (parent[j] != j) j = parent[j] = parent[parent[j]];
    return j;
  };
  for (std::size_t k = begin; k < end; ++k) {
    parent.emplace(terms.first[k], terms.first[k]);
    parent.emplace(terms.second[k], terms.second[k]);
    const int a = root(terms.first[k]), b = root(terms.second[k]);
    if (a != b) parent[std::max(a, b)] = std::min(a, b);
  }
  std::map<int, std::vector<int>> blocks;
  for (const auto& entry : parent) blocks[root(entry.first)].push_back(entry.first);
  std::vector<std::vector<int>> out;
  for (auto& block : blocks) out.push_back(std::move(block.second));
  return out;
}

// A dense symmetric matrix of one block, row-major.
struct DenseBlock {
  std::size_t n = 0;
  std::vector<double> a;
  double& at(std::size_t i, std::size_t j) { return a[i * n + j]; }
};

// The direction of negative curvature of the block `h` (2Q restricted to
// it, times sign), over the block's positions; empty when there is none.
// Pivots on the largest remaining diagonal; once every remaining diagonal
// is zero within the tolerance, a remaining off-diagonal entry above it
// still gives a direction (e_i -+ e_j). The direction in the remaining
// positions is carried back through the pivots taken.
std::vector<double> block_direction(DenseBlock h) {
  const std::size_t n = h.n;
  double largest = 0;
  for (const double v : h.a) largest = std::max(largest, std::fabs(v));
  const double zero = kConvexityTolerance * largest;
  std::vector<bool> pivoted(n, false);
  std::vector<std::size_t> order;  // pivots, in the order taken
  // multiplier[p * n + r]: row r's multiple of pivot p's row, r not yet pivoted when p was taken.
  std::vector<double> multiplier(n * n, 0.0);
  std::vector<double> v;  // the direction, once found
  for (std::size_t step = 0; step < n; ++step) {
    std::size_t best = n;
    for (std::size_t i = 0; i < n; ++i) {
      if (!pivoted[i] && (best == n || h.at(i, i) > h.at(best, best))) best = i;
    }
    const double d = h.at(best, best);
    if (d < -zero) {
      v.assign(n, 0.0);
      v[best] = 1;
      break;
    }
    if (d <= zero) {
      for (std::size_t i = 0; i < n && v.empty(); ++i) {
        for (std::size_t j = i + 1; j < n && v.empty(); ++j) {
          if (pivoted[i] || pivoted[j] || std::fabs(h.at(i, j)) <= zero) continue;
          // (e_i - sign e_j)' H (e_i - sign e_j) = h_ii + h_jj - 2 |h_ij| < 0.
          v.assign(n, 0.0);
          v[i] = 1;
          v[j] = h.at(i, j) > 0 ? -1 : 1;
        }
      }
      if (v.empty()) return v;  // what remains is zero: semidefinite
      break;
    }
    pivoted[best] = true;
    order.push_back(best);
    for (std::size_t r = 0; r < n; ++r) {
      if (pivoted[r]) continue;
      const double l = h.at(r, best) / d;
      multiplier[best * n + r] = l;
      if (l == 0) continue;
      for (std::size_t c = 0; c < n; ++c) {
        if (!pivoted[c]) h.at(r, c) -= l * h.at(best, c);
      }
    }
  }
  if (v.empty()) return v;
  // Each pivot's component cancels its row's part: x_p = -sum_r l_pr x_r.
  for (auto p = order.rbegin(); p != order.rend(); ++p) {
    double sum = 0;
    for (std::size_t r = 0; r < n; ++r) sum += multiplier[*p * n + r] * v[r];
    v[*p] = -sum;
  }
  return v;
}

std::string column_list(const Model& m, const std::vector<int>& columns) {
  constexpr std::size_t kNamed = 5;
  std::string text;
  for (std::size_t k = 0; k < columns.size() && k < kNamed; ++k) {
    if (k > 0) text += ", ";
    text += m.column_names[columns[k]];
  }
  if (columns.size() > kNamed) {
    text += " and " + std::to_string(columns.size() - kNamed) + " more";
  }
  return text;
}

}  // namespace

std::vector<int> negative_curvature(const QuadraticTerms& terms, std::size_t begin, std::size_t end,
                                    double sign) {
  std::map<std::pair<int, int>, double> entries;
  for (std::size_t k = begin; k < end; ++k) {
    entries[{terms.first[k], terms.second[k]}] += terms.value[k];
  }
  // Per column: 2Q's diagonal entry (times sign) and the sum of the
  // magnitudes of its entries off the diagonal. A block whose diagonal
  // dominates is semidefinite without a factorisation: most are.
  std::map<int, double> diagonal, off_diagonal;
  double largest = 0;
  for (const auto& entry : entries) {
    const int i = entry.first.first, j = entry.first.second;
    largest = std::max(largest, std::fabs(entry.second) * (i == j ? 2 : 1));
    if (i == j) {
      diagonal[i] += sign * 2 * entry.second;
    } else {
      off_diagonal[i] += std::fabs(entry.second);
      off_diagonal[j] += std::fabs(entry.second);
    }
  }
  const auto dominant = [&](const std::vector<int>& block) {
    for (const int j : block) {
      if (diagonal[j] < off_diagonal[j] - kConvexityTolerance * largest) return false;
    }
    return true;
  };
  for (const std::vector<int>& block : connected_blocks(terms, begin, end)) {
    if (dominant(block)) continue;
    DenseBlock h;
    h.n = block.size();
    h.a.assign(h.n * h.n, 0.0);
    std::map<int, std::size_t> position;
    for (std::size_t i = 0; i < h.n; ++i) position[block[i]] = i;
    for (const auto& entry : entries) {
      const auto row = position.find(entry.first.first);
      if (row == position.end()) continue;
      const std::size_t i = row->second, j = position.at(entry.first.second);
      // 2Q: the diagonal term's coefficient twice, an off-diagonal once.
      const double value = sign * entry.second * (i == j ? 2 : 1);
      h.at(i, j) = value;
      h.at(j, i) = value;
    }
    const std::vector<double> v = block_direction(std::move(h));
    if (v.empty()) continue;
    double size = 0;
    for (const double x : v) size = std::max(size, std::fabs(x));
    std::vector<int> columns;
    for (std::size_t i = 0; i < v.size(); ++i) {
      if (std::fabs(v[i]) > 1e-9 * size) columns.push_back(block[i]);
    }
    return columns;
  }
  return {};
}

std::string convexity_fault(const Model& m) {
  const QuadraticTerms& objective = m.objective_quadratic;
  const bool maximise = m.sense == ObjectiveSense::maximize;
  if (const std::vector<int> along =
          negative_curvature(objective, 0, objective.size(), maximise ? -1 : 1);
      !along.empty()) {
    return std::string("the quadratic objective is not ") + (maximise ? "concave" : "convex") +
           ": its matrix has a " + (maximise ? "positive" : "negative") +
           " eigenvalue direction along " + column_list(m, along);
  }
  const QuadraticRows& q = m.quadratic_rows;
  for (int part = 0; part < q.size(); ++part) {
    const int row = q.row[static_cast<std::size_t>(part)];
    const std::string name = quoted(m.row_names[row]);
    const RowSense sense = m.row_sense[static_cast<std::size_t>(row)];
    if (sense == RowSense::equal) {
      return "row " + name + " is a quadratic equality, which is not convex";
    }
    if (sense == RowSense::ranged) {
      return "row " + name + " is a ranged quadratic row, which is not convex";
    }
    if (sense == RowSense::free) continue;
    const bool at_most = sense == RowSense::less_equal;
    if (const std::vector<int> along =
            negative_curvature(q.terms, q.begin(part), q.end(part), at_most ? 1 : -1);
        !along.empty()) {
      return "row " + name + " is not convex: its matrix has a " +
             (at_most ? "negative" : "positive") + " eigenvalue direction along " +
             column_list(m, along) + (at_most ? "" : ", as a >= row must not");
    }
  }
  return "";
}

}  // namespace mipshell
