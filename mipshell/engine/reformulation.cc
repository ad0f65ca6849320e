#include "mipshell/engine/reformulation.h"

#include <algorithm>
#include <cmath>
#include <numeric>
#include <optional>

#include "mipshell/engine/general_constraints.h"
#include "mipshell/engine/implied_bounds.h"
#include "mipshell/model/solution_check.h"

namespace mipshell {

namespace {

std::string quoted(std::string_view name) {
  std::string text = "'";
  text.append(name).append("'");
  return text;
}

// The members of set `k` in weight order (the file's where weights tie), as
// positions in m.sos.members.
std::vector<std::size_t> members_by_weight(const Model& m, int k) {
  const SparseRows& members = m.sos.members;
  std::vector<std::size_t> order(members.end(k) - members.begin(k));
  std::iota(order.begin(), order.end(), members.begin(k));
  std::stable_sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) {
    return members.value[a] < members.value[b];
  });
  return order;
}

// Tells whether set `k` restricts anything: an SOS1 of two members or more,
// an SOS2 of three or more.
bool restricts(const Model& m, int k) {
  const std::size_t n = m.sos.members.end(k) - m.sos.members.begin(k);
  return m.sos.type[static_cast<std::size_t>(k)] == 1 ? n >= 2 : n >= 3;
}

std::string sos_owner(const Model& m, int k) {
  return (m.sos.type[static_cast<std::size_t>(k)] == 1 ? "SOS1 set " : "SOS2 set ") +
         quoted(m.sos.names[k]);
}

// What the reformulation of column `j`, a member of an SOS, lacks within
// `bounds`: the side of an infinite bound it needs to hold the column at 0
// (none for a column that cannot be 0), or nullptr.
const char* missing_side(const ColumnBounds& bounds, int j) {
  const double l = bounds.lower[static_cast<std::size_t>(j)];
  const double u = bounds.upper[static_cast<std::size_t>(j)];
  if (l > 0 || u < 0) return nullptr;
  if (u != 0 && !std::isfinite(u)) return "upper";
  if (l != 0 && !std::isfinite(l)) return "lower";
  return nullptr;
}

class Reformulator {
 public:
  Reformulator(const Model& m, NativeParts native) : m_(m), native_(native) { r_.model = m; }

  Reformulation run() {
    for (int j = 0; j < m_.column_count() && r_.refusal.empty(); ++j) semi_column(j);
    for (int k = 0; k < m_.sos_count() && r_.refusal.empty(); ++k) {
      if (!takes_set(m_, k, native_)) sos(k);
    }
    for (int k = 0; k < m_.indicator_count() && r_.refusal.empty(); ++k) indicator(k);
    Model& out = r_.model;
    // The sets the engine takes stay, in their order.
    out.sos.clear();
    for (int k = 0; k < m_.sos_count(); ++k) {
      if (!takes_set(m_, k, native_)) continue;
      out.sos.names.add(m_.sos.names[k]);
      out.sos.type.push_back(m_.sos.type[static_cast<std::size_t>(k)]);
      for (std::size_t e = m_.sos.members.begin(k); e < m_.sos.members.end(k); ++e) {
        out.sos.members.add_entry(m_.sos.members.column[e], m_.sos.members.value[e]);
      }
      out.sos.members.end_row();
    }
    out.indicators.clear();
    return std::move(r_);
  }

 private:
  double lower(int j) const { return r_.model.column_lower[static_cast<std::size_t>(j)]; }
  double upper(int j) const { return r_.model.column_upper[static_cast<std::size_t>(j)]; }

  int add_binary(std::string_view name) {
    return add_column(r_.model, name, 0, 1, ColumnKind::binary);
  }

  // x = 0 or l <= x <= u: with a binary z, l z <= x <= u z and x within
  // [min(0, l), max(0, u)]. Where 0 lies within [l, u] that is the column
  // itself, with no binary.
  void semi_column(int j) {
    const std::size_t k = static_cast<std::size_t>(j);
    const ColumnKind kind = m_.column_kind[k];
    if (kind != ColumnKind::semi_continuous && kind != ColumnKind::semi_integer) return;
    const bool integer = kind == ColumnKind::semi_integer;
    r_.model.column_kind[k] = integer ? ColumnKind::integer : ColumnKind::continuous;
    const double l = m_.column_lower[k], u = m_.column_upper[k];
    if (l <= 0 && u >= 0) return;
    const std::string what = std::string(integer ? "semi-integer" : "semi-continuous") +
                             " column " + quoted(m_.column_names[j]);
    if (!std::isfinite(u) || !std::isfinite(l)) {
      r_.refusal = what + " needs a finite " + (std::isfinite(u) ? "lower" : "upper") + " bound";
      return;
    }
    r_.model.column_lower[k] = std::min(0.0, l);
    r_.model.column_upper[k] = std::max(0.0, u);
    const std::string name(m_.column_names[j]);
    const int z = add_binary(name + "#on");
    add_row(r_.model, name + "#upper", {j, z}, {1, -u}, RowSense::less_equal, 0, 0);
    add_row(r_.model, name + "#lower", {j, z}, {1, -l}, RowSense::greater_equal, 0, 0);
    r_.switched.push_back({j, {z, -1}});
  }

  // The bounds of the columns that the rows add for SOS members take:
  // their own or tighter ones the rows imply.
  const ColumnBounds& member_bounds() {
    if (!member_bounds_) member_bounds_ = implied_bounds(m_);
    return *member_bounds_;
  }

  // Holds column `j`, a member of an SOS, at 0 unless the sum of the
  // binaries `on` is 1: rows x - u (sum `on`) <= 0 where u > 0 and
  // x - l (sum `on`) >= 0 where l < 0, with the member's bounds. A column
  // that cannot be 0 needs the sum to be 1. Returns false (with the refusal
  // set for `owner`) when a bound it needs is infinite.
  bool switch_by(int j, const std::vector<int>& on, const std::string& owner,
                 const std::string& row_name) {
    const ColumnBounds& bounds = member_bounds();
    if (const char* side = missing_side(bounds, j)) {
      r_.refusal =
          owner + " needs a finite " + side + " bound on column " + quoted(m_.column_names[j]);
      return false;
    }
    const double l = bounds.lower[static_cast<std::size_t>(j)];
    const double u = bounds.upper[static_cast<std::size_t>(j)];
    if (l > 0 || u < 0) {
      std::vector<double> ones(on.size(), 1);
      add_row(r_.model, row_name, on, ones, RowSense::greater_equal, 1, 0);
      return true;
    }
    for (const double bound : {u, l}) {
      if (bound == 0) continue;
      std::vector<int> columns{j};
      std::vector<double> values{1};
      for (const int b : on) {
        columns.push_back(b);
        values.push_back(-bound);
      }
      add_row(r_.model, row_name, columns, values,
              bound > 0 ? RowSense::less_equal : RowSense::greater_equal, 0, 0);
    }
    r_.switched.push_back({j, {on[0], on.size() > 1 ? on[1] : -1}});
    return true;
  }

  // SOS1: a binary per member, at most one on. SOS2: members in weight
  // order, a binary per pair of neighbours, at most one pair on, and a
  // member non-zero only while one of its two pairs is on.
  void sos(int k) {
    if (!restricts(m_, k)) return;
    const SparseRows& members = m_.sos.members;
    const std::vector<std::size_t> order = members_by_weight(m_, k);
    const bool sos1 = m_.sos.type[static_cast<std::size_t>(k)] == 1;
    const std::string name(m_.sos.names[k]);
    const std::string owner = sos_owner(m_, k);
    const std::size_t n = order.size();
    std::vector<int> binaries;
    const std::size_t count = sos1 ? n : n - 1;
    for (std::size_t p = 0; p < count; ++p) {
      binaries.push_back(add_binary(name + "#" + std::to_string(p + 1)));
    }
    for (std::size_t p = 0; p < n; ++p) {
      std::vector<int> on;
      if (sos1) {
        on.push_back(binaries[p]);
      } else {
        if (p > 0) on.push_back(binaries[p - 1]);
        if (p + 1 < n) on.push_back(binaries[p]);
      }
      if (!switch_by(members.column[order[p]], on, owner, name)) return;
    }
    add_row(r_.model, name, binaries, std::vector<double>(binaries.size(), 1), RowSense::less_equal,
            0, 1);
  }

  // The largest (or, for lower, the smallest) value of a x - rhs within
  // the columns' bounds; false with the refusal set when a bound it needs
  // is infinite.
  bool extreme(int k, bool largest, const std::string& owner, double& result) {
    const SparseRows& rows = m_.indicators.rows;
    double sum = -m_.indicators.rhs[static_cast<std::size_t>(k)];
    for (std::size_t e = rows.begin(k); e < rows.end(k); ++e) {
      const int j = rows.column[e];
      const double a = rows.value[e];
      if (a == 0) continue;
      const bool use_upper = (a > 0) == largest;
      const double bound = use_upper ? upper(j) : lower(j);
      if (!std::isfinite(bound)) {
        r_.refusal = owner + " needs a finite " + (use_upper ? "upper" : "lower") +
                     " bound on column " + quoted(m_.column_names[j]);
        return false;
      }
      sum += a * bound;
    }
    result = sum;
    return true;
  }

  // b = v -> a x <= r becomes a x - r <= M (1 - b) for v = 1, a x - r <= M b
  // for v = 0, with M the largest value of a x - r; >= likewise with the
  // smallest, and = as both. Where the bound always holds, no row is needed.
  void indicator(int k) {
    const std::size_t i = static_cast<std::size_t>(k);
    const std::string name(m_.indicators.names[k]);
    const std::string owner = "indicator constraint " + quoted(name);
    const RowSense sense = m_.indicators.sense[i];
    const int b = m_.indicators.column[i];
    const bool on_one = m_.indicators.value[i] != 0;
    const double rhs = m_.indicators.rhs[i];
    for (const bool upper_side : {true, false}) {
      if (sense == (upper_side ? RowSense::greater_equal : RowSense::less_equal)) continue;
      double big = 0;
      if (!extreme(k, upper_side, owner, big)) return;
      if (upper_side ? big <= 0 : big >= 0) continue;
      std::vector<int> columns;
      std::vector<double> values;
      for (std::size_t e = m_.indicators.rows.begin(k); e < m_.indicators.rows.end(k); ++e) {
        columns.push_back(m_.indicators.rows.column[e]);
        values.push_back(m_.indicators.rows.value[e]);
      }
      columns.push_back(b);
      values.push_back(on_one ? big : -big);
      const double bound = on_one ? rhs + big : rhs;
      add_row(r_.model, name, columns, values,
              upper_side ? RowSense::less_equal : RowSense::greater_equal, bound, bound);
    }
  }

  const Model& m_;
  const NativeParts native_;
  Reformulation r_;
  std::optional<ColumnBounds> member_bounds_;
};

// `refusal` of the set that stands for a PWL of `m` said of the PWL
// itself: its rays past the points reach as far as its column's bounds,
// and an engine that does not take SOS sets as they stand needs them
// finite. Any other refusal as it is.
std::string pwl_refusal(const Model& m, const std::string& refusal) {
  for (const GeneralConstraint& g : m.general_constraints) {
    if (g.kind != GeneralKind::pwl) continue;
    const std::string set = "SOS2 set '" + g.name + "#sos2'";
    if (refusal.compare(0, set.size(), set) != 0) continue;
    const bool upper = refusal.find("#right") != std::string::npos;
    std::string text = "general constraint '" + g.name + "' (PWL)";
    if (g.line > 0) text += " on line " + std::to_string(g.line);
    return text + " needs a finite " + (upper ? "upper" : "lower") + " bound on column " +
           quoted(m.column_names[g.columns[0]]) +
           " for an engine that does not take SOS2 sets as they stand";
  }
  return refusal;
}

}  // namespace

bool takes_set(const Model& m, int k, NativeParts native) {
  if (!native.sos) return false;
  for (std::size_t e = m.sos.members.begin(k); e < m.sos.members.end(k); ++e) {
    if (!(m.column_lower[static_cast<std::size_t>(m.sos.members.column[e])] >= 0)) return false;
  }
  return true;
}

bool needs_reformulation(const Model& m, NativeParts native) {
  if (m.indicator_count() > 0 || !m.general_constraints.empty()) return true;
  const bool semi = std::any_of(m.column_kind.begin(), m.column_kind.end(), [](ColumnKind kind) {
    return kind == ColumnKind::semi_continuous || kind == ColumnKind::semi_integer;
  });
  if (semi) return true;
  for (int k = 0; k < m.sos_count(); ++k) {
    if (!takes_set(m, k, native)) return true;
  }
  return false;
}

Reformulation reformulate(const Model& m, NativeParts native) {
  if (!m.general_constraints.empty()) {
    // Their rows and columns first, after the model's own; then what the
    // engine does not take of the whole, their SOS2 sets among it.
    Model expanded;
    if (std::string refusal = expand_general_constraints(m, expanded); !refusal.empty()) {
      Reformulation r;
      r.refusal = std::move(refusal);
      return r;
    }
    Reformulation r = Reformulator(expanded, native).run();
    if (!r.refusal.empty()) r.refusal = pwl_refusal(m, r.refusal);
    return r;
  }
  return Reformulator(m, native).run();
}

std::string sos_refusal(const Model& m, NativeParts native) {
  if (!m.general_constraints.empty()) {
    Model expanded;
    if (!expand_general_constraints(m, expanded).empty()) return "";  // refused elsewhere
    return sos_refusal(expanded, native);
  }
  std::optional<ColumnBounds> bounds;
  for (int k = 0; k < m.sos_count(); ++k) {
    if (!restricts(m, k) || takes_set(m, k, native)) continue;
    for (const std::size_t e : members_by_weight(m, k)) {
      const int j = m.sos.members.column[e];
      const std::size_t c = static_cast<std::size_t>(j);
      const double own_lower = m.column_lower[c], own_upper = m.column_upper[c];
      if (std::isfinite(own_lower) && std::isfinite(own_upper)) continue;
      if (!bounds) bounds = implied_bounds(m);
      if (const char* side = missing_side(*bounds, j)) {
        return sos_owner(m, k) + " needs a finite " + side + " bound on column " +
               quoted(m.column_names[j]);
      }
    }
  }
  return "";
}

void map_back(const Reformulation& r, int original_columns, Solution& s) {
  if (!has_solution(s) ||
      s.column_value.size() != static_cast<std::size_t>(r.model.column_count())) {
    return;
  }
  std::vector<double>& x = s.column_value;
  const auto off = [&](int b) { return b < 0 || std::fabs(x[static_cast<std::size_t>(b)]) < 0.5; };
  for (const Switched& w : r.switched) {
    if (!off(w.switches[0]) || !off(w.switches[1])) continue;
    double& value = x[static_cast<std::size_t>(w.column)];
    s.objective -= r.model.objective[static_cast<std::size_t>(w.column)] * value;
    value = 0;
  }
  x.resize(static_cast<std::size_t>(original_columns));
}

void clean_sets(const Model& m, Solution& s) {
  if (!has_solution(s) || s.column_value.size() != static_cast<std::size_t>(m.column_count())) {
    return;
  }
  std::vector<double> x = s.column_value;
  double objective = s.objective;
  bool cleaned = false;
  for (int k = 0; k < m.sos_count(); ++k) {
    if (!restricts(m, k)) continue;
    const std::vector<std::size_t> order = members_by_weight(m, k);
    const auto size = [&](std::size_t p) {
      return std::fabs(x[static_cast<std::size_t>(m.sos.members.column[order[p]])]);
    };
    // The members the set lets be non-zero: from `kept`, `width` of them.
    const std::size_t width = m.sos.type[static_cast<std::size_t>(k)] == 1 ? 1 : 2;
    std::size_t kept = 0;
    double largest = -1;
    for (std::size_t p = 0; p + width <= order.size(); ++p) {
      const double sum = width == 1 ? size(p) : size(p) + size(p + 1);
      if (sum > largest) {
        largest = sum;
        kept = p;
      }
    }
    for (std::size_t p = 0; p < order.size(); ++p) {
      if (p >= kept && p < kept + width) continue;
      const std::size_t j = static_cast<std::size_t>(m.sos.members.column[order[p]]);
      if (x[j] == 0 || std::fabs(x[j]) > kCheckTolerance) continue;
      objective -= m.objective[j] * x[j];
      x[j] = 0;
      cleaned = true;
    }
  }
  if (!cleaned || !find_violation(m, x).empty()) return;
  s.column_value = std::move(x);
  s.objective = objective;
}

}  // namespace mipshell
