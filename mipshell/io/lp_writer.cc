#include "mipshell/io/lp_writer.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <limits>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "mipshell/io/ascii_case.h"
#include "mipshell/io/number_format.h"
#include "mipshell/io/written_names.h"

namespace mipshell {

namespace {

constexpr std::size_t kMaxName = 255;
constexpr std::size_t kWrapAt = 90;  // a line goes on after this many characters

bool is_letter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }

bool is_name_start(char c) {
  return is_letter(c) ||
         std::string_view("!\"#$%&()/,;?@_`'{}|~").find(c) != std::string_view::npos;
}

bool is_name_char(char c) {
  return is_name_start(c) || (c >= '0' && c <= '9') || c == '.' || c == '[' || c == ']';
}

bool lp_name_ok(std::string_view name) {
  if (name.empty() || name.size() > kMaxName || !is_name_start(name[0])) return false;
  return std::all_of(name.begin(), name.end(), is_name_char);
}

// A name of the format made from `name`, which it cannot hold: each
// character outside its names replaced by '_', a '_' put before a first
// character that cannot start a name, cut short after 255 characters.
std::string lp_repair(std::string_view name) {
  std::string repaired;
  for (const char c : name) repaired += is_name_char(c) ? c : '_';
  if (repaired.empty() || !is_name_start(repaired[0])) repaired.insert(0, "_");
  if (repaired.size() > kMaxName) repaired.resize(kMaxName);
  return repaired;
}

// The names as the file gives them: the model's own where the format holds
// them, else lists that replace those it does not.
struct LpNames {
  std::string_view objective;
  const NameList* columns;
  const NameList* rows;
  const NameList* sos;
  const NameList* indicators;
  std::string own_objective;
  NameList own_columns, own_rows, own_sos, own_indicators;
};

bool all_ok(const NameList& names, const std::vector<bool>* unnamed) {
  for (int i = 0; i < names.size(); ++i) {
    if (unnamed != nullptr && (*unnamed)[static_cast<std::size_t>(i)]) continue;
    if (!lp_name_ok(names[i])) return false;
  }
  return true;
}

// `names` as written: the list itself when the format holds all of them
// (those `unnamed` marks are not written), else `own`, filled by
// replace_names.
const NameList* written_list(const NameList& names, const std::vector<bool>* unnamed,
                             const char* kind, const char* made_up, NewNames& picker, NameList& own,
                             std::vector<NameChange>& changes) {
  if (all_ok(names, unnamed)) return &names;
  const auto must_change = [&](int i) {
    return (unnamed == nullptr || !(*unnamed)[static_cast<std::size_t>(i)]) &&
           !lp_name_ok(names[i]);
  };
  replace_names(names, must_change, lp_repair, kind, made_up, picker, own, changes);
  return &own;
}

// Every name the file gives, new ones where the format cannot hold the
// model's. A new name differs from every other name of the model, of any
// kind: the names that the reader makes up for rows the file leaves
// unnamed step around names of every kind, and so come back as they were.
void choose_names(const Model& m, LpNames& n, std::vector<NameChange>& changes) {
  n.objective = m.objective_name;
  n.columns = &m.column_names;
  n.rows = &m.row_names;
  n.sos = &m.sos.names;
  n.indicators = &m.indicators.names;
  const bool objective_ok = m.objective_name.empty() || lp_name_ok(m.objective_name);
  if (objective_ok && all_ok(m.column_names, nullptr) && all_ok(m.row_names, &m.row_unnamed) &&
      all_ok(m.sos.names, nullptr) && all_ok(m.indicators.names, nullptr)) {
    return;
  }
  NewNames picker(kMaxName);
  picker.take(m.objective_name);
  picker.take(m.column_names);
  picker.take(m.row_names);
  picker.take(m.sos.names);
  picker.take(m.indicators.names);
  if (!objective_ok) {
    n.own_objective = picker.pick(lp_repair(m.objective_name));
    n.objective = n.own_objective;
    changes.push_back({"objective", m.objective_name, n.own_objective});
  }
  n.columns = written_list(m.column_names, nullptr, "column", "x", picker, n.own_columns, changes);
  n.rows = written_list(m.row_names, &m.row_unnamed, "row", "r", picker, n.own_rows, changes);
  n.sos = written_list(m.sos.names, nullptr, "SOS set", "s", picker, n.own_sos, changes);
  n.indicators = written_list(m.indicators.names, nullptr, "indicator constraint", "i", picker,
                              n.own_indicators, changes);
}

// Names the reader could take for a keyword, or for infinity, where a line
// or a row starts.
bool is_risky(std::string_view name) {
  if (name.size() > 8) return false;
  const std::string word = ascii_lower_case(name);
  static const char* const kWords[] = {
      "minimize", "minimise", "minimum",  "min",  "maximize", "maximise", "maximum",
      "max",      "st",       "s.t.",     "st.",  "subject",  "such",     "bounds",
      "bound",    "general",  "generals", "gen",  "integer",  "integers", "int",
      "binary",   "binaries", "bin",      "semi", "semis",    "sos",      "lazy",
      "user",     "end",      "free",     "inf",  "infinity"};
  for (const char* w : kWords) {
    if (word == w) return true;
  }
  return false;
}

void append_bound(std::string& out, double value) {
  if (value == kInfinity) {
    out += "+inf";
  } else if (value == -kInfinity) {
    out += "-inf";
  } else {
    append_number(out, value);
  }
}

// Writes lines into `out`'s buffer, wrapping long expressions before a term.
class LpText {
 public:
  explicit LpText(BufferedFile& out) : out_(out), text_(out.buffer()) {}

  void line(std::string_view text) {
    text_.append(text);
    text_ += '\n';
    out_.flush_if_full();
    line_begin_ = text_.size();
  }
  void start() { line_begin_ = text_.size(); }
  std::string& text() { return text_; }
  void end_line() {
    text_ += '\n';
    out_.flush_if_full();
    line_begin_ = text_.size();
  }
  // Appends " + 2 x" (or, `first`, "2 x"); `explicit_one` writes a coefficient
  // of 1 as a number.
  void term(double coefficient, std::string_view name, bool first, bool explicit_one) {
    if (text_.size() - line_begin_ > kWrapAt) {
      text_ += "\n";
      out_.flush_if_full();
      line_begin_ = text_.size();
    }
    const double magnitude = std::fabs(coefficient);
    if (first) {
      if (std::signbit(coefficient) && coefficient != 0) text_ += "- ";
    } else {
      text_ += std::signbit(coefficient) && coefficient != 0 ? " - " : " + ";
    }
    if (magnitude != 1 || explicit_one) {
      append_number(text_, magnitude);
      text_ += ' ';
    }
    text_.append(name);
  }
  // Appends the quadratic terms [begin, end) of `terms` in brackets, " + [ 2
  // x ^ 2 - 3 x * y ]", each coefficient times `factor` (2 in the objective,
  // whose brackets then end in " / 2"); `first` leaves out the " + ".
  void quadratic(const QuadraticTerms& terms, std::size_t begin, std::size_t end,
                 const NameList& columns, double factor, bool first) {
    text_ += first ? "[ " : " + [ ";
    for (std::size_t k = begin; k < end; ++k) {
      if (text_.size() - line_begin_ > kWrapAt) {
        text_ += "\n";
        out_.flush_if_full();
        line_begin_ = text_.size();
      }
      const double coefficient = factor * terms.value[k];
      if (k > begin) text_ += std::signbit(coefficient) ? " - " : " + ";
      if (k == begin && std::signbit(coefficient)) text_ += "- ";
      const double magnitude = std::fabs(coefficient);
      if (magnitude != 1) {
        append_number(text_, magnitude);
        text_ += ' ';
      }
      text_.append(columns[terms.first[k]]);
      if (terms.first[k] == terms.second[k]) {
        text_ += " ^ 2";
      } else {
        text_.append(" * ").append(columns[terms.second[k]]);
      }
    }
    text_ += factor == 2 ? " ] / 2" : " ]";
  }

 private:
  BufferedFile& out_;
  std::string& text_;
  std::size_t line_begin_ = 0;
};

// The columns that the objective names: 0 to the result - 1. The rows and
// indicators name the others first in the order of the model, where those
// that they name at all come before those that they do not.
int objective_columns(const Model& m) {
  const std::size_t columns = static_cast<std::size_t>(m.column_count());
  constexpr std::size_t kNone = std::numeric_limits<std::size_t>::max();
  std::vector<std::size_t> first(columns, kNone);
  std::size_t position = 0;
  auto mention = [&](int j) {
    std::size_t& f = first[static_cast<std::size_t>(j)];
    if (f == kNone) f = position++;
  };
  auto mention_entries = [&](const SparseRows& rows, int i, bool quadratic) {
    if (rows.begin(i) == rows.end(i) && columns > 0 && !quadratic) mention(0);  // written "0 x"
    for (std::size_t k = rows.begin(i); k < rows.end(i); ++k) mention(rows.column[k]);
  };
  const QuadraticRows& q = m.quadratic_rows;
  for (int i = 0, part = 0; i < m.row_count(); ++i) {
    const bool quadratic = part < q.size() && q.row[static_cast<std::size_t>(part)] == i;
    mention_entries(m.rows, i, quadratic);
    if (!quadratic) continue;
    for (std::size_t k = q.begin(part); k < q.end(part); ++k) {
      mention(q.terms.first[k]);
      mention(q.terms.second[k]);
    }
    ++part;
  }
  for (int k = 0; k < m.indicator_count(); ++k) {
    mention(m.indicators.column[static_cast<std::size_t>(k)]);
    mention_entries(m.indicators.rows, k, false);
  }
  std::size_t mentioned_end = 0;
  for (std::size_t j = 0; j < columns; ++j) {
    if (first[j] != kNone) mentioned_end = j + 1;
  }
  std::size_t k0 = mentioned_end;
  if (k0 > 0) {
    --k0;
    while (k0 > 0 && first[k0 - 1] != kNone && first[k0 - 1] < first[k0]) --k0;
  }
  // The objective's quadratic terms come after its linear ones, which name
  // every column they hold, so that they name none first.
  std::size_t last_nonzero = 0;
  for (std::size_t j = 0; j < columns; ++j) {
    if (m.objective[j] != 0) last_nonzero = j + 1;
  }
  for (const int j : m.objective_quadratic.second) {
    last_nonzero = std::max(last_nonzero, static_cast<std::size_t>(j) + 1);
  }
  return static_cast<int>(std::max(k0, last_nonzero));
}

void write_entries(LpText& text, const Model& m, const NameList& columns, const SparseRows& rows,
                   int i, bool at_start, const std::string& what, int quadratic_part = -1) {
  const QuadraticRows& q = m.quadratic_rows;
  if (quadratic_part >= 0) {
    for (std::size_t k = rows.begin(i); k < rows.end(i); ++k) {
      const std::string_view name = columns[rows.column[k]];
      const bool first = k == rows.begin(i);
      text.term(rows.value[k], name, first, first && at_start && is_risky(name));
    }
    text.quadratic(q.terms, q.begin(quadratic_part), q.end(quadratic_part), columns, 1,
                   rows.begin(i) == rows.end(i));
    return;
  }
  if (rows.begin(i) == rows.end(i)) {
    if (m.column_count() == 0) {
      throw std::runtime_error(what +
                               " has no entries and the model no columns: the LP format cannot "
                               "state it");
    }
    text.term(0, columns[0], true, true);
    return;
  }
  for (std::size_t k = rows.begin(i); k < rows.end(i); ++k) {
    const std::string_view name = columns[rows.column[k]];
    const bool first = k == rows.begin(i);
    text.term(rows.value[k], name, first, first && at_start && is_risky(name));
  }
}

void write_bound_line(LpText& text, std::string_view name, double lower, double upper,
                      bool always) {
  if (!always && lower == 0 && upper == kInfinity) return;
  std::string& out = text.text();
  out += ' ';
  if (is_risky(name)) {
    append_bound(out, lower);
    out.append(" <= ").append(name).append(" <= ");
    append_bound(out, upper);
  } else if (lower == -kInfinity && upper == kInfinity) {
    out.append(name).append(" free");
  } else if (lower == upper) {
    out.append(name).append(" = ");
    append_number(out, lower);
  } else if (lower == 0) {
    out.append(name).append(" <= ");
    append_bound(out, upper);
  } else if (upper == kInfinity) {
    out.append(name).append(" >= ");
    append_bound(out, lower);
  } else {
    append_bound(out, lower);
    out.append(" <= ").append(name).append(" <= ");
    append_bound(out, upper);
  }
  text.end_line();
}

// A declaration section: names that must not start a line go on the
// keyword's line, the others ten to a line.
template <typename Pick>
void write_declarations(LpText& text, const Model& m, const NameList& columns, const char* keyword,
                        Pick pick) {
  std::vector<int> risky, plain;
  for (int j = 0; j < m.column_count(); ++j) {
    if (!pick(m.column_kind[static_cast<std::size_t>(j)])) continue;
    (is_risky(columns[j]) ? risky : plain).push_back(j);
  }
  if (risky.empty() && plain.empty()) return;
  std::string& out = text.text();
  out += keyword;
  for (const int j : risky) out.append(" ").append(columns[j]);
  text.end_line();
  for (std::size_t k = 0; k < plain.size(); ++k) {
    out.append(" ").append(columns[plain[k]]);
    if (k % 10 == 9 || k + 1 == plain.size()) text.end_line();
  }
}

void check_model(const Model& m) {
  // The objective's brackets hold twice each coefficient, before "/ 2".
  const QuadraticTerms& objective = m.objective_quadratic;
  for (std::size_t k = 0; k < objective.size(); ++k) {
    if (std::isfinite(2 * objective.value[k])) continue;
    throw std::runtime_error("the LP format cannot hold the quadratic term of '" +
                             std::string(m.column_names[objective.first[k]]) + "' and '" +
                             std::string(m.column_names[objective.second[k]]) +
                             "' in the objective, whose coefficient doubled is beyond the range "
                             "of a double");
  }
  for (int k = 0; k < m.sos_count(); ++k) {
    for (std::size_t e = m.sos.members.begin(k); e < m.sos.members.end(k); ++e) {
      if (std::signbit(m.sos.members.value[e]) && m.sos.members.value[e] != 0) {
        throw std::runtime_error("the LP format cannot hold the negative weights of the SOS set '" +
                                 std::string(m.sos.names[k]) + "'");
      }
    }
  }
}

const char* section_keyword(RowSection section) {
  switch (section) {
    case RowSection::lazy_constraints:
      return "Lazy Constraints";
    case RowSection::user_cuts:
      return "User Cuts";
    case RowSection::constraints:
      break;
  }
  return "Subject To";
}

// The objective, naming columns 0 to the result - 1: at least the first,
// with a coefficient of 0 where it has no terms, since readers refuse an
// objective of nothing but a constant or of nothing at all. A model without
// columns gets its constant alone, 0 where it has none.
int write_objective(LpText& text, const Model& m, const LpNames& n) {
  std::string& s = text.text();
  const NameList& columns = *n.columns;
  text.line(m.sense == ObjectiveSense::maximize ? "Maximize" : "Minimize");
  const int named = std::max(objective_columns(m), std::min(m.column_count(), 1));
  s += ' ';
  const bool objective_named = !n.objective.empty();
  if (objective_named) s.append(n.objective).append(": ");
  bool first = true;
  for (int j = 0; j < named; ++j) {
    const std::string_view name = columns[j];
    text.term(m.objective[static_cast<std::size_t>(j)], name, first,
              first && !objective_named && is_risky(name));
    first = false;
  }
  if (!m.objective_quadratic.empty()) {
    text.quadratic(m.objective_quadratic, 0, m.objective_quadratic.size(), columns, 2, first);
    first = false;
  }
  if (m.objective_constant != 0) {
    const bool negative = std::signbit(m.objective_constant);
    s += first ? (negative ? "- " : "") : (negative ? " - " : " + ");
    append_number(s, std::fabs(m.objective_constant));
  } else if (first) {
    s += '0';
  }
  text.end_line();
  return named;
}

// " name: Priority=2 Weight=1 AbsTol=0 RelTol=0", the line that opens an
// objective of several.
void write_rank_line(LpText& text, std::string_view name, const ObjectiveRank& rank) {
  std::string& s = text.text();
  s.append(" ").append(name).append(": Priority=");
  s += std::to_string(rank.priority);
  s += " Weight=";
  append_number(s, rank.weight);
  s += " AbsTol=";
  append_number(s, rank.abstol);
  s += " RelTol=";
  append_number(s, rank.reltol);
  text.end_line();
}

// The objectives of a model that has several, under "Minimize
// multi-objectives", each with its rank line and its terms on the lines
// after it. The first names columns 0 to the result - 1, as
// write_objective's does, and every column that a later one holds, so that
// the columns are read back in their order; a later one writes its own
// terms only, and nothing where it has none.
int write_several_objectives(LpText& text, const Model& m, const LpNames& n) {
  std::string& s = text.text();
  const NameList& columns = *n.columns;
  text.line(m.sense == ObjectiveSense::maximize ? "Maximize multi-objectives"
                                                : "Minimize multi-objectives");
  int named = std::max(objective_columns(m), std::min(m.column_count(), 1));
  for (const Objective& o : m.more_objectives) {
    for (const int j : o.column) named = std::max(named, j + 1);
  }
  const auto constant = [&](double value, bool first) {
    if (value == 0) return;
    const bool negative = std::signbit(value);
    s += first ? (negative ? "- " : "") : (negative ? " - " : " + ");
    append_number(s, std::fabs(value));
  };
  write_rank_line(text, n.objective.empty() ? std::string_view("obj1") : n.objective,
                  m.objective_rank);
  s += "  ";
  for (int j = 0; j < named; ++j) {
    text.term(m.objective[static_cast<std::size_t>(j)], columns[j], j == 0,
              j == 0 && is_risky(columns[j]));
  }
  const bool quadratic = !m.objective_quadratic.empty();
  if (quadratic) {
    text.quadratic(m.objective_quadratic, 0, m.objective_quadratic.size(), columns, 2, named == 0);
  }
  constant(m.objective_constant, named == 0 && !quadratic);
  if (named == 0 && !quadratic && m.objective_constant == 0) s += '0';
  text.end_line();
  for (const Objective& o : m.more_objectives) {
    write_rank_line(text, lp_name_ok(o.name) ? o.name : lp_repair(o.name), o.rank);
    if (o.column.empty() && o.constant == 0) continue;
    s += "  ";
    for (std::size_t e = 0; e < o.column.size(); ++e) {
      const std::string_view name = columns[o.column[e]];
      text.term(o.value[e], name, e == 0, e == 0 && is_risky(name));
    }
    constant(o.constant, o.column.empty());
    text.end_line();
  }
  return named;
}

// Row `i`: its name, unless the file gave it none, its entries and bounds.
void write_row(LpText& text, const Model& m, const LpNames& n, int i) {
  std::string& s = text.text();
  const NameList& columns = *n.columns;
  const std::size_t r = static_cast<std::size_t>(i);
  s += ' ';
  const bool unnamed = m.row_unnamed[r];
  if (!unnamed) s.append((*n.rows)[i]).append(": ");
  const std::string what = "the row '" + std::string(m.row_names[i]) + "'";
  const int part = m.quadratic_rows.part_of(i);
  switch (m.row_sense[r]) {
    case RowSense::ranged:
      append_number(s, m.row_lower[r]);
      s += " <= ";
      write_entries(text, m, columns, m.rows, i, false, what, part);
      s += " <= ";
      append_number(s, m.row_upper[r]);
      break;
    case RowSense::less_equal:
      write_entries(text, m, columns, m.rows, i, unnamed, what, part);
      s += " <= ";
      append_number(s, m.row_upper[r]);
      break;
    case RowSense::greater_equal:
      write_entries(text, m, columns, m.rows, i, unnamed, what, part);
      s += " >= ";
      append_number(s, m.row_lower[r]);
      break;
    case RowSense::equal:
      write_entries(text, m, columns, m.rows, i, unnamed, what, part);
      s += " = ";
      append_number(s, m.row_lower[r]);
      break;
    case RowSense::free:
      write_entries(text, m, columns, m.rows, i, unnamed, what, part);
      s += " <= +inf";
      break;
  }
  text.end_line();
}

// The rows, each section's keyword where the section changes; a model
// without rows still gets "Subject To". Returns the section left open.
RowSection write_rows(LpText& text, const Model& m, const LpNames& n) {
  if (m.row_count() == 0) {
    text.line("Subject To");
    return RowSection::constraints;
  }
  RowSection section = m.row_section[0];
  text.line(section_keyword(section));
  for (int i = 0; i < m.row_count(); ++i) {
    const RowSection here = m.row_section[static_cast<std::size_t>(i)];
    if (here != section) {
      section = here;
      text.line(section_keyword(section));
    }
    write_row(text, m, n, i);
  }
  return section;
}

// The indicator constraints, which belong to "Subject To": opened again
// where the rows left another section open.
void write_indicators(LpText& text, const Model& m, const LpNames& n, RowSection open) {
  if (m.indicator_count() > 0 && open != RowSection::constraints) text.line("Subject To");
  std::string& s = text.text();
  const NameList& columns = *n.columns;
  for (int k = 0; k < m.indicator_count(); ++k) {
    const std::size_t r = static_cast<std::size_t>(k);
    s += ' ';
    s.append((*n.indicators)[k]).append(": ");
    s.append(columns[m.indicators.column[r]]).append(" = ");
    s += m.indicators.value[r] != 0 ? '1' : '0';
    s += " -> ";
    write_entries(text, m, columns, m.indicators.rows, k, false,
                  "the indicator constraint '" + std::string(m.indicators.names[k]) + "'");
    const RowSense sense = m.indicators.sense[r];
    s += sense == RowSense::less_equal ? " <= " : sense == RowSense::greater_equal ? " >= " : " = ";
    append_number(s, m.indicators.rhs[r]);
    text.end_line();
  }
}

// Per column: whether the objective (columns 0 to `named` - 1), a row or an
// indicator names it, where an empty row names column 0 ("0 x").
std::vector<bool> mentioned_columns(const Model& m, int named) {
  std::vector<bool> mentioned(static_cast<std::size_t>(m.column_count()), false);
  for (int j = 0; j < named; ++j) mentioned[static_cast<std::size_t>(j)] = true;
  for (const int j : m.rows.column) mentioned[static_cast<std::size_t>(j)] = true;
  for (const int j : m.quadratic_rows.terms.first) mentioned[static_cast<std::size_t>(j)] = true;
  for (const int j : m.quadratic_rows.terms.second) mentioned[static_cast<std::size_t>(j)] = true;
  for (const int j : m.indicators.rows.column) mentioned[static_cast<std::size_t>(j)] = true;
  for (const int j : m.indicators.column) mentioned[static_cast<std::size_t>(j)] = true;
  bool any_empty = false;
  for (int i = 0; i < m.row_count() && !any_empty; ++i) {
    any_empty = m.rows.begin(i) == m.rows.end(i) && m.quadratic_rows.part_of(i) < 0;
  }
  for (int k = 0; k < m.indicator_count() && !any_empty; ++k) {
    any_empty = m.indicators.rows.begin(k) == m.indicators.rows.end(k);
  }
  if (any_empty && m.column_count() > 0) mentioned[0] = true;
  return mentioned;
}

// Bounds: of every column but the binary ones, whose declaration comes later
// and sets [0, 1]; and a line for each column nothing named yet, the
// objective naming columns 0 to `named` - 1.
void write_bounds(LpText& text, const Model& m, const NameList& columns, int named) {
  const std::vector<bool> mentioned = mentioned_columns(m, named);
  bool open = false;
  for (int j = 0; j < m.column_count(); ++j) {
    const std::size_t c = static_cast<std::size_t>(j);
    const bool binary = m.column_kind[c] == ColumnKind::binary;
    const double lower = binary ? 0 : m.column_lower[c];
    const double upper = binary ? 1 : m.column_upper[c];
    const bool always = !mentioned[c];
    if (!always && (binary || (lower == 0 && upper == kInfinity))) continue;
    if (!open) text.line("Bounds");
    open = true;
    write_bound_line(text, columns[j], lower, upper, always);
  }
}

// The bounds other than [0, 1] of binary columns, in a Bounds section after
// the Binary one, whose declaration would set [0, 1] over them otherwise.
void write_binary_bounds(LpText& text, const Model& m, const NameList& columns) {
  bool open = false;
  for (int j = 0; j < m.column_count(); ++j) {
    const std::size_t c = static_cast<std::size_t>(j);
    if (m.column_kind[c] != ColumnKind::binary ||
        (m.column_lower[c] == 0 && m.column_upper[c] == 1)) {
      continue;
    }
    if (!open) text.line("Bounds");
    open = true;
    write_bound_line(text, columns[j], m.column_lower[c], m.column_upper[c], true);
  }
}

void write_sos(LpText& text, const Model& m, const LpNames& n) {
  if (m.sos_count() == 0) return;
  std::string& s = text.text();
  text.line("SOS");
  for (int k = 0; k < m.sos_count(); ++k) {
    s += ' ';
    s.append((*n.sos)[k]).append(": S");
    s += m.sos.type[static_cast<std::size_t>(k)] == 2 ? '2' : '1';
    s += "::";
    for (std::size_t e = m.sos.members.begin(k); e < m.sos.members.end(k); ++e) {
      s.append(" ").append((*n.columns)[m.sos.members.column[e]]).append(":");
      append_number(s, m.sos.members.value[e]);
    }
    text.end_line();
  }
}

// The general constraints, each on a line of its own: " g: r = MAX ( x ,
// y , 3 )", "NORM ( 1 ) ( x , y )", "PWL ( x ) : ( 0 , 0 ) ( 1 , 2 )". Their
// arguments are blank-separated, so that names holding ',' or brackets
// read back as they are.
void write_general_constraints(LpText& text, const Model& m, const LpNames& n) {
  if (m.general_constraints.empty()) return;
  std::string& s = text.text();
  const NameList& columns = *n.columns;
  text.line("General Constraints");
  for (const GeneralConstraint& g : m.general_constraints) {
    s.append(" ").append(lp_name_ok(g.name) ? g.name : lp_repair(g.name)).append(": ");
    s.append(columns[g.result]).append(" = ").append(general_kind_word(g.kind)).append(" ");
    if (g.kind == GeneralKind::norm1) s += "( 1 ) ";
    if (g.kind == GeneralKind::norm_inf) s += "( INF ) ";
    s += '(';
    bool first = true;
    for (const int j : g.columns) {
      s.append(first ? " " : " , ").append(columns[j]);
      first = false;
    }
    if (g.has_constant) {
      s += first ? " " : " , ";
      append_number(s, g.constant);
    }
    s += " )";
    if (g.kind == GeneralKind::pwl) {
      s += " :";
      for (std::size_t k = 0; k < g.point_x.size(); ++k) {
        s += " ( ";
        append_number(s, g.point_x[k]);
        s += " , ";
        append_number(s, g.point_y[k]);
        s += " )";
      }
    }
    text.end_line();
  }
}

}  // namespace

void write_lp(BufferedFile& out, const Model& m, std::vector<std::string>* warnings) {
  check_model(m);
  LpNames n;
  std::vector<NameChange> changes;
  choose_names(m, n, changes);
  if (!changes.empty() && warnings != nullptr) {
    warnings->push_back(renaming_warning("that the LP format cannot hold", changes));
  }
  const NameList& columns = *n.columns;
  LpText text(out);
  text.start();
  const int named = m.more_objectives.empty() ? write_objective(text, m, n)
                                              : write_several_objectives(text, m, n);
  write_indicators(text, m, n, write_rows(text, m, n));
  write_bounds(text, m, columns, named);
  write_declarations(text, m, columns, "General", [](ColumnKind k) {
    return k == ColumnKind::integer || k == ColumnKind::semi_integer;
  });
  write_declarations(text, m, columns, "Binary",
                     [](ColumnKind k) { return k == ColumnKind::binary; });
  write_declarations(text, m, columns, "Semi-continuous", [](ColumnKind k) {
    return k == ColumnKind::semi_continuous || k == ColumnKind::semi_integer;
  });
  write_binary_bounds(text, m, columns);
  write_sos(text, m, n);
  write_general_constraints(text, m, n);
  text.line("End");
  out.flush();
}

}  // namespace mipshell
