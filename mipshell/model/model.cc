/*
 * Builds and measures the optimisation model and finds faults in it; a fault comes back as text,
 * and an empty string means none was found. shape_fault goes first: the other checks and the
 * evaluators index arrays by name count, row starts and column indices without testing them. After
 * it, number_fault looks for impossible numbers and empty_range for columns or rows that admit
 * nothing. add_column and add_row grow the parallel arrays together with the name lists, whose
 * sizes serve as the column and row counts. The remaining functions classify a model or evaluate
 * its rows, objectives and general constraints at a point x.
 */
#include "mipshell/model/model.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace mipshell {

namespace {

// Tells whether `rows` are in compressed form, each of `count` rows, with
// columns below `columns`.
bool well_formed(const SparseRows& rows, int count, int columns) {
  // The length is compared first because front() and back() need a non-empty start; for 0 rows it
  // must still hold the single entry 0.
  if (rows.start.size() != static_cast<std::size_t>(count) + 1 || rows.start.front() != 0 ||
      rows.start.back() != rows.column.size() || rows.column.size() != rows.value.size()) {
    return false;
  }
  // Starts that never fall, with the last equal to the number of entries, keep each row's range
  // inside column and value. Equal neighbours are an empty row and pass.
  for (std::size_t i = 1; i < rows.start.size(); ++i) {
    if (rows.start[i] < rows.start[i - 1]) return false;
  }
  for (const int column : rows.column) {
    if (column < 0 || column >= columns) return false;
  }
  return true;
}

// The enums are stored unsigned, so a stray value can lie only beyond the last enumerator. `last`
// must therefore be the highest one allowed, and reordering an enum changes what passes.
template <typename Enum>
bool above(Enum value, Enum last) {
  return static_cast<int>(value) > static_cast<int>(last);
}

// The first kind, sense, section or indicator value of `m` that does not
// exist, in words; "".
std::string unknown_word(const Model& m) {
  if (above(m.sense, ObjectiveSense::maximize)) return "the objective's sense does not exist";
  for (std::size_t j = 0; j < m.column_kind.size(); ++j) {
    if (above(m.column_kind[j], ColumnKind::semi_integer)) {
      return "column '" + std::string(m.column_names[static_cast<int>(j)]) +
             "' is of a kind that does not exist";
    }
  }
  for (std::size_t i = 0; i < m.row_sense.size(); ++i) {
    if (above(m.row_sense[i], RowSense::free) || above(m.row_section[i], RowSection::user_cuts)) {
      return "row '" + std::string(m.row_names[static_cast<int>(i)]) +
             "' has a sense or section that does not exist";
    }
  }
  for (std::size_t k = 0; k < m.indicators.sense.size(); ++k) {
    // Ranged and free come after equal in RowSense, so this one comparison refuses them along with
    // values outside the enum.
    if (above(m.indicators.sense[k], RowSense::equal) || m.indicators.value[k] > 1) {
      return "indicator '" + std::string(m.indicators.names[static_cast<int>(k)]) +
             "' has a sense or value that an indicator cannot have";
    }
  }
  return "";
}

std::string quoted(std::string_view name) {
  std::string text = "'";
  text.append(name).append("'");
  return text;
}

// What is wrong with the bounds `lower` and `upper` of `owner`; "".
std::string bound_fault(double lower, double upper, const std::string& owner) {
  // NaN is tested first because each comparison with it is false, so the infinity tests below
  // would let it through.
  if (std::isnan(lower)) return "the lower bound of " + owner + " is not a number";
  if (std::isnan(upper)) return "the upper bound of " + owner + " is not a number";
  if (lower == kInfinity) return "the lower bound of " + owner + " is +infinity";
  if (upper == -kInfinity) return "the upper bound of " + owner + " is -infinity";
  return "";
}

// What is wrong with the coefficients of row `i` of `rows`, which belongs to
// `owner`; "".
std::string coefficient_fault(const Model& m, const SparseRows& rows, int i,
                              const std::string& owner) {
  // Stops at the first bad entry. The column index is used to look up a name unchecked, so the
  // rows must have passed well_formed.
  for (std::size_t e = rows.begin(i); e < rows.end(i); ++e) {
    if (!std::isfinite(rows.value[e])) {
      return "the coefficient of " + quoted(m.column_names[rows.column[e]]) + " in " + owner +
             " is not finite";
    }
  }
  return "";
}

// What is wrong with the quadratic parts of `m`; "".
std::string quadratic_fault(const Model& m) {
  const QuadraticTerms& objective = m.objective_quadratic;
  if (std::string wrong = quadratic_terms_fault(objective, 0, objective.size(), m.column_count());
      !wrong.empty()) {
    return "the quadratic objective is malformed: " + wrong;
  }
  const QuadraticRows& q = m.quadratic_rows;
  // As in well_formed, the size comparison has to come before front() and back(). Here the start
  // array is matched to the list of rows that have quadratic terms, not to all rows of the model.
  if (q.start.size() != q.row.size() + 1 || q.start.front() != 0 ||
      q.start.back() != q.terms.size()) {
    return "the quadratic rows are not in compressed form";
  }
  for (int k = 0; k < q.size(); ++k) {
    const int row = q.row[static_cast<std::size_t>(k)];
    // Row indices must strictly increase, so a row listed twice is refused too: 2, 5, 5 fails at
    // the third. Each row thus has at most one range of quadratic terms.
    if (row < 0 || row >= m.row_count() ||
        (k > 0 && q.row[static_cast<std::size_t>(k) - 1] >= row) || q.begin(k) > q.end(k)) {
      return "the quadratic rows name rows outside the model or out of order";
    }
    if (std::string wrong = quadratic_terms_fault(q.terms, q.begin(k), q.end(k), m.column_count());
        !wrong.empty()) {
      return "the quadratic terms of row " + quoted(m.row_names[row]) + " are malformed: " + wrong;
    }
  }
  return "";
}

}  // namespace

std::string number_fault(const Model& m) {
  for (int j = 0; j < m.column_count(); ++j) {
    const auto k = static_cast<std::size_t>(j);
    const std::string owner = "column " + quoted(m.column_names[j]);
    if (!std::isfinite(m.objective[k])) {
      return "the objective coefficient of " + owner + " is not finite";
    }
    if (std::string wrong = bound_fault(m.column_lower[k], m.column_upper[k], owner);
        !wrong.empty()) {
      return wrong;
    }
  }
  if (!std::isfinite(m.objective_constant)) return "the objective's constant is not finite";
  for (int i = 0; i < m.row_count(); ++i) {
    const auto k = static_cast<std::size_t>(i);
    const std::string owner = "row " + quoted(m.row_names[i]);
    // Here coefficient_fault serves as a test and its text is dropped: the row is passed over
    // without a report, its bounds unread. Indicator rows below do report the same fault.
    if (!coefficient_fault(m, m.rows, i, owner).empty()) continue;
    if (std::string wrong = bound_fault(m.row_lower[k], m.row_upper[k], owner); !wrong.empty()) {
      return wrong;
    }
  }
  for (int k = 0; k < m.indicator_count(); ++k) {
    const std::string owner = "indicator " + quoted(m.indicators.names[k]);
    if (std::string wrong = coefficient_fault(m, m.indicators.rows, k, owner); !wrong.empty()) {
      return wrong;
    }
    if (!std::isfinite(m.indicators.rhs[static_cast<std::size_t>(k)])) {
      return "the right-hand side of " + owner + " is not finite";
    }
  }
  return "";
}

// Columns are searched before rows, and the first hit is returned. Bounds that are NaN compare
// false and are not reported here; number_fault is the check that names them.
std::string empty_range(const Model& m) {
  for (std::size_t j = 0; j < m.column_lower.size(); ++j) {
    const ColumnKind kind = m.column_kind[j];
    if (kind == ColumnKind::semi_continuous || kind == ColumnKind::semi_integer) continue;
    const auto [lower, upper] = effective_bounds(m, static_cast<int>(j));
    if (!(lower > upper)) continue;
    const std::string name = quoted(m.column_names[static_cast<int>(j)]);
    // The stored bounds tell the two causes apart. An integer column with [0.2, 0.8] is rounded to
    // [1, 0], which is empty although 0.2 <= 0.8, so it gets the second message; [3, 2] gets the
    // first.
    return m.column_lower[j] > m.column_upper[j]
               ? "column " + name + " has a lower bound above its upper"
               : "integer column " + name + " holds no integer between its bounds";
  }
  // Row bounds are compared exactly, without the 1e-9 allowance that integer columns get from
  // effective_bounds.
  for (std::size_t i = 0; i < m.row_lower.size(); ++i) {
    if (m.row_lower[i] > m.row_upper[i]) {
      return "row " + quoted(m.row_names[static_cast<int>(i)]) +
             " has a lower bound above its upper";
    }
  }
  return "";
}

// Reads the set's range of members directly, so shape_fault calls it only after the members have
// passed well_formed. Weights may be negative, zero or repeated; they need only be finite.
std::string sos_set_fault(const Model& m, int k) {
  const std::string set = "SOS set '" + std::string(m.sos.names[k]) + "'";
  const std::uint8_t type = m.sos.type[static_cast<std::size_t>(k)];
  if (type != 1 && type != 2) return set + " is of type " + std::to_string(type) + ", not 1 or 2";
  for (std::size_t e = m.sos.members.begin(k); e < m.sos.members.end(k); ++e) {
    if (!std::isfinite(m.sos.members.value[e])) return set + " has a weight that is not finite";
  }
  return "";
}

std::string shape_fault(const Model& m) {
  const auto columns = static_cast<std::size_t>(m.column_count());
  const auto rows = static_cast<std::size_t>(m.row_count());
  const auto indicators = static_cast<std::size_t>(m.indicator_count());
  // Lengths come before everything else because the later checks use a position in one array as an
  // index into another, or into the names. Adding a per-column or per-row array to Model means
  // adding it here and in add_column or add_row.
  if (m.objective.size() != columns || m.column_lower.size() != columns ||
      m.column_upper.size() != columns || m.column_kind.size() != columns ||
      m.row_sense.size() != rows || m.row_lower.size() != rows || m.row_upper.size() != rows ||
      m.row_unnamed.size() != rows || m.row_section.size() != rows ||
      m.sos.type.size() != static_cast<std::size_t>(m.sos_count()) ||
      m.indicators.column.size() != indicators || m.indicators.value.size() != indicators ||
      m.indicators.sense.size() != indicators || m.indicators.rhs.size() != indicators) {
    return "the model's arrays have lengths that do not fit its names";
  }
  if (std::string wrong = unknown_word(m); !wrong.empty()) return wrong;
  // The controlling column of an indicator is held apart from its row's entries, so well_formed on
  // the indicator rows does not cover it.
  for (const int column : m.indicators.column) {
    if (column < 0 || column >= m.column_count()) return "an indicator names a column outside";
  }
  if (!well_formed(m.rows, m.row_count(), m.column_count())) {
    return "the rows are not in compressed form within the columns";
  }
  if (!well_formed(m.sos.members, m.sos_count(), m.column_count())) {
    return "the SOS members are not in compressed form within the columns";
  }
  for (int k = 0; k < m.sos_count(); ++k) {
    if (std::string wrong = sos_set_fault(m, k); !wrong.empty()) return wrong;
  }
  if (!well_formed(m.indicators.rows, m.indicator_count(), m.column_count())) {
    return "the indicator rows are not in compressed form within the columns";
  }
  return quadratic_fault(m);
}

// Only the end offset is stored; the beginning is the previous name's end. An empty name repeats
// that offset and still takes an index.
int NameList::add(std::string_view name) {
  text_.append(name);
  ends_.push_back(text_.size());
  return static_cast<int>(ends_.size()) - 1;
}

// With names x, yy, z the ends are 1, 3, 4. Replacing name 1 by abc cuts 2 characters at offset 1,
// puts in 3, and shifts the ends from index 1 on by +1, giving 1, 4, 5. The index must exist.
// Views taken earlier from the list may no longer hold.
void NameList::replace(int i, std::string_view name) {
  const std::size_t index = static_cast<std::size_t>(i);
  const std::size_t begin = index == 0 ? 0 : ends_[index - 1];
  const std::size_t old_length = ends_[index] - begin;
  text_.replace(begin, old_length, name);
  // Computed signed, since a shorter name gives a negative shift.
  const std::ptrdiff_t shift =
      static_cast<std::ptrdiff_t>(name.size()) - static_cast<std::ptrdiff_t>(old_length);
  for (std::size_t k = index; k < ends_.size(); ++k) {
    ends_[k] = static_cast<std::size_t>(static_cast<std::ptrdiff_t>(ends_[k]) + shift);
  }
}

void NameList::reserve(std::size_t names, std::size_t characters) {
  ends_.reserve(names);
  text_.reserve(characters);
}

void NameList::clear() {
  text_.clear();
  ends_.clear();
}

void SparseRows::end_row_dropping_zeros() {
  // start.back() is where the row being built begins, so rows already closed are not touched.
  std::size_t kept = start.back();
  // Compacts in place: `kept` never passes k, so no entry is overwritten before it has been read.
  // Values 3, 0, 5 become 3, 5, and a row of zeros closes as an empty row.
  for (std::size_t k = kept; k < column.size(); ++k) {
    if (value[k] == 0) continue;
    column[kept] = column[k];
    value[kept] = value[k];
    ++kept;
  }
  column.resize(kept);
  value.resize(kept);
  end_row();
}

void SparseRows::clear() {
  // The leading 0 has to stay: size() is the length of start minus one, and the next row begins at
  // start.back().
  start.assign(1, 0);
  column.clear();
  value.clear();
}

void SosSets::clear() {
  names.clear();
  type.clear();
  members.clear();
}

void Indicators::clear() {
  names.clear();
  column.clear();
  value.clear();
  rows.clear();
  sense.clear();
  rhs.clear();
}

bool is_integer_kind(ColumnKind kind) {
  return kind == ColumnKind::integer || kind == ColumnKind::binary ||
         kind == ColumnKind::semi_integer;
}

int integer_column_count(const Model& m) {
  return static_cast<int>(std::count_if(m.column_kind.begin(), m.column_kind.end(),
                                        [](ColumnKind kind) { return is_integer_kind(kind); }));
}

// Wider than integer_column_count() > 0, since a semi-continuous column, a set, an indicator or a
// general constraint is enough. Quadratic terms and further objectives do not count.
bool is_mip(const Model& m) {
  const bool special_column =
      std::any_of(m.column_kind.begin(), m.column_kind.end(),
                  [](ColumnKind kind) { return kind != ColumnKind::continuous; });
  return special_column || m.sos_count() > 0 || m.indicator_count() > 0 ||
         !m.general_constraints.empty();
}

// Pushes to each per-column array and to the names in one go, so that their lengths stay equal as
// shape_fault demands. Neither the bounds nor a repeated name is checked.
int add_column(Model& m, std::string_view name, double lower, double upper, ColumnKind kind) {
  m.column_lower.push_back(lower);
  m.column_upper.push_back(upper);
  m.column_kind.push_back(kind);
  m.objective.push_back(0);
  return m.column_names.add(name);
}

int add_row(Model& m, std::string_view name, const std::vector<int>& columns,
            const std::vector<double>& coefficients, RowSense sense, double lower, double upper,
            RowSection section, bool unnamed) {
  // Stops at the shorter of the two lists. Entries are stored as given, so zeros and repeated
  // columns stay, and repeated ones add up in row_activity. No other row may be under construction
  // in m.rows, or its entries would join this one.
  for (std::size_t k = 0; k < columns.size() && k < coefficients.size(); ++k) {
    m.rows.add_entry(columns[k], coefficients[k]);
  }
  m.rows.end_row();
  // Overwrites the bounds that the sense does not give, so callers may pass anything for them: an
  // equal row with lower 4 and upper 9 is stored as [4, 4]. A ranged row keeps both as passed.
  switch (sense) {
    case RowSense::less_equal:
      lower = -kInfinity;
      break;
    case RowSense::greater_equal:
      upper = kInfinity;
      break;
    case RowSense::equal:
      upper = lower;
      break;
    case RowSense::ranged:
      break;
    case RowSense::free:
      lower = -kInfinity;
      upper = kInfinity;
      break;
  }
  m.row_sense.push_back(sense);
  m.row_lower.push_back(lower);
  m.row_upper.push_back(upper);
  m.row_unnamed.push_back(unnamed);
  m.row_section.push_back(section);
  return m.row_names.add(name);
}

std::pair<double, double> effective_bounds(const Model& m, int column) {
  const std::size_t j = static_cast<std::size_t>(column);
  double lower = m.column_lower[j], upper = m.column_upper[j];
  if (is_integer_kind(m.column_kind[j])) {
    // The allowance keeps rounding noise from costing an integer: a lower bound of 2.0000000001
    // becomes 2, where a plain ceil would give 3. Infinite bounds stay infinite. A binary column
    // is rounded like the others, not clamped to [0, 1].
    lower = std::ceil(lower - 1e-9);
    upper = std::floor(upper + 1e-9);
  }
  return {lower, upper};
}

// Looks at columns, then sets, then indicators, so a model with several such parts is described by
// the earliest in that order.
std::string first_special_part(const Model& m) {
  for (int j = 0; j < m.column_count(); ++j) {
    const ColumnKind kind = m.column_kind[static_cast<std::size_t>(j)];
    if (kind == ColumnKind::semi_continuous || kind == ColumnKind::semi_integer) {
      return "semi-continuous or semi-integer column ('" + std::string(m.column_names[j]) + "')";
    }
  }
  if (m.sos_count() > 0) return "SOS ('" + std::string(m.sos.names[0]) + "')";
  if (m.indicator_count() > 0) {
    return "indicator constraint ('" + std::string(m.indicators.names[0]) + "')";
  }
  return "";
}

bool has_quadratic_terms(const Model& m) {
  return !m.objective_quadratic.empty() || !m.quadratic_rows.empty();
}

std::string first_quadratic_part(const Model& m) {
  if (!m.objective_quadratic.empty()) return "a quadratic objective";
  if (m.quadratic_rows.empty()) return "";
  // quadratic_fault requires the row indices to increase, so the front one is the lowest row with
  // quadratic terms.
  return "quadratic terms in row " + quoted(m.row_names[m.quadratic_rows.row.front()]);
}

// x is indexed without a length check and must cover the columns the row uses, unlike in
// objective_value.
double row_activity(const Model& m, int row, const std::vector<double>& x) {
  double sum = 0;
  for (std::size_t k = m.rows.begin(row); k < m.rows.end(row); ++k) {
    sum += m.rows.value[k] * x[static_cast<std::size_t>(m.rows.column[k])];
  }
  if (const QuadraticRows& q = m.quadratic_rows; !q.empty()) {
    // A negative part means the row has no quadratic terms and its activity is the linear sum
    // alone.
    if (const int part = q.part_of(row); part >= 0) {
      sum += quadratic_value(q.terms, q.begin(part), q.end(part), x);
    }
  }
  return sum;
}

// A negative result means the bound is violated: at activity 5, a >= row with bound 3 has slack 2
// and a <= row with bound 3 has slack -2. For a ranged row this says nothing about its lower
// bound, and the 0 of an equality does not show that it holds.
double row_slack(const Model& m, int row, double activity) {
  const std::size_t i = static_cast<std::size_t>(row);
  switch (m.row_sense[i]) {
    case RowSense::greater_equal:
      return activity - m.row_lower[i];
    case RowSense::less_equal:
    case RowSense::ranged:
      return m.row_upper[i] - activity;
    case RowSense::equal:
    case RowSense::free:
      break;
  }
  return 0.0;
}

double objective_value(const Model& m, const std::vector<double>& x) {
  double sum = m.objective_constant;
  for (std::size_t j = 0; j < m.objective.size() && j < x.size(); ++j) sum += m.objective[j] * x[j];
  // Columns past the end of a short x count as 0 in the linear sum, but the quadratic terms are
  // then left out altogether, because quadratic_value is handed x as it is.
  if (!m.objective_quadratic.empty() && x.size() >= m.objective.size()) {
    sum += quadratic_value(m.objective_quadratic, 0, m.objective_quadratic.size(), x);
  }
  return sum;
}

const char* general_kind_word(GeneralKind kind) {
  switch (kind) {
    case GeneralKind::max:
      return "MAX";
    case GeneralKind::min:
      return "MIN";
    case GeneralKind::abs:
      return "ABS";
    case GeneralKind::all:
      return "AND";
    case GeneralKind::any:
      return "OR";
    case GeneralKind::norm1:
    case GeneralKind::norm_inf:
      return "NORM";
    case GeneralKind::pwl:
      return "PWL";
  }
  // Reached only by a value outside the enum; the switch has no default.
  return "";
}

namespace {

// The piecewise-linear function through (`px`, `py`) at `t`: on the
// segment that holds it (the first of them where a jump's two points share
// t), beyond the ends along the first or last segment, flat beyond a
// single point.
double piecewise(const std::vector<double>& px, const std::vector<double>& py, double t) {
  const std::size_t n = px.size();
  if (n == 0) return 0;
  if (n == 1) return py[0];
  std::size_t k = 0;  // the segment k, k + 1
  // From the last point on, the last segment is used. Otherwise the loop stops at the first
  // segment whose right end is not below t, which also serves points left of the first; k + 2 < n
  // keeps k + 1 a valid index.
  if (t >= px[n - 1]) {
    k = n - 2;
  } else {
    while (k + 2 < n && t > px[k + 1]) ++k;
  }
  const double dx = px[k + 1] - px[k];
  // A zero width would divide by zero below. It is met only where the first or last two points
  // share x, and the value then stays flat outside: with (0, 0), (1, 2), (1, 5), t = 1 gives 2 and
  // t = 3 gives 5.
  if (dx == 0) return t <= px[k] ? py[k] : py[k + 1];
  // The fraction is not limited to [0, 1], which is what extends the end segments beyond their
  // points.
  return py[k] + (py[k + 1] - py[k]) * (t - px[k]) / dx;
}

}  // namespace

double general_value(const GeneralConstraint& g, const std::vector<double>& x) {
  // A column beyond the end of x counts as 0.
  const auto at = [&](int j) {
    const std::size_t c = static_cast<std::size_t>(j);
    return c < x.size() ? x[c] : 0.0;
  };
  double value = 0;
  switch (g.kind) {
    case GeneralKind::max:
    case GeneralKind::min: {
      const bool max = g.kind == GeneralKind::max;
      // Tells whether `value` already holds a candidate. Without a constant the first column
      // replaces the initial value instead of competing with it; otherwise the MAX of -2 and -5
      // would come out as the default constant 0.
      bool any = g.has_constant;
      value = g.constant;
      for (const int j : g.columns) {
        value = !any ? at(j) : max ? std::max(value, at(j)) : std::min(value, at(j));
        any = true;
      }
      return value;
    }
    case GeneralKind::abs:
      return g.columns.empty() ? 0 : std::fabs(at(g.columns[0]));
    case GeneralKind::all:
      // Starts at 1 and stays 0 once an argument is below 0.5, so an AND of no columns is 1. The
      // OR below starts from 0 and gives 0 for none.
      value = 1;
      for (const int j : g.columns) value = at(j) >= 0.5 ? value : 0;
      return value;
    case GeneralKind::any:
      for (const int j : g.columns) value = at(j) >= 0.5 ? 1 : value;
      return value;
    case GeneralKind::norm1:
      for (const int j : g.columns) value += std::fabs(at(j));
      return value;
    case GeneralKind::norm_inf:
      for (const int j : g.columns) value = std::max(value, std::fabs(at(j)));
      return value;
    case GeneralKind::pwl:
      return g.columns.empty() ? 0 : piecewise(g.point_x, g.point_y, at(g.columns[0]));
  }
  return value;
}

// MAX, MIN, ABS and the norms are judged by the bounds passed in, so tightened ones can make a
// constraint pass that the model's own would not. AND and OR look at the model's own kinds and
// bounds.
std::string general_fault(const Model& m, const GeneralConstraint& g,
                          const std::vector<double>& lower_bounds,
                          const std::vector<double>& upper_bounds) {
  const auto bounds = [&](int j) {
    const std::size_t c = static_cast<std::size_t>(j);
    return std::make_pair(lower_bounds[c], upper_bounds[c]);
  };
  const auto named = [&](int j) { return "column '" + std::string(m.column_names[j]) + "'"; };
  switch (g.kind) {
    case GeneralKind::max:
    case GeneralKind::min:
      // With a single argument and no constant the result simply equals that column, so no bounds
      // are needed. A constant counts as a second argument.
      if (g.columns.size() == 1 && !g.has_constant) return "";
      for (const int j : g.columns) {
        const auto [lower, upper] = bounds(j);
        if (!std::isfinite(lower)) return "needs a finite lower bound on " + named(j);
        if (!std::isfinite(upper)) return "needs a finite upper bound on " + named(j);
      }
      return "";
    case GeneralKind::abs:
    case GeneralKind::norm1:
    case GeneralKind::norm_inf:
      for (const int j : g.columns) {
        const auto [lower, upper] = bounds(j);
        // The infinity norm of several is a MAX of their absolute values,
        // which needs both bounds of each.
        const bool both = g.kind == GeneralKind::norm_inf && g.columns.size() > 1;
        // An argument that cannot change sign has an absolute value that is just itself or its
        // negation, so it needs no bounds: [0, +infinity] passes, while [-3, +infinity] lacks an
        // upper bound.
        if (!both && (lower >= 0 || upper <= 0)) continue;
        if (!std::isfinite(lower)) return "needs a finite lower bound on " + named(j);
        if (!std::isfinite(upper)) return "needs a finite upper bound on " + named(j);
      }
      return "";
    case GeneralKind::all:
    case GeneralKind::any: {
      std::vector<int> binaries = g.columns;
      // The result goes first, so it is the one named when both it and an argument are not binary.
      binaries.insert(binaries.begin(), g.result);
      for (const int j : binaries) {
        const std::size_t c = static_cast<std::size_t>(j);
        const ColumnKind kind = m.column_kind[c];
        // An integer column within [0, 1] is accepted as binary, and a column of binary kind still
        // has to have bounds in that range.
        const bool binary = (kind == ColumnKind::binary || kind == ColumnKind::integer) &&
                            m.column_lower[c] >= 0 && m.column_upper[c] <= 1;
        if (!binary) return "holds " + named(j) + ", which is not binary";
      }
      return "";
    }
    case GeneralKind::pwl:
      return "";
  }
  return "";
}

// Objectives after the first are purely linear and sparse, so this sums their listed terms and
// leaves out those whose column lies beyond x. k must be below objective_count(), as it is not
// checked.
double objective_value(const Model& m, int k, const std::vector<double>& x) {
  if (k == 0) return objective_value(m, x);
  const Objective& o = m.more_objectives[static_cast<std::size_t>(k) - 1];
  double sum = o.constant;
  for (std::size_t e = 0; e < o.column.size(); ++e) {
    const std::size_t j = static_cast<std::size_t>(o.column[e]);
    if (j < x.size()) sum += o.value[e] * x[j];
  }
  return sum;
}

}  // namespace mipshell
