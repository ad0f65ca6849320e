#include "mipshell/io/mps_reader.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <iterator>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>

#include "mipshell/io/file_error.h"
#include "mipshell/io/input_file.h"
#include "mipshell/io/name_index.h"
#include "mipshell/io/number_format.h"
#include "mipshell/io/parse_model.h"

namespace mipshell {

namespace {

// Bounds, right-hand sides and ranges of this magnitude or more mean none,
// as in the LP reader.
constexpr double kInfiniteBound = 1e20;

constexpr std::size_t kBlockSize = std::size_t{1} << 20;

bool is_blank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\f' || c == '\v'; }

// The lines of the input, read from a descriptor in blocks or from text in
// memory; a line is at most one block long.
class MpsLines {
 public:
  MpsLines(std::string_view text, const std::string& file_name)
      : file_name_(file_name), data_(text.data()), size_(text.size()), at_end_(true) {}
  MpsLines(InputFile& file, const std::string& file_name)
      : file_name_(file_name), file_(&file), block_(new char[kBlockSize]) {
    data_ = block_.get();
  }

  // The next line without its line end, or false at the end of the input.
  bool next(std::string_view* line) {
    for (;;) {
      const char* begin = data_ + pos_;
      const void* found = std::memchr(begin, '\n', size_ - pos_);
      if (found != nullptr) {
        const char* end = static_cast<const char*>(found);
        pos_ = static_cast<std::size_t>(end - data_) + 1;
        ++line_;
        *line = std::string_view(begin, static_cast<std::size_t>(end - begin));
        return true;
      }
      if (at_end_) {
        if (pos_ == size_) return false;
        *line = std::string_view(begin, size_ - pos_);
        pos_ = size_;
        ++line_;
        return true;
      }
      refill();
    }
  }

  // The number of the line that next() gave last (0 before the first).
  std::int64_t line() const { return line_; }

 private:
  void refill() {
    if (pos_ > 0) {
      std::memmove(block_.get(), block_.get() + pos_, size_ - pos_);
      size_ -= pos_;
      pos_ = 0;
    }
    if (size_ == kBlockSize) {
      throw file_error("cannot read", file_name_,
                       "line " + std::to_string(line_ + 1) + ": the line is longer than " +
                           std::to_string(kBlockSize) + " bytes");
    }
    const std::size_t got = file_->read(block_.get() + size_, kBlockSize - size_);
    if (got > 0) {
      size_ += got;
    } else {
      at_end_ = true;
    }
  }

  const std::string& file_name_;
  InputFile* file_ = nullptr;
  // Left uninitialised: a small file touches only the pages it fills.
  std::unique_ptr<char[]> block_;
  const char* data_ = nullptr;
  std::size_t pos_ = 0;
  std::size_t size_ = 0;
  bool at_end_ = false;
  std::int64_t line_ = 0;
};

enum class Section : std::uint8_t {
  none,
  name,
  objsense,
  rows,
  columns,
  rhs,
  ranges,
  bounds,
  sos,
  quadobj,   // the objective's, one triangle of Q in c'x + x'Qx / 2
  qmatrix,   // the objective's, all of Q
  qsection,  // the objective's, as the files that use it give it: one triangle
  qcmatrix,  // a row's, all of Q in x'Qx
};

// What a name in the ROWS section stands for.
constexpr int kObjectiveRow = -1;
constexpr int kDroppedRow = -2;

// Column flags from markers and bounds.
enum : std::uint8_t {
  kMarked = 1,      // between INTORG and INTEND
  kLowerSet = 2,    // a bound gave its lower bound
  kBinary = 4,      // BV
  kIntegral = 8,    // LI, UI
  kSemi = 16,       // SC, SI
  kBoundGiven = 32  // any bound
};

std::string upper_case(std::string_view text) {
  std::string out(text);
  for (char& c : out) {
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  }
  return out;
}

// The bound types of the BOUNDS section, and whether each takes a value: SC
// and SI may go without one, which leaves the column no upper bound.
enum class BoundType : std::uint8_t { up, lo, fx, fr, mi, pl, bv, li, ui, sc, si };
enum class BoundValue : std::uint8_t { none, required, optional };

struct BoundTypeWord {
  std::string_view word;
  BoundType type;
  BoundValue value;
};

constexpr BoundTypeWord kBoundTypes[] = {
    {"UP", BoundType::up, BoundValue::required}, {"LO", BoundType::lo, BoundValue::required},
    {"FX", BoundType::fx, BoundValue::required}, {"FR", BoundType::fr, BoundValue::none},
    {"MI", BoundType::mi, BoundValue::none},     {"PL", BoundType::pl, BoundValue::none},
    {"BV", BoundType::bv, BoundValue::none},     {"LI", BoundType::li, BoundValue::required},
    {"UI", BoundType::ui, BoundValue::required}, {"SC", BoundType::sc, BoundValue::optional},
    {"SI", BoundType::si, BoundValue::optional},
};

// The bound type that `field` names, in any case; null for none.
const BoundTypeWord* bound_type_of(std::string_view field) {
  const std::string word = upper_case(field);
  for (const BoundTypeWord& t : kBoundTypes) {
    if (word == t.word) return &t;
  }
  return nullptr;
}

// The words of the bound types, as an error message lists them.
std::string bound_type_words() {
  std::string words;
  const std::size_t count = std::size(kBoundTypes);
  for (std::size_t k = 0; k < count; ++k) {
    if (k > 0) words += k + 1 == count ? " or " : ", ";
    words.append("'").append(kBoundTypes[k].word).append("'");
  }
  return words;
}

// The field as an error message shows it.
std::string shown(std::string_view field) {
  std::string text = "'";
  for (const char c : field.substr(0, 40)) {
    const unsigned char u = static_cast<unsigned char>(c);
    if (u < 0x20 || u >= 0x7f) {
      static const char kHex[] = "0123456789abcdef";
      text += "\\x";
      text += kHex[u >> 4];
      text += kHex[u & 15];
    } else {
      text += c;
    }
  }
  return text + (field.size() > 40 ? "...'" : "'");
}

class MpsParser {
 public:
  MpsParser(MpsLines& lines, const std::string& file_name, Model& model,
            std::vector<std::string>* warnings)
      : lines_(lines), file_name_(file_name), m_(model), warnings_(warnings) {}

  void parse();

 private:
  // --- errors and warnings
  [[noreturn]] void fail(std::size_t field, std::string_view reason) const {
    std::string text =
        "line " + std::to_string(lines_.line()) + ", field " + std::to_string(field + 1) + ": ";
    text.append(reason);
    throw file_error("cannot read", file_name_, text);
  }
  [[noreturn]] void unexpected(std::size_t field, std::string_view expected) const {
    std::string reason = field < fields_.size() ? "found " + shown(fields_[field]) + " where "
                                                : std::string("the line ends where ");
    reason.append(expected).append(" was expected");
    fail(field, reason);
  }
  void warn(std::int64_t line, std::string_view text) {
    if (warnings_ == nullptr) return;
    std::string warning = "line " + std::to_string(line) + ": ";
    warning.append(text);
    warnings_->push_back(std::move(warning));
  }
  void expect_fields(std::size_t most) const {
    if (fields_.size() > most) unexpected(most, "the end of the line");
  }

  // --- fields
  void split(std::string_view line);
  bool split_fixed(std::string_view line);
  double coefficient(std::size_t field) const;
  double bound_value(std::size_t field) const;
  int row_entry(std::size_t field) const;
  int column_of(std::size_t field);
  bool is_column(std::size_t field) const;
  bool is_row(std::size_t field) const;

  // --- sections
  bool header();
  void section_line();
  bool reread(std::string_view line, bool fixed);
  bool in_first_vector(std::size_t field);
  void end_columns_section();
  void objsense_line(std::size_t first);
  void rows_line();
  void columns_line();
  void rhs_line(bool ranges);
  void bounds_line();
  void set_bound(BoundType type, std::size_t c, double value, std::size_t value_field);
  void refuse_infinite_lower(std::size_t c, double value, std::size_t value_field) const;
  void refuse_infinite_upper(std::size_t c, double value, std::size_t value_field) const;
  void set_lower(std::size_t c, double value, std::size_t value_field);
  void set_upper(std::size_t c, double value, std::size_t value_field);
  void sos_line();
  void quadratic_head();
  void quadratic_line();
  void end_column();
  void finish();
  void rows_from_columns();
  void set_row_bounds();
  void set_column_kinds();
  void quadratic_rows_from_sections();
  void refuse_infinite_sums() const;
  void warn_of_columns_without_value();

  MpsLines& lines_;
  const std::string& file_name_;
  Model& m_;
  std::vector<std::string>* warnings_;
  std::vector<std::string_view> fields_;
  // Set once a line has been read by the fixed columns: later lines that fit
  // them are read so first.
  bool fixed_ = false;
  Section section_ = Section::none;
  unsigned seen_ = 0;  // the sections read, one bit each
  bool sense_wanted_ = false;

  // Every name of the ROWS section and what it stands for.
  NameList row_list_;
  NameIndex row_index_;
  std::vector<int> row_target_;
  // Per ROWS entry: the column of its last entry in COLUMNS, and whether
  // the section being read gave it a value already.
  std::vector<int> row_last_column_;
  std::vector<bool> row_given_;
  std::vector<char> row_type_;  // per model row: 'E', 'L' or 'G'
  std::vector<double> rhs_;     // per model row
  std::vector<double> range_;   // per model row; NaN where none
  bool objective_found_ = false;

  // The matrix by columns as the file gives it, turned into rows at the end.
  NameIndex column_index_;
  std::vector<std::size_t> column_start_{0};
  std::vector<int> entry_row_;
  std::vector<double> entry_value_;
  int current_column_ = -1;
  bool marked_ = false;
  std::int64_t marker_line_ = 0;  // of the INTORG that marked_ follows
  std::vector<std::uint8_t> flags_;
  std::vector<std::int64_t> bound_line_;

  // The vector of RHS, RANGES or BOUNDS that the section reads (empty until
  // a line names one), and the others it ignores, named once each.
  std::string vector_;
  std::vector<std::string> ignored_vectors_;

  bool sos_open_ = false;

  // The terms of the QCMATRIX sections, in the order the file gives them,
  // made into the model's quadratic rows at the end; the row that the
  // section being read belongs to (-1 for a dropped free row), and which
  // rows had a section already.
  std::vector<int> quadratic_row_;
  QuadraticTerms quadratic_terms_;
  int quadratic_target_ = -1;
  std::vector<bool> quadratic_row_given_;
};

void MpsParser::split(std::string_view line) {
  fields_.clear();
  std::size_t k = 0;
  while (k < line.size()) {
    while (k < line.size() && is_blank(line[k])) ++k;
    if (k == line.size()) break;
    // A field after the first that starts with '$' opens a comment.
    if (line[k] == '$' && !fields_.empty()) break;
    const std::size_t begin = k;
    while (k < line.size() && !is_blank(line[k])) ++k;
    fields_.push_back(line.substr(begin, k - begin));
  }
}

// The fields of a fixed-format line: the words within columns 2-3, 5-12,
// 15-22, 25-36, 40-47 and 50-61, so that names may hold blanks. False, with
// the fields as split() gives them, when something stands outside those
// columns or the line holds a tab. A comment is cut off where split() cuts
// it.
bool MpsParser::split_fixed(std::string_view line) {
  struct Span {
    std::size_t begin, end;  // counted from 0, end excluded
  };
  static constexpr Span kFields[] = {{1, 3}, {4, 12}, {14, 22}, {24, 36}, {39, 47}, {49, 61}};
  split(line);
  if (!fields_.empty()) {
    // The end of the last word before any comment.
    const std::string_view last = fields_.back();
    line = line.substr(0, static_cast<std::size_t>(last.data() + last.size() - line.data()));
  }
  while (!line.empty() && is_blank(line.back())) line.remove_suffix(1);
  if (line.size() > kFields[5].end || line.find('\t') != std::string_view::npos) return false;
  std::size_t k = 0;
  for (const Span& span : kFields) {
    for (; k < span.begin && k < line.size(); ++k) {
      if (!is_blank(line[k])) return false;
    }
    k = span.end;
  }
  fields_.clear();
  for (const Span& span : kFields) {
    if (span.begin >= line.size()) break;
    std::string_view field = line.substr(span.begin, span.end - span.begin);
    while (!field.empty() && is_blank(field.front())) field.remove_prefix(1);
    while (!field.empty() && is_blank(field.back())) field.remove_suffix(1);
    if (!field.empty()) fields_.push_back(field);
  }
  return true;
}

// A number that must be finite: a coefficient, a weight, the objective's
// right-hand side.
double MpsParser::coefficient(std::size_t field) const {
  if (field >= fields_.size()) unexpected(field, "a number");
  std::string_view text = fields_[field];
  if (text.size() > 1 && text[0] == '+' && text[1] != '-') text.remove_prefix(1);
  const char first = text.empty() ? 0 : text[0];
  const char second = text.size() > 1 ? text[1] : 0;
  const bool numeric = (first >= '0' && first <= '9') || first == '.' ||
                       (first == '-' && ((second >= '0' && second <= '9') || second == '.'));
  double value = 0;
  const char* end = text.data() + text.size();
  const auto result = numeric ? std::from_chars(text.data(), end, value)
                              : std::from_chars_result{text.data(), std::errc::invalid_argument};
  if (result.ec == std::errc::result_out_of_range) {
    fail(field, "the number " + shown(fields_[field]) + " is out of range");
  }
  if (result.ec != std::errc() || result.ptr != end) unexpected(field, "a number");
  return value;
}

// A bound, right-hand side or range: infinite from kInfiniteBound on, and
// for the words inf and infinity.
double MpsParser::bound_value(std::size_t field) const {
  if (field >= fields_.size()) unexpected(field, "a number");
  std::string_view text = fields_[field];
  double sign = 1;
  if (!text.empty() && (text[0] == '+' || text[0] == '-')) {
    sign = text[0] == '-' ? -1 : 1;
    text.remove_prefix(1);
  }
  if (text.size() <= 8) {
    const std::string word = upper_case(text);
    if (word == "INF" || word == "INFINITY") return sign * kInfinity;
  }
  const char first = text.empty() ? 0 : text[0];
  double value = 0;
  const char* end = text.data() + text.size();
  const bool numeric = (first >= '0' && first <= '9') || first == '.';
  const auto result = numeric ? std::from_chars(text.data(), end, value)
                              : std::from_chars_result{text.data(), std::errc::invalid_argument};
  if (result.ec == std::errc::result_out_of_range && result.ptr == end) {
    // Too large or too small: strtod tells which.
    const double approximate = std::strtod(std::string(text).c_str(), nullptr);
    if (std::fabs(approximate) < 1) {
      fail(field, "the number " + shown(fields_[field]) + " is out of range");
    }
    return sign * kInfinity;
  }
  if (result.ec != std::errc() || result.ptr != end) unexpected(field, "a number");
  if (value >= kInfiniteBound) return sign * kInfinity;
  return sign * value;
}

// The index among the ROWS entries of the row named by the field; what it
// stands for is row_target_ of that index.
int MpsParser::row_entry(std::size_t field) const {
  if (field >= fields_.size()) unexpected(field, "a row's name");
  const int k = row_index_.find(row_list_, fields_[field]);
  if (k < 0) fail(field, "the row " + shown(fields_[field]) + " is not in the ROWS section");
  return k;
}

int MpsParser::column_of(std::size_t field) {
  if (field >= fields_.size()) unexpected(field, "a column's name");
  const int j = column_index_.find(m_.column_names, fields_[field]);
  if (j < 0) fail(field, "the column " + shown(fields_[field]) + " is not in the COLUMNS section");
  return j;
}

bool MpsParser::is_column(std::size_t field) const {
  return field < fields_.size() && column_index_.find(m_.column_names, fields_[field]) >= 0;
}

bool MpsParser::is_row(std::size_t field) const {
  return field < fields_.size() && row_index_.find(row_list_, fields_[field]) >= 0;
}

// Reads a section's line; false when the line names no section.
bool MpsParser::header() {
  const std::string word = upper_case(fields_[0]);
  Section next = Section::none;
  if (word == "NAME") {
    next = Section::name;
  } else if (word == "OBJSENSE") {
    next = Section::objsense;
  } else if (word == "ROWS") {
    next = Section::rows;
  } else if (word == "COLUMNS") {
    next = Section::columns;
  } else if (word == "RHS") {
    next = Section::rhs;
  } else if (word == "RANGES") {
    next = Section::ranges;
  } else if (word == "BOUNDS") {
    next = Section::bounds;
  } else if (word == "SOS") {
    next = Section::sos;
  } else if (word == "QUADOBJ") {
    next = Section::quadobj;
  } else if (word == "QMATRIX") {
    next = Section::qmatrix;
  } else if (word == "QSECTION") {
    next = Section::qsection;
  } else if (word == "QCMATRIX") {
    next = Section::qcmatrix;
  } else if (word == "CSECTION") {
    fail(0,
         "the section " + shown(fields_[0]) + " holds cone constraints, which are not supported");
  } else if (word == "INDICATORS") {
    fail(0, "the section " + shown(fields_[0]) +
                " holds indicator constraints, which are not supported in MPS");
  } else if (word == "ENDATA") {
    expect_fields(1);
    if ((seen_ & (1u << static_cast<unsigned>(Section::rows))) == 0) {
      fail(0, "found 'ENDATA' before the section 'ROWS'");
    }
    if (sense_wanted_) fail(0, "found 'ENDATA' where the objective's sense was expected");
    finish();
    return true;
  } else {
    return false;
  }
  if (sense_wanted_) unexpected(0, "'MAX' or 'MIN' after 'OBJSENSE'");
  const unsigned bit = 1u << static_cast<unsigned>(next);
  if ((seen_ & bit) != 0 && next != Section::qcmatrix) {
    fail(0, "the section " + shown(fields_[0]) + " comes a second time");
  }
  // The matrix needs its rows, and everything after it its columns.
  const bool needs_rows = next == Section::columns;
  const bool needs_columns = next == Section::rhs || next == Section::ranges ||
                             next == Section::bounds || next == Section::sos ||
                             next == Section::quadobj || next == Section::qmatrix ||
                             next == Section::qsection || next == Section::qcmatrix;
  if (needs_rows && (seen_ & (1u << static_cast<unsigned>(Section::rows))) == 0) {
    fail(0, "found " + shown(fields_[0]) + " before the section 'ROWS'");
  }
  if (needs_columns && (seen_ & (1u << static_cast<unsigned>(Section::columns))) == 0) {
    fail(0, "found " + shown(fields_[0]) + " before the section 'COLUMNS'");
  }
  if ((next == Section::rows || next == Section::name || next == Section::objsense) &&
      (seen_ & (1u << static_cast<unsigned>(Section::columns))) != 0) {
    fail(0, "found " + shown(fields_[0]) + " after the section 'COLUMNS'");
  }
  if (section_ == Section::columns) end_columns_section();
  if (section_ == Section::sos && sos_open_) {
    m_.sos.members.end_row();
    sos_open_ = false;
  }
  seen_ |= bit;
  section_ = next;
  vector_.clear();
  ignored_vectors_.clear();
  row_given_.assign(static_cast<std::size_t>(row_list_.size()), false);
  if (next == Section::name) {
    // The problem's name, which the model does not keep; it may hold blanks.
  } else if (next == Section::objsense) {
    if (fields_.size() > 1) {
      objsense_line(1);
    } else {
      sense_wanted_ = true;
    }
  } else if (next == Section::rhs || next == Section::ranges || next == Section::bounds ||
             next == Section::sos) {
    // Some writers put a set's name or a count after the section's word.
  } else if (next == Section::qsection || next == Section::qcmatrix) {
    quadratic_head();
  } else {
    expect_fields(1);
  }
  return true;
}

void MpsParser::objsense_line(std::size_t first) {
  if (!sense_wanted_ && first == 0) {
    unexpected(0, "a section's name (the objective's sense is given already)");
  }
  const std::string word = upper_case(fields_[first]);
  if (word == "MAX" || word == "MAXIMIZE") {
    m_.sense = ObjectiveSense::maximize;
  } else if (word == "MIN" || word == "MINIMIZE") {
    m_.sense = ObjectiveSense::minimize;
  } else {
    unexpected(first, "'MAX', 'MAXIMIZE', 'MIN' or 'MINIMIZE'");
  }
  expect_fields(first + 1);
  sense_wanted_ = false;
}

void MpsParser::rows_line() {
  const std::string type = upper_case(fields_[0]);
  if (type != "N" && type != "E" && type != "L" && type != "G") {
    unexpected(0, "'N', 'E', 'L' or 'G'");
  }
  if (fields_.size() < 2) unexpected(1, "a row's name");
  expect_fields(2);
  const std::string_view name = fields_[1];
  bool added = false;
  row_index_.find_or_add(row_list_, name, &added);
  if (!added) fail(1, "the row " + shown(name) + " comes earlier in the section 'ROWS'");
  row_last_column_.push_back(-1);
  if (type == "N") {
    if (!objective_found_) {
      objective_found_ = true;
      m_.objective_name = std::string(name);
      row_target_.push_back(kObjectiveRow);
    } else {
      row_target_.push_back(kDroppedRow);
      warn(lines_.line(), "the free row " + shown(name) + " is dropped");
    }
    return;
  }
  row_target_.push_back(m_.row_names.size());
  m_.row_names.add(name);
  row_type_.push_back(type[0]);
  rhs_.push_back(0);
  range_.push_back(std::nan(""));
}

void MpsParser::end_column() {
  if (current_column_ >= 0) column_start_.push_back(entry_row_.size());
  current_column_ = -1;
}

void MpsParser::columns_line() {
  if (fields_.size() >= 2 && (fields_[1] == "'MARKER'" || fields_[1] == "MARKER")) {
    if (fields_.size() < 3) unexpected(2, "'INTORG' or 'INTEND'");
    expect_fields(3);
    const std::string_view kind = fields_[2];
    if (kind == "'INTORG'" || kind == "INTORG") {
      if (marked_) fail(2, "found 'INTORG' where 'INTEND' was expected");
      marked_ = true;
      marker_line_ = lines_.line();
    } else if (kind == "'INTEND'" || kind == "INTEND") {
      if (!marked_) fail(2, "found 'INTEND' without an 'INTORG' before it");
      marked_ = false;
    } else {
      unexpected(2, "'INTORG' or 'INTEND'");
    }
    return;
  }
  // A line of fixed format may leave the column's name blank: the column
  // goes on.
  if ((fields_.size() == 2 || fields_.size() == 4) && current_column_ >= 0 && is_row(0) &&
      !is_column(0)) {
    fields_.insert(fields_.begin(), m_.column_names[current_column_]);
  }
  if (fields_.size() != 3 && fields_.size() != 5) {
    if (fields_.size() < 3) {
      unexpected(fields_.size(), fields_.size() == 1 ? "a row's name" : "a number");
    }
    if (fields_.size() == 4) unexpected(4, "a number");
    unexpected(5, "the end of the line");
  }
  // The whole line is checked before the model takes any of it, so that a
  // line refused here can be read again by the fixed columns.
  const std::string_view name = fields_[0];
  const bool goes_on = current_column_ >= 0 && m_.column_names[current_column_] == name;
  if (!goes_on && column_index_.find(m_.column_names, name) >= 0) {
    fail(0, "the column " + shown(name) +
                " comes earlier in the section 'COLUMNS', apart "
                "from this line");
  }
  struct Entry {
    int row;  // among the ROWS entries
    double value;
  } entries[2];
  std::size_t count = 0;
  for (std::size_t f = 1; f + 1 < fields_.size(); f += 2) {
    const int k = row_entry(f);
    const double value = coefficient(f + 1);
    if ((goes_on && row_last_column_[static_cast<std::size_t>(k)] == current_column_) ||
        (count == 1 && entries[0].row == k)) {
      fail(f, "the column " + shown(name) + " has a second entry in the row " + shown(fields_[f]));
    }
    entries[count++] = {k, value};
  }
  if (!goes_on) {
    bool added = false;
    const int j = column_index_.find_or_add(m_.column_names, name, &added);
    end_column();
    current_column_ = j;
    m_.column_lower.push_back(0);
    m_.column_upper.push_back(kInfinity);
    m_.column_kind.push_back(ColumnKind::continuous);
    m_.objective.push_back(0);
    flags_.push_back(marked_ ? kMarked : 0);
  }
  const std::size_t j = static_cast<std::size_t>(current_column_);
  for (std::size_t e = 0; e < count; ++e) {
    const std::size_t k = static_cast<std::size_t>(entries[e].row);
    row_last_column_[k] = current_column_;
    const int row = row_target_[k];
    if (row == kDroppedRow) continue;
    if (row == kObjectiveRow) {
      m_.objective[j] = entries[e].value;
      continue;
    }
    entry_row_.push_back(row);
    entry_value_.push_back(entries[e].value);
  }
}

// Tells whether the set name in the field belongs to the vector the section
// reads: the first one named in the section. The first line of any other
// vector has a warning that it is ignored.
bool MpsParser::in_first_vector(std::size_t field) {
  const std::string_view name = fields_[field];
  if (vector_.empty()) vector_ = name;
  if (name == vector_) return true;
  if (std::find(ignored_vectors_.begin(), ignored_vectors_.end(), name) == ignored_vectors_.end()) {
    ignored_vectors_.emplace_back(name);
    const char* section = section_ == Section::rhs      ? "RHS"
                          : section_ == Section::ranges ? "RANGES"
                                                        : "BOUNDS";
    warn(lines_.line(), std::string("the ") + section + " vector " + shown(name) +
                            " is ignored; only the first, " + shown(vector_) + ", is read");
  }
  return false;
}

// RHS and RANGES: "[set] row value [row value]". Only the first vector is
// read; a row may have one value in it.
void MpsParser::rhs_line(bool ranges) {
  const std::size_t count = fields_.size();
  if (count > 5) unexpected(5, "the end of the line");
  // An odd count has the set's name first; so has an even one whose first
  // field is no row while its second is (a value is missing then).
  std::size_t first = count % 2;
  if (first == 0 && !is_row(0) && is_row(1)) first = 1;
  if (count - first < 2) unexpected(count, "a row's name");
  // The whole line is checked before the model takes any of it.
  struct Entry {
    int row;  // among the ROWS entries
    double value;
  } entries[2];
  std::size_t given = 0;
  for (std::size_t f = first; f < count; f += 2) {
    const int k = row_entry(f);
    const int row = row_target_[static_cast<std::size_t>(k)];
    // The objective's right-hand side is minus its constant.
    const double value = row == kObjectiveRow && !ranges ? -coefficient(f + 1) : bound_value(f + 1);
    if (row >= 0 && !ranges) {
      const char type = row_type_[static_cast<std::size_t>(row)];
      if ((type == 'E' && !std::isfinite(value)) || (type == 'G' && value == kInfinity) ||
          (type == 'L' && value == -kInfinity)) {
        fail(f + 1, "the right-hand side " + shown(fields_[f + 1]) +
                        " is infinite, so no activity satisfies the row");
      }
    }
    entries[given++] = {k, value};
  }
  // A second value counts only in the vector read.
  const bool read = first == 0 || vector_.empty() || fields_[0] == vector_;
  for (std::size_t e = 0; read && e < given; ++e) {
    const std::size_t k = static_cast<std::size_t>(entries[e].row);
    const std::size_t f = first + 2 * e;
    if (row_given_[k] || (e == 1 && entries[0].row == entries[1].row)) {
      fail(f, "the row " + shown(fields_[f]) + " has a second entry in the section " +
                  (ranges ? "'RANGES'" : "'RHS'"));
    }
  }
  if (first == 1 && !in_first_vector(0)) return;
  for (std::size_t e = 0; e < given; ++e) {
    const std::size_t k = static_cast<std::size_t>(entries[e].row);
    row_given_[k] = true;
    const int row = row_target_[k];
    const double value = entries[e].value;
    if (row == kDroppedRow) continue;
    if (row == kObjectiveRow) {
      if (ranges) {
        warn(lines_.line(),
             "the range of the objective row " + shown(fields_[first + 2 * e]) + " is ignored");
      } else {
        m_.objective_constant = value;
      }
      continue;
    }
    if (ranges) {
      range_[static_cast<std::size_t>(row)] = value;
    } else {
      rhs_[static_cast<std::size_t>(row)] = value;
    }
  }
}

// BOUNDS: "type [set] column [value]", the value where the type takes one.
// Only the first vector is read.
void MpsParser::bounds_line() {
  const BoundTypeWord* bound = bound_type_of(fields_[0]);
  if (bound == nullptr) unexpected(0, bound_type_words());
  const bool valued = bound->value != BoundValue::none;
  const bool value_optional = bound->value == BoundValue::optional;
  const std::size_t count = fields_.size();
  if (count > 4) unexpected(4, "the end of the line");
  std::size_t column_field = 1;
  bool has_value = valued;
  if (valued) {
    // "UP set column value", "UP column value"; "UP set column" lacks its value.
    column_field = count == 4 || (count == 3 && !is_column(1) && is_column(2)) ? 2 : 1;
    // "SC set column" or "SC column" without a value: no upper bound.
    if (value_optional && count == 3 && is_column(2) && !is_column(1)) {
      column_field = 2;
      has_value = false;
    }
    if (value_optional && count == 2) has_value = false;
  } else {
    if (count == 4) column_field = 2;
    // "BV column value" or "BV set column".
    if (count == 3) column_field = is_column(2) || !is_column(1) ? 2 : 1;
  }
  const std::size_t c = static_cast<std::size_t>(column_of(column_field));
  const std::size_t value_field = column_field + 1;
  // SC or SI without a value: no upper bound.
  double value = value_optional ? kInfinity : 0;
  if (has_value) {
    value = bound_value(value_field);
  } else if (valued && value_field < count) {
    unexpected(value_field, "the end of the line");
  }
  if (column_field == 2 && !in_first_vector(1)) return;
  set_bound(bound->type, c, value, value_field);
  flags_[c] |= kBoundGiven;
  if (bound_line_.size() <= c) bound_line_.resize(c + 1, 0);
  bound_line_[c] = lines_.line();
}

// Sets what a bound of `type` sets of column `c`, `value` (from field
// `value_field`) where the type takes one.
void MpsParser::set_bound(BoundType type, std::size_t c, double value, std::size_t value_field) {
  switch (type) {
    case BoundType::up:
      set_upper(c, value, value_field);
      break;
    case BoundType::lo:
      set_lower(c, value, value_field);
      break;
    case BoundType::fx:
      if (!std::isfinite(value)) {
        fail(value_field,
             "a column cannot be fixed at the infinite value " + shown(fields_[value_field]));
      }
      m_.column_lower[c] = m_.column_upper[c] = value;
      flags_[c] |= kLowerSet;
      break;
    case BoundType::fr:
      m_.column_lower[c] = -kInfinity;
      m_.column_upper[c] = kInfinity;
      flags_[c] |= kLowerSet;
      break;
    case BoundType::mi:
      m_.column_lower[c] = -kInfinity;
      flags_[c] |= kLowerSet;
      break;
    case BoundType::pl:
      m_.column_upper[c] = kInfinity;
      break;
    case BoundType::bv:
      m_.column_lower[c] = 0;
      m_.column_upper[c] = 1;
      flags_[c] |= kLowerSet | kBinary;
      break;
    case BoundType::li:
      set_lower(c, value, value_field);
      flags_[c] |= kIntegral;
      break;
    case BoundType::ui:
      set_upper(c, value, value_field);
      flags_[c] |= kIntegral;
      break;
    case BoundType::sc:
    case BoundType::si:  // a semi-integer column
      refuse_infinite_upper(c, value, value_field);
      m_.column_upper[c] = value;
      flags_[c] |= type == BoundType::si ? kSemi | kIntegral : kSemi;
      break;
  }
}

void MpsParser::refuse_infinite_lower(std::size_t c, double value, std::size_t value_field) const {
  if (value == kInfinity) {
    fail(value_field,
         "the lower bound " + shown(fields_[value_field]) + " is infinite, so column '" +
             std::string(m_.column_names[static_cast<int>(c)]) + "' can take no value");
  }
}

void MpsParser::refuse_infinite_upper(std::size_t c, double value, std::size_t value_field) const {
  if (value == -kInfinity) {
    fail(value_field,
         "the upper bound " + shown(fields_[value_field]) + " is minus infinity, so column '" +
             std::string(m_.column_names[static_cast<int>(c)]) + "' can take no value");
  }
}

void MpsParser::set_lower(std::size_t c, double value, std::size_t value_field) {
  refuse_infinite_lower(c, value, value_field);
  m_.column_lower[c] = value;
  flags_[c] |= kLowerSet;
}

// A negative upper bound of a column that has no lower bound yet takes the
// lower bound 0 away, as most readers of the format do, and says so.
void MpsParser::set_upper(std::size_t c, double value, std::size_t value_field) {
  refuse_infinite_upper(c, value, value_field);
  m_.column_upper[c] = value;
  if (value < 0 && (flags_[c] & kLowerSet) == 0 && m_.column_lower[c] == 0) {
    m_.column_lower[c] = -kInfinity;
    std::string text = "the upper bound ";
    append_number(text, value);
    text += " of column '" + std::string(m_.column_names[static_cast<int>(c)]) +
            "' is negative and the column has no lower bound: its lower bound is minus "
            "infinity";
    warn(lines_.line(), text);
  }
}

// SOS: "S1 SOS name [priority]" (or "S1 name") opens a set, "column weight"
// adds a member to it.
void MpsParser::sos_line() {
  const std::string first = upper_case(fields_[0]);
  const bool head = fields_.size() >= 3 && upper_case(fields_[1]) == "SOS";
  if ((first == "S1" || first == "S2") && (head || !is_column(0))) {
    std::size_t name_field = 1;
    if (fields_.size() >= 3 && upper_case(fields_[1]) == "SOS") name_field = 2;
    if (name_field >= fields_.size()) unexpected(name_field, "the set's name");
    if (fields_.size() > name_field + 1) coefficient(name_field + 1);  // its priority
    expect_fields(name_field + 2);
    if (sos_open_) m_.sos.members.end_row();
    m_.sos.names.add(fields_[name_field]);
    m_.sos.type.push_back(first == "S1" ? 1 : 2);
    sos_open_ = true;
    return;
  }
  if (!sos_open_) unexpected(0, "a set's head such as 'S1 SOS s1'");
  // "column weight", or "set column weight" as some writers give it; a
  // column alone weighs its place in the set (1, 2, ...).
  const std::size_t column_field = fields_.size() == 3 ? 1 : 0;
  const int j = column_of(column_field);
  const SparseRows& members = m_.sos.members;
  const double weight = fields_.size() == 1
                            ? static_cast<double>(members.column.size() - members.start.back() + 1)
                            : coefficient(column_field + 1);
  expect_fields(column_field + 2);
  m_.sos.members.add_entry(j, weight);
}

// The head of QSECTION or QCMATRIX, which names the row whose terms follow:
// QSECTION's the objective, QCMATRIX's another row, each row once.
void MpsParser::quadratic_head() {
  if (fields_.size() < 2) unexpected(1, "a row's name");
  expect_fields(2);
  const int row = row_target_[static_cast<std::size_t>(row_entry(1))];
  if (section_ == Section::qsection) {
    if (row != kObjectiveRow) {
      fail(1, "the section 'QSECTION' names the row " + shown(fields_[1]) +
                  ", not the objective; the quadratic terms of rows go in 'QCMATRIX'");
    }
    return;
  }
  if (row == kObjectiveRow) {
    fail(1, "the section 'QCMATRIX' names the objective " + shown(fields_[1]) +
                "; its quadratic terms go in 'QUADOBJ' or 'QMATRIX'");
  }
  quadratic_target_ = row;
  if (row == kDroppedRow) return;
  quadratic_row_given_.resize(static_cast<std::size_t>(m_.row_count()), false);
  if (quadratic_row_given_[static_cast<std::size_t>(row)]) {
    fail(1, "the row " + shown(fields_[1]) + " has a second section 'QCMATRIX'");
  }
  quadratic_row_given_[static_cast<std::size_t>(row)] = true;
}

// "column column value" of a quadratic section. The objective is c'x +
// x'Qx / 2: QUADOBJ and QSECTION give one triangle of Q, so a product of two
// columns stands once with its coefficient and a square with twice its
// coefficient; QMATRIX gives all of Q, each product as two halves. QCMATRIX
// gives all of the Q of a row's x'Qx. Entries of one pair add up.
void MpsParser::quadratic_line() {
  if (fields_.size() < 3) {
    unexpected(fields_.size(), fields_.size() == 1 ? "a column's name" : "a number");
  }
  expect_fields(3);
  const int i = column_of(0);
  const int j = column_of(1);
  const double value = coefficient(2);
  switch (section_) {
    case Section::quadobj:
    case Section::qsection:
      m_.objective_quadratic.add(i, j, i == j ? value / 2 : value);
      break;
    case Section::qmatrix:
      m_.objective_quadratic.add(i, j, value / 2);
      break;
    default:  // QCMATRIX
      if (quadratic_target_ < 0) break;
      quadratic_row_.push_back(quadratic_target_);
      quadratic_terms_.add(i, j, value);
      break;
  }
}

// The model's quadratic rows from the terms of the QCMATRIX sections.
void MpsParser::quadratic_rows_from_sections() {
  std::vector<std::size_t> order(quadratic_row_.size());
  for (std::size_t k = 0; k < order.size(); ++k) order[k] = k;
  std::stable_sort(order.begin(), order.end(), [this](std::size_t a, std::size_t b) {
    return quadratic_row_[a] < quadratic_row_[b];
  });
  QuadraticRows& q = m_.quadratic_rows;
  for (std::size_t at = 0; at < order.size();) {
    const int row = quadratic_row_[order[at]];
    for (; at < order.size() && quadratic_row_[order[at]] == row; ++at) {
      const std::size_t k = order[at];
      q.terms.add(quadratic_terms_.first[k], quadratic_terms_.second[k], quadratic_terms_.value[k]);
    }
    q.end_part(row);
  }
}

// Refuses, at the line of ENDATA, the entries of one pair of columns in a
// quadratic section that sum beyond the range of a double.
void MpsParser::refuse_infinite_sums() const {
  const auto refuse = [this](const QuadraticTerms& terms, std::size_t begin, std::size_t end,
                             const std::string& where) {
    for (std::size_t k = begin; k < end; ++k) {
      if (std::isfinite(terms.value[k])) continue;
      fail(0, "the quadratic entries of " + shown(m_.column_names[terms.first[k]]) + " and " +
                  shown(m_.column_names[terms.second[k]]) + " in " + where +
                  " sum beyond the range of a double");
    }
  };
  refuse(m_.objective_quadratic, 0, m_.objective_quadratic.size(), "the objective");
  const QuadraticRows& q = m_.quadratic_rows;
  for (int part = 0; part < q.size(); ++part) {
    refuse(q.terms, q.begin(part), q.end(part),
           "the row " + shown(m_.row_names[q.row[static_cast<std::size_t>(part)]]));
  }
}

void MpsParser::parse() {
  std::string_view line;
  while (lines_.next(&line)) {
    if (line.empty() || line[0] == '*') continue;
    split(line);
    if (fields_.empty()) continue;
    const bool in_first_column = !is_blank(line[0]);
    if (sense_wanted_) {
      const std::string word = upper_case(fields_[0]);
      if (word == "MAX" || word == "MAXIMIZE" || word == "MIN" || word == "MINIMIZE") {
        objsense_line(0);
        continue;
      }
    }
    // Sections start in the first column, their lines after a blank.
    if (in_first_column) {
      if (!header()) unexpected(0, "a section's name such as 'ROWS'");
      if (upper_case(fields_[0]) == "ENDATA") return;
      continue;
    }
    if (section_ == Section::none || section_ == Section::name) {
      unexpected(0, "a section's name such as 'ROWS'");
    }
    if (section_ == Section::objsense) {
      objsense_line(0);
      continue;
    }
    // A file whose names hold blanks is read by the fixed columns from the
    // first line that needs them on; a line that does not read one way is
    // read the other way where it can be, or refused as the first way read
    // it.
    const bool fixed_first = fixed_ && split_fixed(line);
    try {
      section_line();
    } catch (const std::runtime_error&) {
      if (!reread(line, !fixed_first)) throw;
    }
  }
  throw file_error("cannot read", file_name_,
                   "line " + std::to_string(std::max<std::int64_t>(lines_.line(), 1)) +
                       ": the file ends without the section 'ENDATA'; it may be cut short");
}

// Reads the line again, split by the fixed columns or by blanks; false when
// the line does not fit the fixed columns, both splits give the same
// fields, or the line does not read the other way either.
bool MpsParser::reread(std::string_view line, bool fixed) {
  if (!split_fixed(line)) return false;
  const std::vector<std::string_view> by_columns = fields_;
  split(line);
  if (fields_ == by_columns) return false;
  if (fixed) fields_ = by_columns;
  try {
    section_line();
  } catch (const std::runtime_error&) {
    return false;
  }
  if (fixed) fixed_ = true;
  return true;
}

// Reads a line of the section being read, split into fields_.
void MpsParser::section_line() {
  switch (section_) {
    case Section::rows:
      rows_line();
      break;
    case Section::columns:
      columns_line();
      break;
    case Section::rhs:
      rhs_line(false);
      break;
    case Section::ranges:
      rhs_line(true);
      break;
    case Section::bounds:
      bounds_line();
      break;
    case Section::sos:
      sos_line();
      break;
    case Section::quadobj:
    case Section::qmatrix:
    case Section::qsection:
    case Section::qcmatrix:
      quadratic_line();
      break;
    case Section::none:
    case Section::name:
    case Section::objsense:
      break;
  }
}

// Ends the section COLUMNS at the line of the next section's name. An
// INTORG marker left open there marks its columns up to here, as if an
// INTEND stood before that line.
void MpsParser::end_columns_section() {
  end_column();
  if (!marked_) return;
  marked_ = false;
  warn(lines_.line(), "the marker 'INTORG' of line " + std::to_string(marker_line_) +
                          " has no 'INTEND' before the section 'COLUMNS' ends: the columns "
                          "after it are integer");
}

void MpsParser::finish() {
  if (section_ == Section::columns) end_columns_section();
  if (sos_open_) m_.sos.members.end_row();
  sos_open_ = false;
  rows_from_columns();
  set_row_bounds();
  set_column_kinds();
  m_.objective_quadratic.normalise();
  quadratic_rows_from_sections();
  refuse_infinite_sums();
  warn_of_columns_without_value();
}

// The model's rows from the matrix by columns: count, place, drop the zeros.
void MpsParser::rows_from_columns() {
  const std::size_t rows = static_cast<std::size_t>(m_.row_count());
  std::vector<std::size_t>& start = m_.rows.start;
  start.assign(rows + 1, 0);
  for (std::size_t k = 0; k < entry_row_.size(); ++k) {
    if (entry_value_[k] != 0) ++start[static_cast<std::size_t>(entry_row_[k]) + 1];
  }
  for (std::size_t r = 0; r < rows; ++r) start[r + 1] += start[r];
  m_.rows.column.resize(start[rows]);
  m_.rows.value.resize(start[rows]);
  {
    std::vector<std::size_t> next(start.begin(), start.end() - 1);
    const std::size_t columns = column_start_.size() - 1;
    for (std::size_t j = 0; j < columns; ++j) {
      for (std::size_t k = column_start_[j]; k < column_start_[j + 1]; ++k) {
        if (entry_value_[k] == 0) continue;
        const std::size_t p = next[static_cast<std::size_t>(entry_row_[k])]++;
        m_.rows.column[p] = static_cast<int>(j);
        m_.rows.value[p] = entry_value_[k];
      }
    }
  }
  std::vector<int>().swap(entry_row_);
  std::vector<double>().swap(entry_value_);
}

// A row's bounds from its type ('E', 'L' or 'G'), right-hand side and
// range (NaN where it has none), and the sense they make.
struct RowBounds {
  RowSense sense;
  double lower, upper;
};

RowBounds row_bounds(char type, double rhs, double range) {
  double lower = -kInfinity, upper = kInfinity;
  switch (type) {
    case 'E':
      lower = upper = rhs;
      if (!std::isnan(range)) {
        if (range > 0) upper = rhs + range;
        if (range < 0) lower = rhs + range;
      }
      break;
    case 'G':
      lower = rhs;
      if (!std::isnan(range) && std::isfinite(rhs)) upper = rhs + std::fabs(range);
      break;
    default:  // 'L'
      upper = rhs;
      if (!std::isnan(range) && std::isfinite(rhs)) lower = rhs - std::fabs(range);
      break;
  }
  RowSense sense;
  if (!std::isfinite(lower) && !std::isfinite(upper)) {
    sense = RowSense::free;
  } else if (!std::isfinite(lower)) {
    sense = RowSense::less_equal;
  } else if (!std::isfinite(upper)) {
    sense = RowSense::greater_equal;
  } else if (lower == upper) {
    sense = RowSense::equal;
  } else {
    sense = RowSense::ranged;
  }
  return {sense, lower, upper};
}

// The rows' bounds from the types, right-hand sides and ranges.
void MpsParser::set_row_bounds() {
  const std::size_t rows = static_cast<std::size_t>(m_.row_count());
  m_.row_sense.resize(rows);
  m_.row_lower.resize(rows);
  m_.row_upper.resize(rows);
  m_.row_unnamed.assign(rows, false);
  m_.row_section.assign(rows, RowSection::constraints);
  for (std::size_t r = 0; r < rows; ++r) {
    const RowBounds bounds = row_bounds(row_type_[r], rhs_[r], range_[r]);
    m_.row_sense[r] = bounds.sense;
    m_.row_lower[r] = bounds.lower;
    m_.row_upper[r] = bounds.upper;
  }
}

// The columns' kinds from markers and bounds.
void MpsParser::set_column_kinds() {
  const std::size_t columns = static_cast<std::size_t>(m_.column_count());
  for (std::size_t j = 0; j < columns; ++j) {
    const std::uint8_t f = flags_[j];
    // An integer column of the markers that no bound names is a 0-1 column,
    // as the open solvers' readers take it.
    if ((f & (kMarked | kBoundGiven)) == kMarked) m_.column_upper[j] = 1;
    const bool integral = (f & (kMarked | kIntegral | kBinary)) != 0;
    const bool unit_bounds = m_.column_lower[j] >= 0 && m_.column_upper[j] <= 1;
    if ((f & kSemi) != 0) {
      m_.column_kind[j] = integral ? ColumnKind::semi_integer : ColumnKind::semi_continuous;
    } else if ((f & kBinary) != 0 && (f & (kMarked | kIntegral)) == 0 && unit_bounds) {
      m_.column_kind[j] = ColumnKind::binary;
    } else if (integral) {
      m_.column_kind[j] = ColumnKind::integer;
    }
  }
}

// Tells of each column whose bounds leave it no value, at the line of its
// last bound.
void MpsParser::warn_of_columns_without_value() {
  for (std::size_t j = 0; j < bound_line_.size(); ++j) {
    if (m_.column_lower[j] <= m_.column_upper[j]) continue;
    std::string text = "the bounds of column '";
    text.append(m_.column_names[static_cast<int>(j)]).append("' leave it no value (lower bound ");
    append_number(text, m_.column_lower[j]);
    text += " above upper bound ";
    append_number(text, m_.column_upper[j]);
    text += ')';
    warn(bound_line_[j], text);
  }
}

Model parse_with(MpsLines& lines, const std::string& file_name,
                 std::vector<std::string>* warnings) {
  return parse_model(file_name, warnings, [&](Model& model, std::vector<std::string>* found) {
    MpsParser parser(lines, file_name, model, found);
    parser.parse();
  });
}

}  // namespace

Model read_mps(const std::string& path, std::vector<std::string>* warnings) {
  InputFile file(path);
  MpsLines lines(file, path);
  return parse_with(lines, path, warnings);
}

Model parse_mps(std::string_view text, const std::string& file_name,
                std::vector<std::string>* warnings) {
  MpsLines lines(text, file_name);
  return parse_with(lines, file_name, warnings);
}

}  // namespace mipshell
