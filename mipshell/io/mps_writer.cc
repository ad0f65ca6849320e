#include "mipshell/io/mps_writer.h"

#include <cmath>
#include <cstddef>
#include <stdexcept>
#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

#include "mipshell/io/number_format.h"

namespace mipshell {

namespace {

bool mps_name_ok(std::string_view name) {
  if (name.empty() || name[0] == '$') return false;
  for (const char c : name) {
    if (c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\f' || c == '\v') return false;
  }
  return true;
}

void check_name(std::string_view what, std::string_view name) {
  if (mps_name_ok(name)) return;
  throw std::runtime_error("the MPS format cannot hold the name of " + std::string(what) + " '" +
                           std::string(name) +
                           "': its names are not empty, hold no blanks and do not start with '$'");
}

// Refuses two entries of one name in `names`.
void check_unique(const NameList& names, std::string_view what) {
  std::unordered_set<std::string_view> seen;
  seen.reserve(static_cast<std::size_t>(names.size()));
  for (int i = 0; i < names.size(); ++i) {
    if (!seen.insert(names[i]).second) {
      throw std::runtime_error("the MPS format cannot tell apart the two " + std::string(what) +
                               " named '" + std::string(names[i]) + "'");
    }
  }
}

// The objective's name: its own, or the first of obj, obj_1, ... that no row
// has.
std::string objective_name(const Model& m) {
  std::unordered_set<std::string_view> rows;
  rows.reserve(static_cast<std::size_t>(m.row_count()));
  for (int i = 0; i < m.row_count(); ++i) rows.insert(m.row_names[i]);
  if (!m.objective_name.empty()) {
    if (rows.count(m.objective_name) != 0) {
      throw std::runtime_error("the MPS format cannot tell the objective from the row named '" +
                               m.objective_name + "'");
    }
    return m.objective_name;
  }
  std::string name = "obj";
  for (int k = 1; rows.count(name) != 0; ++k) name = "obj_" + std::to_string(k);
  return name;
}

void check_model(const Model& m) {
  if (m.indicator_count() > 0) {
    throw std::runtime_error("the MPS format cannot hold the indicator constraint '" +
                             std::string(m.indicator_names[0]) + "'");
  }
  if (!m.objective_name.empty()) check_name("the objective", m.objective_name);
  for (int j = 0; j < m.column_count(); ++j) check_name("the column", m.column_names[j]);
  for (int i = 0; i < m.row_count(); ++i) {
    const std::size_t r = static_cast<std::size_t>(i);
    const std::string name(m.row_names[i]);
    check_name("the row", name);
    if (name == "MARKER" || name == "'MARKER'") {
      throw std::runtime_error("the MPS format cannot hold a row named '" + name +
                               "', which marks integer columns there");
    }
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
  for (int k = 0; k < m.sos_count(); ++k) check_name("the SOS set", m.sos_names[k]);
  check_unique(m.row_names, "rows");
  check_unique(m.column_names, "columns");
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

}  // namespace

void write_mps(BufferedFile& out, const Model& m) {
  check_model(m);
  const std::string objective = objective_name(m);
  MpsText text(out);
  std::string& s = text.s();
  const std::size_t rows = static_cast<std::size_t>(m.row_count());
  const std::size_t columns = static_cast<std::size_t>(m.column_count());

  s += "NAME";
  text.end_line();
  if (m.sense == ObjectiveSense::maximize) {
    s += "OBJSENSE\n    MAX";
    text.end_line();
  }
  s += "ROWS\n N  ";
  s += objective;
  text.end_line();
  std::vector<RangeForm> forms(rows);
  for (std::size_t r = 0; r < rows; ++r) {
    char type = 'E';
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
    type = form.type;
    s += ' ';
    s += type;
    s.append("  ").append(m.row_names[static_cast<int>(r)]);
    text.end_line();
  }

  // The matrix by columns.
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
    const std::string_view name = m.column_names[static_cast<int>(j)];
    if (m.objective[j] != 0 || start[j] == start[j + 1]) {
      text.entry(name, objective, m.objective[j]);
    }
    for (std::size_t k = start[j]; k < start[j + 1]; ++k) {
      text.entry(name, m.row_names[entry_row[k]], entry_value[k]);
    }
  }
  if (marked) {
    s.append("    M").append(std::to_string(++markers)).append("  'MARKER'  'INTEND'");
    text.end_line();
  }
  std::vector<int>().swap(entry_row);
  std::vector<double>().swap(entry_value);

  s += "RHS";
  text.end_line();
  if (m.objective_constant != 0) text.entry("RHS", objective, -m.objective_constant);
  for (std::size_t r = 0; r < rows; ++r) {
    if (forms[r].rhs == 0) continue;
    s.append("    RHS  ").append(m.row_names[static_cast<int>(r)]).append("  ");
    if (forms[r].rhs == kInfinity) {
      s += "1e30";
    } else {
      append_number(s, forms[r].rhs);
    }
    text.end_line();
  }
  bool ranges = false;
  for (std::size_t r = 0; r < rows; ++r) {
    if (m.row_sense[r] != RowSense::ranged) continue;
    if (!ranges) {
      s += "RANGES";
      text.end_line();
      ranges = true;
    }
    text.entry("RNG", m.row_names[static_cast<int>(r)], forms[r].range);
  }

  s += "BOUNDS";
  text.end_line();
  for (std::size_t j = 0; j < columns; ++j) {
    const std::string_view name = m.column_names[static_cast<int>(j)];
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

  if (m.sos_count() > 0) {
    s += "SOS";
    text.end_line();
    for (int k = 0; k < m.sos_count(); ++k) {
      s += m.sos_type[static_cast<std::size_t>(k)] == 2 ? " S2 SOS  " : " S1 SOS  ";
      s.append(m.sos_names[k]);
      text.end_line();
      for (std::size_t e = m.sos_members.begin(k); e < m.sos_members.end(k); ++e) {
        s.append("    ").append(m.column_names[m.sos_members.column[e]]).append("  ");
        append_number(s, m.sos_members.value[e]);
        text.end_line();
      }
    }
  }
  s += "ENDATA";
  text.end_line();
  out.flush();
}

}  // namespace mipshell
