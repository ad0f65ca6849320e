#include "mipshell/engine/general_constraints.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <string>
#include <utility>
#include <vector>

#include "mipshell/engine/implied_bounds.h"

namespace mipshell {

namespace {

class Expander {
 public:
  // `bounds`: those of the original columns that the rows' constants take.
  Expander(Model& out, ColumnBounds bounds) : out_(out), bounds_(std::move(bounds)) {}

  void expand(const GeneralConstraint& g) {
    stem_ = g.name + "#";
    added_ = 0;
    switch (g.kind) {
      case GeneralKind::max:
      case GeneralKind::min:
        extreme(g.result, g.columns, g.has_constant, g.constant, g.kind == GeneralKind::max);
        break;
      case GeneralKind::abs:
        absolute(g.result, g.columns[0]);
        break;
      case GeneralKind::all:
      case GeneralKind::any:
        logical(g);
        break;
      case GeneralKind::norm1:
      case GeneralKind::norm_inf:
        norm(g);
        break;
      case GeneralKind::pwl:
        piecewise(g);
        break;
    }
  }

 private:
  double lower(int j) const {
    const std::size_t c = static_cast<std::size_t>(j);
    return c < bounds_.lower.size() ? bounds_.lower[c] : effective_bounds(out_, j).first;
  }
  double upper(int j) const {
    const std::size_t c = static_cast<std::size_t>(j);
    return c < bounds_.upper.size() ? bounds_.upper[c] : effective_bounds(out_, j).second;
  }
  std::string next_name(const char* what) { return stem_ + what + std::to_string(++added_); }
  int binary() { return add_column(out_, next_name("z"), 0, 1, ColumnKind::binary); }
  void row(const std::vector<int>& columns, const std::vector<double>& values, RowSense sense,
           double bound) {
    add_row(out_, next_name("r"), columns, values, sense, bound, bound);
  }

  // How far a row of a MAX or MIN reaching `far` is loosened when its
  // binary is off: `big`, or 0 where it is only the rounding of the implied
  // bounds, which an engine could take for a coefficient of its own.
  static double loosening(double big, double far) {
    return big <= 1e-9 * std::max(1.0, std::fabs(far)) ? 0 : big;
  }

  // r = max (or min) of `columns` and, where `has_constant`, `constant`: r
  // on the right side of each, and equal to the one its binary picks, the
  // others' rows loosened by the distance their bounds allow.
  void extreme(int r, const std::vector<int>& columns, bool has_constant, double constant,
               bool max) {
    if (columns.size() == 1 && !has_constant) {
      row({r, columns[0]}, {1, -1}, RowSense::equal, 0);
      return;
    }
    const RowSense beyond = max ? RowSense::greater_equal : RowSense::less_equal;
    const RowSense within = max ? RowSense::less_equal : RowSense::greater_equal;
    // The largest value of a maximum (the smallest of a minimum).
    double far = has_constant ? constant : max ? -kInfinity : kInfinity;
    for (const int j : columns) far = max ? std::max(far, upper(j)) : std::min(far, lower(j));
    std::vector<int> picks;
    for (const int j : columns) {
      row({r, j}, {1, -1}, beyond, 0);
      // max: r - x <= M (1 - z), M = far - lower(x); min: r - x >= -M (1 - z).
      const double big = loosening(max ? far - lower(j) : upper(j) - far, far);
      const int z = binary();
      picks.push_back(z);
      if (big == 0) {
        row({r, j}, {1, -1}, within, 0);
      } else {
        row({r, j, z}, {1, -1, max ? big : -big}, within, max ? big : -big);
      }
    }
    if (has_constant) {
      row({r}, {1}, beyond, constant);
      const double big = loosening(max ? far - constant : constant - far, far);
      const int z = binary();
      picks.push_back(z);
      if (big == 0) {
        row({r}, {1}, within, constant);
      } else {
        row({r, z}, {1, max ? big : -big}, within, max ? constant + big : constant - big);
      }
    }
    row(picks, std::vector<double>(picks.size(), 1), RowSense::equal, 1);
  }

  // r = |x|: r = x or r = -x where x's sign is fixed, else r >= x, r >= -x
  // and a binary z choosing r <= x (z = 1) or r <= -x (z = 0).
  void absolute(int r, int x) {
    const double l = lower(x), u = upper(x);
    if (l >= 0 || u <= 0) {
      row({r, x}, {1, l >= 0 ? -1.0 : 1.0}, RowSense::equal, 0);
      return;
    }
    row({r, x}, {1, -1}, RowSense::greater_equal, 0);
    row({r, x}, {1, 1}, RowSense::greater_equal, 0);
    const int z = binary();
    row({r, x, z}, {1, -1, -2 * l}, RowSense::less_equal, -2 * l);  // r - x <= -2l (1 - z)
    row({r, x, z}, {1, 1, -2 * u}, RowSense::less_equal, 0);        // r + x <= 2u z
  }

  // AND: r <= b for each, r >= sum b - (n - 1); OR: r >= b for each,
  // r <= sum b.
  void logical(const GeneralConstraint& g) {
    const bool all = g.kind == GeneralKind::all;
    std::vector<int> columns{g.result};
    std::vector<double> values{1};
    for (const int b : g.columns) {
      row({g.result, b}, {1, -1}, all ? RowSense::less_equal : RowSense::greater_equal, 0);
      columns.push_back(b);
      values.push_back(-1);
    }
    const double n = static_cast<double>(g.columns.size());
    row(columns, values, all ? RowSense::greater_equal : RowSense::less_equal, all ? 1 - n : 0);
  }

  // The 1-norm: r = sum t, each t = |x|; the infinity norm: r = max t.
  void norm(const GeneralConstraint& g) {
    std::vector<int> parts;
    for (const int x : g.columns) {
      const double reach = std::max(std::fabs(lower(x)), std::fabs(upper(x)));
      const int t = add_column(out_, next_name("t"), 0, reach);
      absolute(t, x);
      parts.push_back(t);
    }
    if (g.kind == GeneralKind::norm_inf) {
      extreme(g.result, parts, false, 0, true);
      return;
    }
    std::vector<int> columns{g.result};
    std::vector<double> values{1};
    for (const int t : parts) {
      columns.push_back(t);
      values.push_back(-1);
    }
    row(columns, values, RowSense::equal, 0);
  }

  // y = f(x) through the points: x and y the sums of the points weighted
  // by lambdas that sum to 1, two adjacent ones at most non-zero (an
  // SOS2), and a ray past each end along the end segment where x's bounds
  // reach beyond it, in the set beside the end point's lambda.
  void piecewise(const GeneralConstraint& g) {
    const int x = g.columns[0], y = g.result;
    const std::vector<double>& px = g.point_x;
    const std::vector<double>& py = g.point_y;
    const std::size_t n = px.size();
    if (n == 1) {
      row({y}, {1}, RowSense::equal, py[0]);
      return;
    }
    const auto slope = [&](std::size_t a, std::size_t b) {
      return px[b] == px[a] ? 0.0 : (py[b] - py[a]) / (px[b] - px[a]);
    };
    std::vector<int> x_columns{x}, y_columns{y}, ones, set;
    std::vector<double> x_values{1}, y_values{1};
    const double lx = lower(x), ux = upper(x);
    if (lx < px[0]) {
      const int left = add_column(out_, next_name("left"), 0, px[0] - lx);
      x_columns.push_back(left);
      x_values.push_back(1);  // x = ... - left
      y_columns.push_back(left);
      y_values.push_back(slope(0, 1));
      set.push_back(left);
    }
    for (std::size_t k = 0; k < n; ++k) {
      const int lambda = add_column(out_, next_name("w"), 0, 1);
      x_columns.push_back(lambda);
      x_values.push_back(-px[k]);
      y_columns.push_back(lambda);
      y_values.push_back(-py[k]);
      ones.push_back(lambda);
      set.push_back(lambda);
    }
    if (ux > px[n - 1]) {
      const int right = add_column(out_, next_name("right"), 0, ux - px[n - 1]);
      x_columns.push_back(right);
      x_values.push_back(-1);  // x = ... + right
      y_columns.push_back(right);
      y_values.push_back(-slope(n - 2, n - 1));
      set.push_back(right);
    }
    row(ones, std::vector<double>(ones.size(), 1), RowSense::equal, 1);
    row(x_columns, x_values, RowSense::equal, 0);
    row(y_columns, y_values, RowSense::equal, 0);
    out_.sos.names.add(stem_ + "sos2");
    out_.sos.type.push_back(2);
    for (std::size_t k = 0; k < set.size(); ++k) {
      out_.sos.members.add_entry(set[k], static_cast<double>(k + 1));
    }
    out_.sos.members.end_row();
  }

  Model& out_;
  ColumnBounds bounds_;
  std::string stem_;
  int added_ = 0;
};

}  // namespace

std::string expand_general_constraints(const Model& m, Model& out) {
  // The columns' own bounds, tightened by those the rows imply, and the
  // integer columns' rounded inwards.
  ColumnBounds bounds = implied_bounds(m);
  for (int j = 0; j < m.column_count(); ++j) {
    const auto [lower, upper] = effective_bounds(m, j);
    const std::size_t c = static_cast<std::size_t>(j);
    bounds.lower[c] = std::max(bounds.lower[c], lower);
    bounds.upper[c] = std::min(bounds.upper[c], upper);
  }
  for (const GeneralConstraint& g : m.general_constraints) {
    if (const std::string fault = general_fault(m, g, bounds.lower, bounds.upper); !fault.empty()) {
      std::string where = g.line > 0 ? " on line " + std::to_string(g.line) : std::string();
      return "general constraint '" + g.name + "' (" + general_kind_word(g.kind) + ")" + where +
             " " + fault;
    }
  }
  out = m;
  out.general_constraints.clear();
  Expander expander(out, std::move(bounds));
  for (const GeneralConstraint& g : m.general_constraints) expander.expand(g);
  return "";
}

}  // namespace mipshell
