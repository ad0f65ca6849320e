#include "mipshell/model/solution_check.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <numeric>
#include <string_view>

namespace mipshell {

namespace {

// The shortest form that reads back to the same double; both zeros as "0".
std::string number(double value) {
  if (value == 0) return "0";
  // The shortest round-trip form of a double takes at most 24 characters, as in
  // -2.2250738585072014e-308, so to_chars cannot run out of room and its error code is not looked
  // at.
  char text[32];
  const auto end = std::to_chars(text, text + sizeof text, value).ptr;
  return std::string(text, end);
}

std::string quoted(std::string_view name) {
  std::string text = "'";
  text.append(name).append("'");
  return text;
}

// Tells whether a value lies beyond a bound by more than the tolerance
// allows on the scale of `size`; `excess` is how far it lies beyond (positive
// for either side).
bool beyond(double excess, double size) {
  // The scale is at least 1, so the tolerance is absolute for small sizes and relative for large
  // ones: an excess of 0.5 is held against the tolerance times 1000 when the size is 1000. The
  // comparison is false when either argument is NaN, so callers have to rule out NaN beforehand.
  return excess > kCheckTolerance * std::max(1.0, std::fabs(size));
}

// The first bound of [`lower`, `upper`] that `value` breaks, as the message's
// tail "by E (<what> V, lower bound L)", or "". A bound is held to the
// tolerance on the scale of max(|bound|, `terms`): for a column `terms` is 0,
// for a row the largest magnitude of its terms at the point.
std::string bound_breach(const char* what, double value, double lower, double upper,
                         double terms = 0) {
  // An infinite bound needs no special case: with lower at -kInfinity the excess is -infinity,
  // which is not greater than the limit, and the same holds for upper at kInfinity.
  if (beyond(lower - value, std::max(std::fabs(lower), terms))) {
    return " by " + number(lower - value) + " (" + what + " " + number(value) + ", lower bound " +
           number(lower) + ")";
  }
  if (beyond(value - upper, std::max(std::fabs(upper), terms))) {
    return " by " + number(value - upper) + " (" + what + " " + number(value) + ", upper bound " +
           number(upper) + ")";
  }
  return "";
}

// A row's activity at a point and the largest magnitude of its terms there.
struct RowSum {
  double activity = 0;
  double largest_term = 0;
};

// The largest term is kept because rounding error follows the size of the terms, not of their sum.
// Terms 1000000 and -999999.5 give an activity of 0.5, yet the scale for judging it is 1000000. An
// empty row gives 0 for both.
RowSum row_sum(const SparseRows& rows, int row, const std::vector<double>& x) {
  RowSum sum;
  for (std::size_t k = rows.begin(row); k < rows.end(row); ++k) {
    const double term = rows.value[k] * x[static_cast<std::size_t>(rows.column[k])];
    sum.activity += term;
    sum.largest_term = std::max(sum.largest_term, std::fabs(term));
  }
  return sum;
}

// Row `row` of `m` at `x`, its quadratic terms included: each product
// coef * x_i * x_j counts as one term of the row's scale.
RowSum model_row_sum(const Model& m, int row, const std::vector<double>& x) {
  RowSum sum = row_sum(m.rows, row, x);
  const QuadraticRows& q = m.quadratic_rows;
  const int part = q.empty() ? -1 : q.part_of(row);
  if (part < 0) return sum;
  for (std::size_t k = q.begin(part); k < q.end(part); ++k) {
    const double term = q.terms.value[k] * x[static_cast<std::size_t>(q.terms.first[k])] *
                        x[static_cast<std::size_t>(q.terms.second[k])];
    sum.activity += term;
    sum.largest_term = std::max(sum.largest_term, std::fabs(term));
  }
  return sum;
}

// How far `value` lies outside [`lower`, `upper`], each side measured on the
// scale of max(1, |bound|, `terms`) as bound_breach holds it; 0 inside, NaN
// for NaN.
double scaled_excess(double value, double lower, double upper, double terms = 0) {
  // A NaN value fails both comparisons below, so the starting value is what carries it to the
  // result. An infinite bound on its own side also fails its comparison, which avoids dividing
  // infinity by infinity. Example: value 103 with upper 100 and terms 50 gives 3 / 100 = 0.03, but
  // with terms 300 it gives 3 / 300 = 0.01.
  double off = std::isnan(value) ? value : 0;
  if (value < lower) off = (lower - value) / std::max({1.0, std::fabs(lower), terms});
  if (value > upper) off = (value - upper) / std::max({1.0, std::fabs(upper), terms});
  return off;
}

// Absolute test, used for semi-continuous and semi-integer columns, SOS members and the binary of
// an indicator, so a tiny non-zero value left by the solver counts as 0.
bool is_zero(double value) { return std::fabs(value) <= kCheckTolerance; }

const char* kPoint = "the solver's point breaks ";

// Describes the first fault of column j, or returns an empty string. Bounds are tested before
// integrality, so a column that breaks both is reported for its bounds.
std::string column_violation(const Model& m, int j, double value) {
  const std::size_t k = static_cast<std::size_t>(j);
  const double lower = m.column_lower[k];
  const double upper = m.column_upper[k];
  const ColumnKind kind = m.column_kind[k];
  const std::string name = quoted(m.column_names[j]);
  if (kind == ColumnKind::semi_continuous || kind == ColumnKind::semi_integer) {
    if (!is_zero(value) && !bound_breach("value", value, lower, upper).empty()) {
      // The distance to the nearer of the two permitted places, 0 and the range. With bounds [2,
      // 10], the value 1.5 is 1.5 from 0 and max(0.5, -8.5) = 0.5 from the range, so 0.5 is
      // reported.
      const double off = std::min({std::fabs(value), std::max(lower - value, value - upper)});
      return kPoint +
             std::string(kind == ColumnKind::semi_integer ? "semi-integer" : "semi-continuous") +
             " column " + name + " by " + number(off) + " (value " + number(value) +
             ", neither 0 nor within [" + number(lower) + ", " + number(upper) + "])";
    }
  } else if (const std::string breach = bound_breach("value", value, lower, upper);
             !breach.empty()) {
    return kPoint + std::string("column ") + name + breach;
  }
  // Reached by semi-integer columns too, once their range test has passed; a value near 0 passes
  // here because 0 is an integer.
  if (is_integer_kind(kind)) {
    const double off = std::fabs(value - std::round(value));
    if (off > kCheckTolerance) {
      return kPoint + std::string("the integrality of column ") + name + " by " + number(off) +
             " (value " + number(value) + ")";
    }
  }
  return "";
}

// The members of set `k` in the order of their weights (the file's order
// where weights tie).
std::vector<std::size_t> members_by_weight(const Model& m, int k) {
  // The entries are positions in the shared members arrays, not offsets within the set. A set at
  // positions 5 to 7 with weights 3, 1, 2 yields 6, 7, 5.
  std::vector<std::size_t> order(m.sos.members.end(k) - m.sos.members.begin(k));
  std::iota(order.begin(), order.end(), m.sos.members.begin(k));
  std::stable_sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) {
    return m.sos.members.value[a] < m.sos.members.value[b];
  });
  return order;
}

// Adjacency is judged in weight order, so the set is sorted first and the non-zero members are
// recorded by their rank in that order.
std::string sos_violation(const Model& m, int k, const std::vector<double>& x) {
  const std::vector<std::size_t> order = members_by_weight(m, k);
  std::vector<std::size_t> non_zero;  // positions in order
  for (std::size_t p = 0; p < order.size(); ++p) {
    if (!is_zero(x[static_cast<std::size_t>(m.sos.members.column[order[p]])])) {
      non_zero.push_back(p);
    }
  }
  const bool sos1 = m.sos.type[static_cast<std::size_t>(k)] == 1;
  // SOS1 allows one non-zero member; SOS2 allows two if their ranks are consecutive. Ranks 1 and 2
  // pass, 0 and 2 do not. With three or more non-zero members, the first and last are at least two
  // ranks apart, so the "not adjacent" wording below still holds.
  const bool broken =
      sos1 ? non_zero.size() > 1
           : non_zero.size() > 2 || (non_zero.size() == 2 && non_zero[1] != non_zero[0] + 1);
  if (!broken) return "";
  // The first and the last non-zero members: both non-zero, and for SOS2
  // not adjacent.
  const int first = m.sos.members.column[order[non_zero.front()]];
  const int last = m.sos.members.column[order[non_zero.back()]];
  return kPoint + std::string(sos1 ? "SOS1" : "SOS2") + " set " + quoted(m.sos.names[k]) +
         ": columns " + quoted(m.column_names[first]) + " and " + quoted(m.column_names[last]) +
         (sos1 ? " are both non-zero (" : " are non-zero and not adjacent (") +
         number(x[static_cast<std::size_t>(first)]) + " and " +
         number(x[static_cast<std::size_t>(last)]) + ")";
}

std::string indicator_violation(const Model& m, int k, const std::vector<double>& x) {
  const std::size_t i = static_cast<std::size_t>(k);
  const int b = m.indicators.column[i];
  // The row is enforced only when the binary is within the tolerance of its trigger value;
  // otherwise the constraint asks nothing of the point.
  if (!is_zero(x[static_cast<std::size_t>(b)] - m.indicators.value[i])) return "";
  const RowSum sum = row_sum(m.indicators.rows, k, x);
  const double rhs = m.indicators.rhs[i];
  const RowSense sense = m.indicators.sense[i];
  // The sense becomes a pair of bounds: less_equal drops the lower one, greater_equal the upper
  // one, and equal keeps rhs on both sides.
  const std::string breach =
      bound_breach("activity", sum.activity, sense == RowSense::less_equal ? -kInfinity : rhs,
                   sense == RowSense::greater_equal ? kInfinity : rhs, sum.largest_term);
  if (breach.empty()) return "";
  // The breach text ends in a closing parenthesis, which is cut off so that the state of the
  // binary goes inside it: " by 2 (activity 5, upper bound 3, while 'b' = 1)".
  return kPoint + std::string("indicator constraint ") + quoted(m.indicators.names[k]) +
         breach.substr(0, breach.size() - 1) + ", while " + quoted(m.column_names[b]) + " = " +
         number(m.indicators.value[i]) + ")";
}

// A general constraint whose result lies off the value its function gives
// the point's arguments by more than the tolerance, on the scale of the
// larger of the two (and of 1).
std::string general_violation(const Model& m, const GeneralConstraint& g,
                              const std::vector<double>& x) {
  const double expected = general_value(g, x);
  const double result = x[static_cast<std::size_t>(g.result)];
  const double off = std::fabs(result - expected);
  if (!(off > kCheckTolerance * std::max({1.0, std::fabs(expected), std::fabs(result)}))) {
    return "";
  }
  return kPoint + std::string("general constraint ") + quoted(g.name) + " by " + number(off) +
         " (" + quoted(m.column_names[g.result]) + " is " + number(result) + ", " +
         general_kind_word(g.kind) + " of its arguments " + number(expected) + ")";
}

// "" when `s` holds no dual information or one item of each kind per row and
// column of `m`, and no ranges or one of each kind per row and column; else
// what it lacks.
std::string basis_shortfall(const Model& m, const Solution& s) {
  const bool none = s.row_dual.empty() && s.column_reduced_cost.empty() && s.row_status.empty() &&
                    s.column_status.empty();
  if (none) return "";
  const std::size_t rows = static_cast<std::size_t>(m.row_count());
  const std::size_t columns = static_cast<std::size_t>(m.column_count());
  const auto count = [](const char* what, std::size_t got, std::size_t want, const char* of) {
    return got == want ? std::string()
                       : "the solver's answer has " + std::to_string(got) + " " + what + " for " +
                             std::to_string(want) + " " + of;
  };
  for (std::string reason :
       {count("row duals", s.row_dual.size(), rows, "rows"),
        count("row statuses", s.row_status.size(), rows, "rows"),
        count("reduced costs", s.column_reduced_cost.size(), columns, "columns"),
        count("column statuses", s.column_status.size(), columns, "columns")}) {
    if (!reason.empty()) return reason;
  }
  const bool no_ranges = s.column_cost_lower.empty() && s.column_cost_upper.empty() &&
                         s.row_rhs_lower.empty() && s.row_rhs_upper.empty();
  if (no_ranges) return "";
  for (std::string reason :
       {count("lower cost ranges", s.column_cost_lower.size(), columns, "columns"),
        count("upper cost ranges", s.column_cost_upper.size(), columns, "columns"),
        count("lower right-hand side ranges", s.row_rhs_lower.size(), rows, "rows"),
        count("upper right-hand side ranges", s.row_rhs_upper.size(), rows, "rows")}) {
    if (!reason.empty()) return reason;
  }
  return "";
}

// Starts from a fresh Solution, so the rejected point, its activities, basis and quality are
// dropped; only the stop reason and the mip flag carry over.
Solution failed(const Solution& s, std::string detail) {
  Solution result;
  result.outcome = SolveOutcome::error;
  result.stop = s.stop;
  result.mip = s.mip;
  result.detail = std::move(detail);
  return result;
}

}  // namespace

std::string find_violation(const Model& m, const std::vector<double>& x) {
  for (int j = 0; j < m.column_count(); ++j) {
    std::string reason = column_violation(m, j, x[static_cast<std::size_t>(j)]);
    if (!reason.empty()) return reason;
  }
  for (int i = 0; i < m.row_count(); ++i) {
    const std::size_t k = static_cast<std::size_t>(i);
    const RowSum sum = model_row_sum(m, i, x);
    const std::string breach =
        bound_breach("activity", sum.activity, m.row_lower[k], m.row_upper[k], sum.largest_term);
    if (!breach.empty()) return kPoint + std::string("row ") + quoted(m.row_names[i]) + breach;
  }
  for (int k = 0; k < m.sos_count(); ++k) {
    std::string reason = sos_violation(m, k, x);
    if (!reason.empty()) return reason;
  }
  for (int k = 0; k < m.indicator_count(); ++k) {
    std::string reason = indicator_violation(m, k, x);
    if (!reason.empty()) return reason;
  }
  for (const GeneralConstraint& g : m.general_constraints) {
    std::string reason = general_violation(m, g, x);
    if (!reason.empty()) return reason;
  }
  return "";
}

SolutionQuality measure_quality(const Model& m, const std::vector<double>& x) {
  SolutionQuality q;
  for (int j = 0; j < m.column_count(); ++j) {
    const std::size_t k = static_cast<std::size_t>(j);
    const double value = x[k];
    const ColumnKind kind = m.column_kind[k];
    double off = scaled_excess(value, m.column_lower[k], m.column_upper[k]);
    if (kind == ColumnKind::semi_continuous || kind == ColumnKind::semi_integer) {
      off = std::min(off, std::fabs(value));
    }
    q.max_bound_violation = std::max(q.max_bound_violation, off);
    if (is_integer_kind(kind)) {
      q.max_integrality_violation =
          std::max(q.max_integrality_violation, std::fabs(value - std::round(value)));
    }
  }
  for (int i = 0; i < m.row_count(); ++i) {
    const std::size_t k = static_cast<std::size_t>(i);
    const RowSum sum = model_row_sum(m, i, x);
    q.max_row_violation =
        std::max(q.max_row_violation,
                 scaled_excess(sum.activity, m.row_lower[k], m.row_upper[k], sum.largest_term));
  }
  return q;
}

namespace {

// How far `d`, a reduced cost or dual in the minimising sense, has the
// wrong sign for where `value` stands: below 0 at a lower bound, above 0
// at an upper one, other than 0 between (at a bound within 1e-7 of its
// scale); 0 for a fixed value.
double wrong_sign(double value, double lower, double upper, double d) {
  const auto near = [value](double bound) {
    return std::isfinite(bound) &&
           std::fabs(value - bound) <= 1e-7 * std::max(1.0, std::fabs(bound));
  };
  if (near(lower) && near(upper)) return 0;
  if (near(lower)) return std::max(0.0, -d);
  if (near(upper)) return std::max(0.0, d);
  return std::fabs(d);
}

}  // namespace

double stationarity_residual(const Model& m, const std::vector<double>& x,
                             const std::vector<double>& row_dual,
                             const std::vector<double>& reduced_cost) {
  const std::size_t columns = static_cast<std::size_t>(m.column_count());
  // Per column: the residual and the largest magnitude of its terms, each
  // a whole gradient's entry: the objective's, each row's times its dual,
  // and the reduced cost.
  std::vector<double> residual(columns, 0.0), scale(columns, 1.0);
  const auto add = [&](std::size_t j, double term) {
    residual[j] += term;
    scale[j] = std::max(scale[j], std::fabs(term));
  };
  // A gradient built up in `entry` over the columns in `touched`.
  std::vector<double> entry(columns, 0.0);
  std::vector<bool> listed(columns, false);
  std::vector<std::size_t> touched;
  const auto put = [&](std::size_t j, double value) {
    if (!listed[j]) touched.push_back(j);
    listed[j] = true;
    entry[j] += value;
  };
  const auto put_quadratic = [&](const QuadraticTerms& terms, std::size_t begin, std::size_t end) {
    for (std::size_t k = begin; k < end; ++k) {
      const std::size_t i = static_cast<std::size_t>(terms.first[k]);
      const std::size_t j = static_cast<std::size_t>(terms.second[k]);
      put(i, terms.value[k] * x[j]);
      put(j, terms.value[k] * x[i]);
    }
  };
  const auto flush = [&](double factor) {
    for (const std::size_t j : touched) {
      add(j, factor * entry[j]);
      entry[j] = 0;
      listed[j] = false;
    }
    touched.clear();
  };
  for (std::size_t j = 0; j < columns; ++j) put(j, m.objective[j]);
  put_quadratic(m.objective_quadratic, 0, m.objective_quadratic.size());
  flush(1);
  for (int i = 0; i < m.row_count(); ++i) {
    const double y = row_dual[static_cast<std::size_t>(i)];
    if (y == 0) continue;
    for (std::size_t e = m.rows.begin(i); e < m.rows.end(i); ++e) {
      put(static_cast<std::size_t>(m.rows.column[e]), m.rows.value[e]);
    }
    if (const int part = m.quadratic_rows.empty() ? -1 : m.quadratic_rows.part_of(i); part >= 0) {
      put_quadratic(m.quadratic_rows.terms, m.quadratic_rows.begin(part),
                    m.quadratic_rows.end(part));
    }
    flush(-y);
  }
  double largest = 0;
  const double sense = m.sense == ObjectiveSense::maximize ? -1 : 1;
  for (std::size_t j = 0; j < columns; ++j) {
    add(j, -reduced_cost[j]);
    largest = std::max(largest, std::fabs(residual[j]) / scale[j]);
    largest = std::max(
        largest,
        wrong_sign(x[j], m.column_lower[j], m.column_upper[j], sense * reduced_cost[j]) / scale[j]);
  }
  double largest_dual = 1;
  for (const double y : row_dual) largest_dual = std::max(largest_dual, std::fabs(y));
  for (int i = 0; i < m.row_count(); ++i) {
    const std::size_t k = static_cast<std::size_t>(i);
    largest = std::max(largest, wrong_sign(row_activity(m, i, x), m.row_lower[k], m.row_upper[k],
                                           sense * row_dual[k]) /
                                    largest_dual);
  }
  return largest;
}

void clear_basis(Solution& s) {
  s.row_dual.clear();
  s.column_reduced_cost.clear();
  s.row_status.clear();
  s.column_status.clear();
  s.column_cost_lower.clear();
  s.column_cost_upper.clear();
  s.row_rhs_lower.clear();
  s.row_rhs_upper.clear();
}

void check_solution(const Model& m, Solution& s) {
  s.quality = SolutionQuality();
  if (!has_solution(s)) {
    s.column_value.clear();
    s.row_activity.clear();
    clear_basis(s);
    return;
  }
  if (s.mip) clear_basis(s);
  if (s.column_value.size() != static_cast<std::size_t>(m.column_count())) {
    s = failed(s, "the solver's point has " + std::to_string(s.column_value.size()) +
                      " values for " + std::to_string(m.column_count()) + " columns");
    return;
  }
  const bool finite =
      std::isfinite(s.objective) && std::all_of(s.column_value.begin(), s.column_value.end(),
                                                [](double v) { return std::isfinite(v); });
  if (!finite) {
    s = failed(s, "numerical failure: the solution holds values that are not finite");
    return;
  }
  if (std::string reason = find_violation(m, s.column_value); !reason.empty()) {
    s = failed(s, std::move(reason));
    return;
  }
  const double objective = objective_value(m, s.column_value);
  double objective_terms = std::fabs(m.objective_constant);
  for (std::size_t j = 0; j < m.objective.size() && j < s.column_value.size(); ++j) {
    objective_terms += std::fabs(m.objective[j] * s.column_value[j]);
  }
  const QuadraticTerms& quadratic = m.objective_quadratic;
  for (std::size_t k = 0; k < quadratic.size(); ++k) {
    objective_terms += std::fabs(quadratic.value[k] *
                                 s.column_value[static_cast<std::size_t>(quadratic.first[k])] *
                                 s.column_value[static_cast<std::size_t>(quadratic.second[k])]);
  }
  if (!std::isfinite(objective)) {
    s = failed(s, "numerical failure: the solution holds values that are not finite");
    return;
  }
  if (beyond(std::fabs(s.objective - objective), std::max(std::fabs(objective), objective_terms))) {
    s = failed(s, "the solver's objective " + number(s.objective) + " differs from the objective " +
                      number(objective) + " at its point");
    return;
  }
  if (std::string reason = basis_shortfall(m, s); !reason.empty()) {
    s = failed(s, std::move(reason));
    return;
  }
  s.objective = objective;
  s.quality = measure_quality(m, s.column_value);
  if (has_quadratic_terms(m) && !s.mip && !s.row_dual.empty()) {
    s.quality.max_dual_residual =
        stationarity_residual(m, s.column_value, s.row_dual, s.column_reduced_cost);
  }
  s.row_activity.resize(static_cast<std::size_t>(m.row_count()));
  for (int i = 0; i < m.row_count(); ++i) {
    s.row_activity[static_cast<std::size_t>(i)] = row_activity(m, i, s.column_value);
  }
}

}  // namespace mipshell
