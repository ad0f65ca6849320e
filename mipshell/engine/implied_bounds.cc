#include "mipshell/engine/implied_bounds.h"

#include <algorithm>
#include <cmath>

namespace mipshell {

namespace {

// The least or greatest value of the terms of a row: the sum of the finite
// ones, their magnitudes summed (for the margin of rounding) and how many
// are infinite.
struct Activity {
  double finite = 0;
  double magnitude = 0;
  int infinite = 0;

  void add(double term) {
    if (std::isfinite(term)) {
      finite += term;
      magnitude += std::fabs(term);
    } else {
      ++infinite;
    }
  }

  // The activity of the other terms than `term`, one of those added;
  // infinite where one of them is.
  double without(double term) const {
    if (std::isfinite(term)) return infinite == 0 ? finite - term : kInfinity;
    return infinite == 1 ? finite : kInfinity;
  }
};

// a * bound; kInfinity (whatever its sign) where either factor is infinite
// or the product overflows.
double term(double a, double bound) {
  const double product = a * bound;
  return std::isfinite(product) ? product : kInfinity;
}

class Propagation {
 public:
  explicit Propagation(const Model& m) : m_(m) {
    const std::size_t columns = static_cast<std::size_t>(m.column_count());
    b_.lower.resize(columns);
    b_.upper.resize(columns);
    for (std::size_t j = 0; j < columns; ++j) {
      b_.lower[j] = m.column_lower[j];
      b_.upper[j] = m.column_upper[j];
      const ColumnKind kind = m.column_kind[j];
      if (kind == ColumnKind::semi_continuous || kind == ColumnKind::semi_integer) {
        b_.lower[j] = std::min(0.0, b_.lower[j]);
        b_.upper[j] = std::max(0.0, b_.upper[j]);
      }
    }
  }

  // One pass over the rows; tells whether it tightened a bound.
  bool pass() {
    bool tightened = false;
    for (int i = 0; i < m_.row_count(); ++i) tightened = row(i) || tightened;
    return tightened;
  }

  ColumnBounds take() { return std::move(b_); }

 private:
  bool row(int i) {
    const std::size_t r = static_cast<std::size_t>(i);
    const double row_lower = m_.row_lower[r], row_upper = m_.row_upper[r];
    if (!std::isfinite(row_lower) && !std::isfinite(row_upper)) return false;
    const SparseRows& rows = m_.rows;
    // The terms' extremes as the bounds stood before this row, so that a
    // column named twice in it sees the same sums throughout.
    least_.clear();
    most_.clear();
    Activity least, most;
    for (std::size_t e = rows.begin(i); e < rows.end(i); ++e) {
      const std::size_t j = static_cast<std::size_t>(rows.column[e]);
      const double a = rows.value[e];
      const double low = a > 0 ? term(a, b_.lower[j]) : term(a, b_.upper[j]);
      const double high = a > 0 ? term(a, b_.upper[j]) : term(a, b_.lower[j]);
      least_.push_back(a == 0 ? 0 : low);
      most_.push_back(a == 0 ? 0 : high);
      least.add(least_.back());
      most.add(most_.back());
    }
    bool tightened = false;
    for (std::size_t e = rows.begin(i); e < rows.end(i); ++e) {
      const double a = rows.value[e];
      if (a == 0) continue;
      const int j = rows.column[e];
      const std::size_t p = e - rows.begin(i);
      // a x_j <= row_upper - (least of the others), and
      // a x_j >= row_lower - (greatest of the others).
      const double others_least = least.without(least_[p]);
      if (std::isfinite(row_upper) && std::isfinite(others_least)) {
        tightened = take(j, a, row_upper - others_least, least.magnitude, true) || tightened;
      }
      const double others_most = most.without(most_[p]);
      if (std::isfinite(row_lower) && std::isfinite(others_most)) {
        tightened = take(j, a, row_lower - others_most, most.magnitude, false) || tightened;
      }
    }
    return tightened;
  }

  // Takes the bound a x_j <= limit (at_most) or a x_j >= limit on column j
  // where it is tighter than the one it has, widened by what rounding may
  // have taken off the sum of the other terms, of `magnitude` in all (none
  // where they are all 0, as the other members of a convexity row are).
  bool take(int j, double a, double limit, double magnitude, bool at_most) {
    const double margin = 1e-12 * magnitude / std::fabs(a);
    double value = limit / a;
    if (!std::isfinite(value)) return false;
    const bool upper = at_most == (a > 0);
    value += upper ? margin : -margin;
    const std::size_t k = static_cast<std::size_t>(j);
    double& bound = upper ? b_.upper[k] : b_.lower[k];
    if (upper ? value >= bound : value <= bound) return false;
    bound = value;
    return true;
  }

  const Model& m_;
  ColumnBounds b_;
  std::vector<double> least_, most_;  // per entry of the row at hand
};

}  // namespace

ColumnBounds implied_bounds(const Model& m, int passes) {
  Propagation propagation(m);
  for (int pass = 0; pass < passes && propagation.pass(); ++pass) {
  }
  return propagation.take();
}

}  // namespace mipshell
