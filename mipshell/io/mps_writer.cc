#include "mipshell/io/mps_writer.h"

#include <cmath>
#include <cstddef>
#include <stdexcept>
#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

#include "mipshell/io/number_format.h"
#include "mipshell/io/written_names.h"

namespace mipshell {

namespace {

bool is_blank(char c) {
  return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\f' || c == '\v';
}

bool mps_name_ok(std::string_view name) {
  if (name.empty() || name[0] == '$') return false;
  for (const char c : name) {
    if (is_blank(c)) return false;
  }
  return true;
}

// A name that MARKER lines use in the place of a row's.
bool is_marker(std::string_view name) { return name == "MARKER" || name == "'MARKER'"; }

// A name of the format made from `name`, which it cannot hold: blanks
// replaced by '_', a '_' put before a first '$'.
std::string mps_repair(std::string_view name) {
  std::string repaired;
  for (const char c : name) repaired += is_blank(c) ? '_' : c;
  if (!repaired.empty() && repaired[0] == '$') repaired.insert(0, "_");
  return repaired;
}

// The names as the file gives them: the model's own where the format holds
// them, else lists that replace those it does not.
struct MpsNames {
  std::string objective;
  const NameList* columns;
  const NameList* rows;
  const NameList* sos;
  NameList own_columns, own_rows, own_sos;
};

// Whether the format cannot hold name `i` of `names`: `distinct` also
// refuses a name that an earlier entry of the list has (noted in `seen`),
// `rows` the names of MARKER lines.
bool must_change(const NameList& names, int i, bool distinct, bool rows,
                 std::unordered_set<std::string_view>& seen) {
  const std::string_view name = names[i];
  if (!mps_name_ok(name) || (rows && is_marker(name))) return true;
  return distinct && !seen.insert(name).second;
}

bool all_ok(const NameList& names, bool distinct, bool rows) {
  std::unordered_set<std::string_view> seen;
  if (distinct) seen.reserve(static_cast<std::size_t>(names.size()));
  for (int i = 0; i < names.size(); ++i) {
    if (must_change(names, i, distinct, rows, seen)) return false;
  }
  return true;
}

// `names` as written: the list itself when the format holds all of them,
// else `own`, filled by replace_names.
const NameList* written_list(const NameList& names, bool distinct, bool rows, const char* kind,
                             const char* made_up, NewNames& picker, NameList& own,
                             std::vector<NameChange>& changes) {
  if (all_ok(names, distinct, rows)) return &names;
  std::unordered_set<std::string_view> seen;
  const auto changes_name = [&](int i) { return must_change(names, i, distinct, rows, seen); };
  replace_names(names, changes_name, mps_repair, kind, made_up, picker, own, changes);
  return &own;
}

// The unnamed objective's name: the first of obj, obj_1, ... that no row
// has.
std::string made_up_objective(const NameList& row_names) {
  std::unordered_set<std::string_view> rows;
  rows.reserve(static_cast<std::size_t>(row_names.size()));
  for (int i = 0; i < row_names.size(); ++i) rows.insert(row_names[i]);
  std::string name = "obj";
  for (int k = 1; rows.count(name) != 0; ++k) name = "obj_" + std::to_string(k);
  return name;
}

bool has_name(const NameList& names, std::string_view name) {
  for (int i = 0; i < names.size(); ++i) {
    if (names[i] == name) return true;
  }
  return false;
}

// Every name the file gives, new ones where the format cannot hold the
// model's or cannot tell two apart (the later one changes). A new name
// differs from every other name of the model, of any kind.
void choose_names(const Model& m, MpsNames& n, std::vector<NameChange>& changes) {
  n.columns = &m.column_names;
  n.rows = &m.row_names;
  n.sos = &m.sos.names;
  const bool objective_ok = m.objective_name.empty() || (mps_name_ok(m.objective_name) &&
                                                         !has_name(m.row_names, m.objective_name));
  if (objective_ok && all_ok(m.row_names, true, true) && all_ok(m.column_names, true, false) &&
      all_ok(m.sos.names, false, false)) {
    n.objective = m.objective_name.empty() ? made_up_objective(m.row_names) : m.objective_name;
    return;
  }
  NewNames picker;
  picker.take(m.objective_name);
  picker.take(m.column_names);
  picker.take(m.row_names);
  picker.take(m.sos.names);
  n.rows = written_list(m.row_names, true, true, "row", "r", picker, n.own_rows, changes);
  n.columns =
      written_list(m.column_names, true, false, "column", "x", picker, n.own_columns, changes);
  n.sos = written_list(m.sos.names, false, false, "SOS set", "s", picker, n.own_sos, changes);
  if (m.objective_name.empty()) {
    n.objective = made_up_objective(*n.rows);
  } else if (mps_name_ok(m.objective_name) && !has_name(*n.rows, m.objective_name)) {
    n.objective = m.objective_name;
  } else {
    n.objective = picker.pick(mps_repair(m.objective_name));
    changes.push_back({"objective", m.objective_name, n.objective});
  }
}

void check_model(const Model& m) {
  // QUADOBJ holds twice the coefficient of each square.
  const QuadraticTerms& objective = m.objective_quadratic;
  for (std::size_t k = 0; k < objective.size(); ++k) {
    if (objective.first[k] != objective.second[k] || std::isfinite(2 * objective.value[k])) {
      continue;
    }
    throw std::runtime_error("the MPS format cannot hold the quadratic term of '" +
                             std::string(m.column_names[objective.first[k]]) +
                             "' squared in the objective, whose coefficient doubled is beyond "
                             "the range of a double");
  }
  if (!m.general_constraints.empty()) {
    throw std::runtime_error("the MPS format cannot hold the general constraint '" +
                             m.general_constraints.front().name + "'; write the model as LP");
  }
  if (!m.more_objectives.empty()) {
    throw std::runtime_error("the MPS format cannot hold the objective '" +
                             m.more_objectives.front().name +
                             "', one of several; write the model as LP");
  }
  if (m.indicator_count() > 0) {
    throw std::runtime_error("the MPS format cannot hold the indicator constraint '" +
                             std::string(m.indicators.names[0]) + "'");
  }
  for (int i = 0; i < m.row_count(); ++i) {
    const std::size_t r = static_cast<std::size_t>(i);
    const std::string name(m.row_names[i]);
    if (m.row_section[r] == RowSection::lazy_constraints) {
      throw std::runtime_error("the MPS format cannot hold the lazy constraint '" + name + "'");
    }
    if (m.row_section[r] == RowSection::user_cuts) {
      throw std::runtime_error("the MPS format cannot hold the user cut '" + name + "'");
    }
    if (m.row_sense[r] == RowSense::ranged && !(m.row_lower[r] < m.row_upper[r])) {
      throw std::runtime_error("the MPS format cannot hold the empty range of the row '" + name +
                               "'");
    }
  }
}

// A ranged row as the reader takes it back exactly: 'G' with right-hand
// side lower and range R where lower + R is upper, else 'L' with upper and R
// where upper - R is lower (R found among the doubles next to upper - lower).
struct RangeForm {
  char type;
  double rhs, range;
};

RangeForm range_form(double lower, double upper) {
  const double width = upper - lower;
  double r = width;
  for (int step = 0; step < 8; ++step, r = std::nextafter(r, kInfinity)) {
    if (lower + r == upper) return {'G', lower, r};
  }
  r = width;
  for (int step = 0; step < 8; ++step, r = std::nextafter(r, 0.0)) {
    if (lower + r == upper) return {'G', lower, r};
  }
  r = width;
  for (int step = 0; step < 8; ++step, r = std::nextafter(r, kInfinity)) {
    if (upper - r == lower) return {'L', upper, r};
  }
  r = width;
  for (int step = 0; step < 8; ++step, r = std::nextafter(r, 0.0)) {
    if (upper - r == lower) return {'L', upper, r};
  }
  return {'G', lower, width};
}

class MpsText {
 public:
  explicit MpsText(BufferedFile& out) : out_(out), s_(out.buffer()) {}
  std::string& s() { return s_; }
  void end_line() {
    s_ += '\n';
    out_.flush_if_full();
  }
  // "    <a>  <b>  <number>"
  void entry(std::string_view a, std::string_view b, double value) {
    s_.append("    ").append(a).append("  ").append(b).append("  ");
    append_number(s_, value);
    end_line();
  }
  void bound(const char* type, std::string_view column) {
    s_.append(" ").append(type).append(" BND  ").append(column);
    end_line();
  }
  void bound(const char* type, std::string_view column, double value) {
    s_.append(" ").append(type).append(" BND  ").append(column).append("  ");
    if (value == kInfinity) {
      s_ += "1e30";
    } else {
      append_number(s_, value);
    }
    end_line();
  }

 private:
  BufferedFile& out_;
  std::string& s_;
};

// NAME, and OBJSENSE for a maximisation: the reader's default is to minimise.
void write_head(MpsText& text, const Model& m) {
  std::string& s = text.s();
  s += "NAME";
  text.end_line();
  if (m.sense == ObjectiveSense::maximize) {
    s += "OBJSENSE\n    MAX";
    text.end_line();
  }
}

// ROWS: the objective's, then each row's type and name. Returns each row's
// type with its right-hand side and range, for RHS and RANGES.
std::vector<RangeForm> write_rows(MpsText& text, const Model& m, const MpsNames& n) {
  std::string& s = text.s();
  const std::size_t rows = static_cast<std::size_t>(m.row_count());
  s += "ROWS\n N  ";
  s += n.objective;
  text.end_line();
  std::vector<RangeForm> forms(rows);
  for (std::size_t r = 0; r < rows; ++r) {
    RangeForm& form = forms[r];
    form = {'E', m.row_lower[r], 0};
    switch (m.row_sense[r]) {
      case RowSense::less_equal:
        form = {'L', m.row_upper[r], 0};
        break;
      case RowSense::greater_equal:
        form = {'G', m.row_lower[r], 0};
        break;
      case RowSense::equal:
        break;
      case RowSense::ranged:
        form = range_form(m.row_lower[r], m.row_upper[r]);
        break;
      case RowSense::free:
        form = {'L', kInfinity, 0};
        break;
    }
    s += ' ';
    s += form.type;
    s.append("  ").append((*n.rows)[static_cast<int>(r)]);
    text.end_line();
  }
  return forms;
}

// COLUMNS: the matrix by columns, the integer ones between markers; a column
// without entries gets its objective coefficient even where it is 0.
void write_columns(MpsText& text, const Model& m, const MpsNames& n) {
  std::string& s = text.s();
  const std::size_t columns = static_cast<std::size_t>(m.column_count());
  std::vector<std::size_t> start(columns + 1, 0);
  for (const int j : m.rows.column) ++start[static_cast<std::size_t>(j) + 1];
  for (std::size_t j = 0; j < columns; ++j) start[j + 1] += start[j];
  std::vector<int> entry_row(m.rows.entries());
  std::vector<double> entry_value(m.rows.entries());
  {
    std::vector<std::size_t> next(start.begin(), start.end() - 1);
    for (int i = 0; i < m.row_count(); ++i) {
      for (std::size_t k = m.rows.begin(i); k < m.rows.end(i); ++k) {
        const std::size_t p = next[static_cast<std::size_t>(m.rows.column[k])]++;
        entry_row[p] = i;
        entry_value[p] = m.rows.value[k];
      }
    }
  }
  s += "COLUMNS";
  text.end_line();
  bool marked = false;
  int markers = 0;
  for (std::size_t j = 0; j < columns; ++j) {
    const ColumnKind kind = m.column_kind[j];
    const bool integral = kind == ColumnKind::integer || kind == ColumnKind::semi_integer;
    if (integral != marked) {
      s.append("    M").append(std::to_string(++markers));
      s += integral ? "  'MARKER'  'INTORG'" : "  'MARKER'  'INTEND'";
      text.end_line();
      marked = integral;
    }
    const std::string_view name = (*n.columns)[static_cast<int>(j)];
    if (m.objective[j] != 0 || start[j] == start[j + 1]) {
      text.entry(name, n.objective, m.objective[j]);
    }
    for (std::size_t k = start[j]; k < start[j + 1]; ++k) {
      text.entry(name, (*n.rows)[entry_row[k]], entry_value[k]);
    }
  }
  if (marked) {
    s.append("    M").append(std::to_string(++markers)).append("  'MARKER'  'INTEND'");
    text.end_line();
  }
}

// RHS: the objective's (minus its constant) and each row's that is not 0.
void write_rhs(MpsText& text, const Model& m, const MpsNames& n,
               const std::vector<RangeForm>& forms) {
  std::string& s = text.s();
  s += "RHS";
  text.end_line();
  if (m.objective_constant != 0) text.entry("RHS", n.objective, -m.objective_constant);
  for (std::size_t r = 0; r < forms.size(); ++r) {
    if (forms[r].rhs == 0) continue;
    s.append("    RHS  ").append((*n.rows)[static_cast<int>(r)]).append("  ");
    if (forms[r].rhs == kInfinity) {
      s += "1e30";
    } else {
      append_number(s, forms[r].rhs);
    }
    text.end_line();
  }
}

// RANGES, where a row is ranged.
void write_ranges(MpsText& text, const Model& m, const MpsNames& n,
                  const std::vector<RangeForm>& forms) {
  bool open = false;
  for (std::size_t r = 0; r < forms.size(); ++r) {
    if (m.row_sense[r] != RowSense::ranged) continue;
    if (!open) {
      text.s() += "RANGES";
      text.end_line();
      open = true;
    }
    text.entry("RNG", (*n.rows)[static_cast<int>(r)], forms[r].range);
  }
}

// BOUNDS: each column's bounds where the reader's default for its kind does
// not give them.
void write_bounds(MpsText& text, const Model& m, const MpsNames& n) {
  text.s() += "BOUNDS";
  text.end_line();
  for (std::size_t j = 0; j < static_cast<std::size_t>(m.column_count()); ++j) {
    const std::string_view name = (*n.columns)[static_cast<int>(j)];
    const double lower = m.column_lower[j], upper = m.column_upper[j];
    switch (m.column_kind[j]) {
      case ColumnKind::binary:
        text.bound("BV", name);
        if (lower != 0) text.bound("LO", name, lower);
        if (upper != 1) text.bound("UP", name, upper);
        continue;
      case ColumnKind::semi_continuous:
      case ColumnKind::semi_integer:
        text.bound("SC", name, upper);
        if (lower == -kInfinity) {
          text.bound("MI", name);
        } else if (lower != 0) {
          text.bound("LO", name, lower);
        }
        continue;
      case ColumnKind::continuous:
      case ColumnKind::integer:
        break;
    }
    if (lower == -kInfinity && upper == kInfinity) {
      text.bound("FR", name);
    } else if (lower == -kInfinity) {
      text.bound("MI", name);
      text.bound("UP", name, upper);
    } else if (lower == upper) {
      text.bound("FX", name, lower);
    } else {
      // A negative upper bound alone would remove the lower bound.
      if (lower != 0 || upper < 0) text.bound("LO", name, lower);
      if (upper != kInfinity) text.bound("UP", name, upper);
      // Some readers take an integer column between markers without bounds
      // for a binary one: the missing upper bound is said outright.
      if (upper == kInfinity && m.column_kind[j] == ColumnKind::integer) text.bound("PL", name);
    }
  }
}

// SOS, where the model has sets: each set's head, then its members and
// their weights.
void write_sos(MpsText& text, const Model& m, const MpsNames& n) {
  if (m.sos_count() == 0) return;
  std::string& s = text.s();
  s += "SOS";
  text.end_line();
  for (int k = 0; k < m.sos_count(); ++k) {
    s += m.sos.type[static_cast<std::size_t>(k)] == 2 ? " S2 SOS  " : " S1 SOS  ";
    s.append((*n.sos)[k]);
    text.end_line();
    for (std::size_t e = m.sos.members.begin(k); e < m.sos.members.end(k); ++e) {
      s.append("    ").append((*n.columns)[m.sos.members.column[e]]).append("  ");
      append_number(s, m.sos.members.value[e]);
      text.end_line();
    }
  }
}

// QUADOBJ, where the objective has quadratic terms: one triangle of the Q of
// x'Qx / 2, so each square term with twice its coefficient; and a QCMATRIX
// section for each row with quadratic terms: all of the Q of its x'Qx, so
// each product of two columns as two halves.
void write_quadratic(MpsText& text, const Model& m, const MpsNames& n) {
  const NameList& columns = *n.columns;
  const QuadraticTerms& objective = m.objective_quadratic;
  if (!objective.empty()) {
    text.s() += "QUADOBJ";
    text.end_line();
  }
  for (std::size_t k = 0; k < objective.size(); ++k) {
    const int i = objective.first[k], j = objective.second[k];
    text.entry(columns[i], columns[j], i == j ? 2 * objective.value[k] : objective.value[k]);
  }
  const QuadraticRows& q = m.quadratic_rows;
  for (int part = 0; part < q.size(); ++part) {
    text.s().append("QCMATRIX  ").append((*n.rows)[q.row[static_cast<std::size_t>(part)]]);
    text.end_line();
    for (std::size_t k = q.begin(part); k < q.end(part); ++k) {
      const int i = q.terms.first[k], j = q.terms.second[k];
      const double value = q.terms.value[k];
      if (i == j) {
        text.entry(columns[i], columns[j], value);
      } else {
        text.entry(columns[i], columns[j], value / 2);
        text.entry(columns[j], columns[i], value / 2);
      }
    }
  }
}

}  // namespace

void write_mps(BufferedFile& out, const Model& m, std::vector<std::string>* warnings) {
  check_model(m);
  MpsNames n;
  std::vector<NameChange> changes;
  choose_names(m, n, changes);
  if (!changes.empty() && warnings != nullptr) {
    warnings->push_back(renaming_warning("that the MPS format cannot hold or tell apart", changes));
  }
  MpsText text(out);
  write_head(text, m);
  const std::vector<RangeForm> forms = write_rows(text, m, n);
  write_columns(text, m, n);
  write_rhs(text, m, n, forms);
  write_ranges(text, m, n, forms);
  write_bounds(text, m, n);
  write_sos(text, m, n);
  write_quadratic(text, m, n);
  text.s() += "ENDATA";
  text.end_line();
  out.flush();
}

}  // namespace mipshell
