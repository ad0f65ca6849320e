#include "mipshell/io/lp_reader.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <new>
#include <stdexcept>
#include <unordered_set>

#include "mipshell/io/ascii_case.h"
#include "mipshell/io/file_error.h"
#include "mipshell/io/input_file.h"
#include "mipshell/io/lp_lexer.h"
#include "mipshell/io/name_index.h"
#include "mipshell/io/number_format.h"
#include "mipshell/io/parse_model.h"

namespace mipshell {

namespace {

// Bounds and right-hand sides of this magnitude or more mean no bound.
constexpr double kInfiniteBound = 1e20;

enum class Keyword : std::uint8_t {
  none,
  minimize,
  maximize,
  subject_to,
  bounds,
  general,
  binary,
  semi_continuous,
  sos,
  lazy_constraints,
  user_cuts,
  end,
};

enum class Section : std::uint8_t {
  objective,
  rows,
  bounds,
  general,
  binary,
  semi_continuous,
  sos,
  general_constraints,
};

// Column flags: the declaration sections that name the column, the bounds
// that the Bounds section sets, and whether the objective, a row, a set or
// an indicator holds it.
enum : std::uint8_t {
  kGeneral = 1,
  kBinary = 2,
  kSemi = 4,
  kLowerSet = 8,
  kUpperSet = 16,
  kHeld = 32,
};

// The kinds of warning, each shown at most kWarningsOfAKind times; the rest
// are counted in one line.
enum class Warning : std::uint8_t {
  empty_row_range,
  declared_twice,
  row_name_taken,
  column_without_value,
  binary_bounds_kept,
  row_without_terms,
  constant_beside_terms,
  names_held_nowhere,
};
// The count of kinds: names_held_nowhere must stay the last.
constexpr std::size_t kWarningKinds = static_cast<std::size_t>(Warning::names_held_nowhere) + 1;
constexpr int kWarningsOfAKind = 5;

// What a warning of `kind` is about, for the line that counts those not shown.
const char* warning_topic(Warning kind) {
  switch (kind) {
    case Warning::empty_row_range:
      return "a row whose range is empty";
    case Warning::declared_twice:
      return "a column declared twice in one section";
    case Warning::row_name_taken:
      return "a row named as an earlier one";
    case Warning::column_without_value:
      return "a column whose bounds leave it no value";
    case Warning::binary_bounds_kept:
      return "a binary column that keeps bounds of the Bounds section";
    case Warning::row_without_terms:
      return "a row without terms";
    case Warning::constant_beside_terms:
      return "a row with a constant beside its terms";
    case Warning::names_held_nowhere:
      return "a section naming columns that no row or objective holds";
  }
  return "";
}

// The names of the sections that declare columns, for warnings.
const char* section_title(Section section) {
  switch (section) {
    case Section::bounds:
      return "Bounds";
    case Section::general:
      return "General";
    case Section::binary:
      return "Binary";
    case Section::semi_continuous:
      return "Semi-continuous";
    default:
      return "";
  }
}

bool is_infinity_word(const LpTokenData& t) {
  if (t.kind != LpToken::word || t.text.size() > 8) return false;
  const std::string word = ascii_lower_case(t.text);
  return word == "inf" || word == "infinity";
}

bool is_sense(LpToken kind) {
  return kind == LpToken::less_equal || kind == LpToken::greater_equal || kind == LpToken::equal;
}

RowSense sense_of(LpToken kind) {
  return kind == LpToken::less_equal      ? RowSense::less_equal
         : kind == LpToken::greater_equal ? RowSense::greater_equal
                                          : RowSense::equal;
}

// Whether both bounds lie in [0, 1], as a binary column's must.
bool within_unit_range(double lower, double upper) {
  return lower >= 0 && lower <= 1 && upper >= 0 && upper <= 1;
}

// The token as an error message shows it.
std::string shown(const LpTokenData& t) {
  const unsigned char first = t.text.empty() ? 0 : static_cast<unsigned char>(t.text[0]);
  if (t.kind == LpToken::other && (first < 0x20 || first >= 0x7f)) {
    static const char kHex[] = "0123456789abcdef";
    std::string text = "byte 0x";
    text += kHex[first >> 4];
    text += kHex[first & 15];
    return text;
  }
  if (t.text.size() > 40) return "'" + t.text.substr(0, 40) + "...'";
  return "'" + t.text + "'";
}

// The names that generated names must avoid: those of the given lists that
// start with `prefix` and a digit (the only ones a generated name can equal).
class TakenNames {
 public:
  explicit TakenNames(char prefix) : prefix_(prefix) {}
  void note(std::string_view name) {
    if (name.size() >= 2 && name[0] == prefix_ && name[1] >= '0' && name[1] <= '9') {
      names_.insert(name);
    }
  }
  // Name `number` (counted from 1): prefix and `number`, or the first of
  // prefix, `number`, "_1", "_2", ... that no listed name equals.
  void append_generated(std::string& out, long long number) const {
    out.clear();
    out += prefix_;
    out += std::to_string(number);
    if (names_.empty() || names_.count(out) == 0) return;
    const std::size_t stem = out.size();
    for (long long k = 1;; ++k) {
      out.resize(stem);
      out += '_';
      out += std::to_string(k);
      if (names_.count(out) == 0) return;
    }
  }

  // Whether a listed name is prefix and the number of an entry that
  // `unnamed` marks, the name that entry would have without the rule.
  bool takes_generated_name(const std::vector<bool>& unnamed) const {
    for (const std::string_view name : names_) {
      if (name[1] == '0' || name.size() > 12) continue;
      std::size_t number = 0;
      bool digits = true;
      for (std::size_t k = 1; k < name.size() && digits; ++k) {
        digits = name[k] >= '0' && name[k] <= '9';
        number = number * 10 + static_cast<std::size_t>(name[k] - '0');
      }
      if (digits && number <= unnamed.size() && unnamed[number - 1]) return true;
    }
    return false;
  }

 private:
  char prefix_;
  std::unordered_set<std::string_view> names_;
};

// Gives every entry of `names` that `unnamed` marks its generated name; `taken`
// must hold views that stay valid while `names` is rebuilt (the old list is
// kept until the new one is complete).
void name_unnamed(NameList& names, const std::vector<bool>& unnamed, const TakenNames& taken) {
  if (std::find(unnamed.begin(), unnamed.end(), true) == unnamed.end()) return;
  NameList named;
  std::string generated;
  for (int i = 0; i < names.size(); ++i) {
    if (unnamed[static_cast<std::size_t>(i)]) {
      taken.append_generated(generated, i + 1);
      named.add(generated);
    } else {
      named.add(names[i]);
    }
  }
  names = std::move(named);
}

// A row as the file states it: its bounds, each -kInfinity or kInfinity
// where it has none, the constant beside its terms, already moved to the
// other side, and whether it has no terms at all.
struct ParsedRow {
  RowSense sense = RowSense::free;
  double lower = -kInfinity;
  double upper = kInfinity;
  double constant = 0;
  bool without_terms = false;
};

class LpParser {
 public:
  LpParser(LpLexer& lexer, Model& model, std::vector<std::string>* warnings)
      : lex_(lexer), m_(model), warnings_(warnings) {}

  // Reserves the model's arrays for input of `bytes` bytes (see reserve_for).
  void reserve_for(std::size_t bytes);

  void parse();

 private:
  // --- errors and warnings
  [[noreturn]] void unexpected(const LpTokenData& t, std::string_view expected) {
    if (t.kind == LpToken::end_of_file) cut_short();
    std::string reason = "found " + shown(t) + " where ";
    reason.append(expected).append(" was expected");
    lex_.fail_at(t.line, t.column, reason);
  }
  [[noreturn]] void cut_short() {
    throw file_error("cannot read", lex_.file_name(),
                     "line " + std::to_string(lex_.last_line()) +
                         ": the file ends without the keyword 'end'; it may be cut short");
  }
  [[noreturn]] void fail(const LpTokenData& t, std::string_view reason) {
    lex_.fail_at(t.line, t.column, reason);
  }
  void warn(Warning kind, std::int64_t line, std::string_view text) {
    if (warnings_ == nullptr) return;
    Tally& tally = tallies_[static_cast<std::size_t>(kind)];
    if (tally.shown == kWarningsOfAKind) {
      ++tally.hidden;
      return;
    }
    std::string warning = "line " + std::to_string(line) + ": ";
    warning.append(text);
    warnings_->push_back(std::move(warning));
    ++tally.shown;
    tally.after = warnings_->size();
  }
  void count_hidden_warnings();

  // --- tokens
  Keyword keyword_here();
  double number_of(const LpTokenData& t);
  double bound_number_of(const LpTokenData& t, int sign);
  int column(std::string_view name);
  std::string_view column_name(int j) const { return m_.column_names[j]; }

  // --- statements
  bool enter_section(Keyword keyword, Section* section, RowSection* row_section);
  void parse_objective(Keyword keyword);
  void parse_several_objectives(const LpTokenData& start);
  ObjectiveRank parse_objective_rank(const std::string& name);
  void add_term(SparseRows* row, std::size_t row_begin, int j, double value, const LpTokenData& at);
  bool parse_terms(SparseRows* row, std::size_t row_begin, double* constant, bool* any_column);
  void parse_quadratic(double sign, const LpTokenData& open);
  int quadratic_column(const LpTokenData& t, bool* closes);
  bool rhs_ahead();
  double parse_rhs(int* sign_out = nullptr);
  int rhs_number_offset();
  void refuse_unreachable(double value, bool lower_side, bool equation, const LpTokenData& at);
  bool take_label(const LpTokenData& start);
  void parse_row(RowSection section);
  void parse_row_body(const LpTokenData& start, bool named, RowSection section);
  void parse_general_constraint();
  void parse_general_arguments(GeneralConstraint& g, const LpTokenData& function);
  void parse_pwl_points(GeneralConstraint& g);
  void check_general_bounds();
  ParsedRow parse_row_without_terms();
  ParsedRow parse_ranged_row(const LpTokenData& first);
  bool parse_plain_row(const LpTokenData& first, bool named, ParsedRow* row);
  void warn_of_row(const ParsedRow& row, bool named, std::int64_t line, std::int64_t first_line);
  void parse_indicator(const LpTokenData& start, std::string_view name, bool named, int column,
                       int value);
  void commit_row(std::string_view name, bool named, RowSense sense, double lower, double upper,
                  RowSection section, std::int64_t line);
  void parse_bound();
  void set_lower(int j, double value, const LpTokenData& at);
  void set_upper(int j, double value, const LpTokenData& at);
  void parse_declaration(Section section);
  void open_declarations(Section section, std::int64_t line);
  void parse_sos();
  void keep_binary_bounds();
  void warn_of_names_held_nowhere();
  void finish();

  LpLexer& lex_;
  Model& m_;
  std::vector<std::string>* warnings_;
  NameIndex column_index_;
  NameIndex row_index_;
  // Per column: where it was last put in a row, from the row's start; a
  // position is trusted only where the entry there names the column.
  std::vector<std::uint32_t> position_;
  std::vector<std::uint8_t> flags_;       // per column: kGeneral, kBinary, kSemi
  std::vector<std::int64_t> bound_line_;  // per column: the line of its last bound
  bool sos_open_ = false;
  std::vector<bool> sos_unnamed_;
  std::vector<bool> indicator_unnamed_;
  struct IndicatorPlace {
    std::int64_t line, column;
  };
  std::vector<IndicatorPlace> indicator_place_;
  std::vector<IndicatorPlace> general_place_;
  std::vector<bool> general_unnamed_;
  std::string name_;  // the label of the statement being read
  // Where quadratic terms read go: the objective's, the rows' (each row's
  // closed when the row is), or nowhere, where they are refused; whether
  // they are the objective's, whose brackets end in "/ 2".
  QuadraticTerms* quadratic_ = nullptr;
  // Why quadratic terms cannot stand where quadratic_ is null.
  const char* quadratic_refusal_ = "";
  bool quadratic_halved_ = false;
  LpTokenData quadratic_rest_;  // see quadratic_column
  // The terms of an objective after the first, while it is read; and
  // whether a word followed by ':' ends an expression (the next objective's
  // label) where its first term would stand.
  SparseRows objective_terms_;
  bool label_ends_terms_ = false;
  std::string generated_name_;
  // Each declaration section (Bounds, General, Binary, Semi-continuous) as
  // the file gives it: the columns it names are declared_[first] onwards, up
  // to the next section's first.
  struct Declarations {
    Section section;
    std::int64_t line;
    std::size_t first;
  };
  std::vector<Declarations> declarations_;
  std::vector<int> declared_;
  // Per kind of warning: how many were shown, how many were not, and the
  // place in the warnings after the last one shown.
  struct Tally {
    int shown = 0;
    long long hidden = 0;
    std::size_t after = 0;
  };
  Tally tallies_[kWarningKinds];
};

Keyword LpParser::keyword_here() {
  const LpTokenData& t = lex_.peek(0);
  if (t.kind != LpToken::word || !t.line_start || t.text.size() > 15 || lex_.ahead() != 1) {
    return Keyword::none;
  }
  // Most lines start with a name: the first letter rules out most of them.
  switch (t.text[0] | 0x20) {
    case 'b':
    case 'e':
    case 'g':
    case 'i':
    case 'l':
    case 'm':
    case 's':
    case 'u':
      break;
    default:
      return Keyword::none;
  }
  const std::string word = ascii_lower_case(t.text);
  Keyword keyword = Keyword::none;
  if (word == "minimize" || word == "minimise" || word == "minimum" || word == "min") {
    keyword = Keyword::minimize;
  } else if (word == "maximize" || word == "maximise" || word == "maximum" || word == "max") {
    keyword = Keyword::maximize;
  } else if (word == "st" || word == "s.t." || word == "st.") {
    keyword = Keyword::subject_to;
  } else if (word == "subject" || word == "such") {
    if (!lex_.text_follows(word == "subject" ? "to" : "that", false)) return Keyword::none;
    keyword = Keyword::subject_to;
  } else if (word == "bounds" || word == "bound") {
    keyword = Keyword::bounds;
  } else if (word == "general" || word == "generals" || word == "gen" || word == "integer" ||
             word == "integers" || word == "int") {
    keyword = Keyword::general;
  } else if (word == "binary" || word == "binaries" || word == "bin") {
    keyword = Keyword::binary;
  } else if (word == "semi" || word == "semis") {
    keyword = Keyword::semi_continuous;
  } else if (word == "sos") {
    keyword = Keyword::sos;
  } else if (word == "lazy" || word == "user") {
    if (!lex_.text_follows(word == "lazy" ? "constraints" : "cuts", false)) return Keyword::none;
    keyword = word == "lazy" ? Keyword::lazy_constraints : Keyword::user_cuts;
  } else if (word == "end") {
    keyword = Keyword::end;
  }
  // A word that a label's colon or a bound's sense follows is a name: "max:
  // x" is a row, "int <= 4" a bound.
  if (keyword == Keyword::none || lex_.colon_follows() || lex_.sense_follows()) {
    return Keyword::none;
  }
  return keyword;
}

double LpParser::number_of(const LpTokenData& t) {
  double value = 0;
  const char* end = t.text.data() + t.text.size();
  const auto result = std::from_chars(t.text.data(), end, value);
  if (result.ec != std::errc() || result.ptr != end) {
    fail(t, "the number " + shown(t) + " is out of range");
  }
  return value;
}

// A bound or right-hand side: infinite from kInfiniteBound on, and so also
// for numbers too large for a double.
double LpParser::bound_number_of(const LpTokenData& t, int sign) {
  if (t.kind == LpToken::word) return sign * kInfinity;  // inf, infinity
  double value = 0;
  const char* end = t.text.data() + t.text.size();
  const auto result = std::from_chars(t.text.data(), end, value);
  if (result.ec == std::errc::result_out_of_range) {
    // Too large or too small: strtod tells which.
    const double approximate = std::strtod(t.text.c_str(), nullptr);
    if (std::fabs(approximate) < 1) fail(t, "the number " + shown(t) + " is out of range");
    return sign * kInfinity;
  }
  if (result.ec != std::errc() || result.ptr != end) {
    fail(t, "the number " + shown(t) + " is out of range");
  }
  if (value >= kInfiniteBound) return sign * kInfinity;
  return sign * value;
}

// What a byte of input holds at most in a model of short names and few
// digits (the driver's holds a column per 19 bytes, a row per 37): the
// arrays reserved from these are filled without being copied as they grow,
// and grow past them where a file holds more. Reserved room that is never
// filled takes address space only; the name index, though, fills its table
// at random, so it plans for fewer names and grows should more come.
constexpr std::size_t kBytesPerColumn = 16;
constexpr std::size_t kBytesPerIndexedName = 24;
constexpr std::size_t kBytesPerEntry = 12;
constexpr std::size_t kBytesPerRow = 32;

void LpParser::reserve_for(std::size_t bytes) {
  const std::size_t columns = bytes / kBytesPerColumn + 1;
  const std::size_t entries = bytes / kBytesPerEntry + 1;
  const std::size_t rows = bytes / kBytesPerRow + 1;
  column_index_.plan(bytes / kBytesPerIndexedName);
  row_index_.plan(bytes / kBytesPerIndexedName);
  try {
    m_.column_names.reserve(columns, bytes / 2);
    m_.column_lower.reserve(columns);
    m_.column_upper.reserve(columns);
    m_.column_kind.reserve(columns);
    m_.objective.reserve(columns);
    position_.reserve(columns);
    flags_.reserve(columns);
    m_.row_names.reserve(rows, bytes / 4);
    m_.rows.start.reserve(rows + 1);
    m_.rows.column.reserve(entries);
    m_.rows.value.reserve(entries);
    m_.row_sense.reserve(rows);
    m_.row_lower.reserve(rows);
    m_.row_upper.reserve(rows);
    m_.row_unnamed.reserve(rows);
    m_.row_section.reserve(rows);
  } catch (const std::bad_alloc&) {
    // No room for the estimate: the arrays grow as they are filled instead.
  } catch (const std::length_error&) {
  }
}

int LpParser::column(std::string_view name) {
  bool added = false;
  const int j = column_index_.find_or_add(m_.column_names, name, &added);
  if (added) {
    m_.column_lower.push_back(0);
    m_.column_upper.push_back(kInfinity);
    m_.column_kind.push_back(ColumnKind::continuous);
    m_.objective.push_back(0);
    position_.push_back(0);
    flags_.push_back(0);
  }
  return j;
}

void LpParser::parse() {
  if (lex_.peek(0).kind == LpToken::end_of_file) cut_short();
  Keyword keyword = keyword_here();
  if (keyword != Keyword::minimize && keyword != Keyword::maximize) {
    unexpected(lex_.peek(0), "'Minimize' or 'Maximize'");
  }
  parse_objective(keyword);
  Section section = Section::objective;
  RowSection row_section = RowSection::constraints;
  for (;;) {
    const LpTokenData& t = lex_.peek(0);
    if (t.kind == LpToken::end_of_file) cut_short();
    keyword = keyword_here();
    if (keyword != Keyword::none) {
      if (!enter_section(keyword, &section, &row_section)) return;
      continue;
    }
    switch (section) {
      case Section::objective:
        unexpected(t, "'+', '-' or a section keyword");
      case Section::rows:
        parse_row(row_section);
        break;
      case Section::bounds:
        parse_bound();
        break;
      case Section::general:
      case Section::binary:
      case Section::semi_continuous:
        parse_declaration(section);
        break;
      case Section::sos:
        parse_sos();
        break;
      case Section::general_constraints:
        parse_general_constraint();
        break;
    }
  }
}

// Reads the keyword that opens a section (or a kind of rows) and makes it
// the one read, in `*section` and `*row_section`; false for End, after
// which the model is finished.
bool LpParser::enter_section(Keyword keyword, Section* section, RowSection* row_section) {
  const LpTokenData start = lex_.peek(0);
  lex_.next();
  // A set's members end with its section.
  if (sos_open_) m_.sos.members.end_row();
  sos_open_ = false;
  switch (keyword) {
    case Keyword::minimize:
    case Keyword::maximize:
      fail(start, "found " + shown(start) + ": multiple objectives are not supported");
    case Keyword::subject_to:
      if (ascii_lower_case(start.text) == "subject") lex_.text_follows("to", true);
      if (ascii_lower_case(start.text) == "such") lex_.text_follows("that", true);
      *section = Section::rows;
      *row_section = RowSection::constraints;
      break;
    case Keyword::lazy_constraints:
      lex_.text_follows("constraints", true);
      *section = Section::rows;
      *row_section = RowSection::lazy_constraints;
      break;
    case Keyword::user_cuts:
      lex_.text_follows("cuts", true);
      *section = Section::rows;
      *row_section = RowSection::user_cuts;
      break;
    case Keyword::bounds:
      *section = Section::bounds;
      open_declarations(*section, start.line);
      break;
    case Keyword::general:
      if (lex_.text_follows("constraints", true)) {
        *section = Section::general_constraints;
        break;
      }
      *section = Section::general;
      open_declarations(*section, start.line);
      break;
    case Keyword::binary:
      *section = Section::binary;
      open_declarations(*section, start.line);
      break;
    case Keyword::semi_continuous:
      lex_.text_follows("-continuous", true);
      *section = Section::semi_continuous;
      open_declarations(*section, start.line);
      break;
    case Keyword::sos:
      *section = Section::sos;
      break;
    case Keyword::end: {
      const LpTokenData& after = lex_.peek(0);
      if (after.kind != LpToken::end_of_file) unexpected(after, "the end of the file");
      finish();
      return false;
    }
    case Keyword::none:
      break;
  }
  return true;
}

void LpParser::parse_objective(Keyword keyword) {
  m_.sense = keyword == Keyword::maximize ? ObjectiveSense::maximize : ObjectiveSense::minimize;
  const LpTokenData start = lex_.peek(0);
  lex_.next();
  if (lex_.text_follows("multi-objectives", true)) {
    parse_several_objectives(start);
    return;
  }
  if (lex_.peek(0).kind == LpToken::word && keyword_here() == Keyword::none &&
      lex_.peek(1).kind == LpToken::colon) {
    m_.objective_name = lex_.peek(0).text;
    lex_.next();
    lex_.next();
  }
  double constant = 0;
  bool any_column = false;
  quadratic_ = &m_.objective_quadratic;
  quadratic_halved_ = true;
  parse_terms(nullptr, 0, &constant, &any_column);
  quadratic_ = &m_.quadratic_rows.terms;
  quadratic_halved_ = false;
  m_.objective_quadratic.normalise();
  m_.objective_constant = constant;
}

// "Minimize multi-objectives" and the objectives under it, each
// "name: Priority=P Weight=W AbsTol=A RelTol=R" and its terms, up to the
// next section: the first one into the model's objective, the others into
// more_objectives. `start` is the keyword's token.
void LpParser::parse_several_objectives(const LpTokenData& start) {
  label_ends_terms_ = true;
  int count = 0;
  for (;;) {
    const LpTokenData t = lex_.peek(0);
    if (t.kind == LpToken::end_of_file) cut_short();
    if (keyword_here() != Keyword::none) break;
    if (t.kind != LpToken::word || lex_.peek(1).kind != LpToken::colon) {
      unexpected(t, "an objective's name and ':'");
    }
    lex_.next();
    lex_.next();
    const ObjectiveRank rank = parse_objective_rank(t.text);
    double constant = 0;
    bool any_column = false;
    if (count == 0) {
      m_.objective_name = t.text;
      m_.objective_rank = rank;
      quadratic_ = &m_.objective_quadratic;
      quadratic_halved_ = true;
      parse_terms(nullptr, 0, &constant, &any_column);
      m_.objective_quadratic.normalise();
      m_.objective_constant = constant;
    } else {
      objective_terms_.clear();
      // Only the first objective holds quadratic terms in the model.
      quadratic_ = nullptr;
      quadratic_refusal_ =
          "quadratic terms in an objective after the first of several, which this shell does not "
          "take";
      parse_terms(&objective_terms_, 0, &constant, &any_column);
      objective_terms_.end_row_dropping_zeros();
      Objective objective;
      objective.name = t.text;
      objective.rank = rank;
      objective.column = std::move(objective_terms_.column);
      objective.value = std::move(objective_terms_.value);
      objective.constant = constant;
      m_.more_objectives.push_back(std::move(objective));
    }
    ++count;
  }
  quadratic_ = &m_.quadratic_rows.terms;
  quadratic_halved_ = false;
  label_ends_terms_ = false;
  if (count == 0) fail(start, "found '" + start.text + " multi-objectives' without an objective");
}

// The attributes after an objective's label, "Priority=2 Weight=1 AbsTol=0
// RelTol=0", in any order and case, each optional (priority 0, weight 1,
// tolerances 0). `name` is the objective's, for errors.
ObjectiveRank LpParser::parse_objective_rank(const std::string& name) {
  ObjectiveRank rank;
  for (;;) {
    const LpTokenData word = lex_.peek(0);
    if (word.kind != LpToken::word || word.text.size() > 8) return rank;
    const std::string attribute = ascii_lower_case(word.text);
    if (attribute != "priority" && attribute != "weight" && attribute != "abstol" &&
        attribute != "reltol") {
      return rank;
    }
    if (lex_.peek(1).kind != LpToken::equal) return rank;
    lex_.next();
    lex_.next();
    int sign = 1;
    while (lex_.peek(0).kind == LpToken::plus || lex_.peek(0).kind == LpToken::minus) {
      if (lex_.peek(0).kind == LpToken::minus) sign = -sign;
      lex_.next();
    }
    const LpTokenData number = lex_.peek(0);
    if (number.kind != LpToken::number) unexpected(number, "a number");
    const double value = sign * number_of(number);
    lex_.next();
    const std::string owner = " of objective '" + name + "'";
    if (attribute == "priority") {
      if (value != std::floor(value) || std::fabs(value) > 2e9) {
        fail(number, "the priority " + shown(number) + owner + " is not an integer");
      }
      rank.priority = static_cast<int>(value);
    } else if (attribute == "weight") {
      rank.weight = value;
    } else if (value < 0) {
      fail(number, "the tolerance " + word.text + owner + " is negative");
    } else if (attribute == "abstol") {
      rank.abstol = value;
    } else {
      rank.reltol = value;
    }
  }
}

void LpParser::add_term(SparseRows* row, std::size_t row_begin, int j, double value,
                        const LpTokenData& at) {
  const std::size_t c = static_cast<std::size_t>(j);
  flags_[c] |= kHeld;
  if (row == nullptr) {
    m_.objective[c] += value;
    if (!std::isfinite(m_.objective[c])) {
      fail(at, "the coefficients of '" + std::string(column_name(j)) +
                   "' in the objective sum beyond the range of a double");
    }
    return;
  }
  const std::size_t p = row_begin + position_[c];
  if (p < row->column.size() && row->column[p] == j) {
    row->value[p] += value;
    if (!std::isfinite(row->value[p])) {
      fail(at, "the coefficients of '" + std::string(column_name(j)) +
                   "' in this row sum beyond the range of a double");
    }
    return;
  }
  position_[c] = static_cast<std::uint32_t>(row->column.size() - row_begin);
  row->add_entry(j, value);
}

// Reads terms "[sign] [coefficient] name" and constants "[sign] number" for
// as long as they go on, into `row` (the objective when `row` is null) and
// `*constant`. The first term needs no sign; each later one does. A word that
// starts a section ends the terms where no sign comes before it. Returns
// whether any term was read; `*any_column` tells whether one named a column.
bool LpParser::parse_terms(SparseRows* row, std::size_t row_begin, double* constant,
                           bool* any_column) {
  bool first = true;
  for (;;) {
    double sign = 1;
    bool signed_term = false;
    while (lex_.peek(0).kind == LpToken::plus || lex_.peek(0).kind == LpToken::minus) {
      if (lex_.peek(0).kind == LpToken::minus) sign = -sign;
      signed_term = true;
      lex_.next();
    }
    const LpTokenData& t = lex_.peek(0);
    if (!signed_term) {
      if (!first) return true;
      if (t.kind != LpToken::number && t.kind != LpToken::word && t.kind != LpToken::open_bracket) {
        return false;
      }
      if (t.kind == LpToken::word && keyword_here() != Keyword::none) return false;
      if (label_ends_terms_ && t.kind == LpToken::word && lex_.peek(1).kind == LpToken::colon) {
        return false;
      }
    }
    first = false;
    if (t.kind == LpToken::number) {
      const LpTokenData number = t;
      const double value = sign * number_of(number);
      lex_.next();
      const LpTokenData& name = lex_.peek(0);
      // keyword_here() first: it tells a keyword only with one token looked at.
      const bool column_next = name.kind == LpToken::word && keyword_here() == Keyword::none &&
                               !(label_ends_terms_ && lex_.peek(1).kind == LpToken::colon);
      if (column_next) {
        const int j = column(name.text);
        add_term(row, row_begin, j, value, number);
        *any_column = true;
        lex_.next();
      } else if (name.kind == LpToken::open_bracket) {
        fail(name,
             "a coefficient stands before '['; quadratic terms take their coefficients "
             "inside the brackets");
      } else {
        *constant += value;
        if (!std::isfinite(*constant)) {
          fail(number, "the constants sum beyond the range of a double");
        }
      }
    } else if (t.kind == LpToken::word) {
      const int j = column(t.text);
      add_term(row, row_begin, j, sign, t);
      *any_column = true;
      lex_.next();
    } else if (t.kind == LpToken::open_bracket) {
      const LpTokenData open = t;
      parse_quadratic(sign, open);
      *any_column = true;
    } else {
      unexpected(t, "a coefficient or a name");
    }
    const LpTokenData& after = lex_.peek(0);
    if (after.kind == LpToken::other && (after.text == "^" || after.text == "*")) {
      fail(after,
           "found " + shown(after) + " outside brackets; quadratic terms stand inside '[ ... ]'");
    }
  }
}

// The column a name inside the brackets of quadratic terms names, from its
// token `t`. A name may hold brackets (x[1]); a ']' that it does not open
// ("y]" in "[ x * y]", "y]/2" in "[ x * y]/2") ends the terms there, which
// `*closes` tells, and what follows it in the word is kept in
// quadratic_rest_, as a token of its own.
int LpParser::quadratic_column(const LpTokenData& t, bool* closes) {
  if (t.kind != LpToken::word) unexpected(t, "a name");
  std::string_view name = t.text;
  *closes = false;
  int depth = 0;
  for (std::size_t k = 0; k < name.size(); ++k) {
    depth += name[k] == '[' ? 1 : name[k] == ']' ? -1 : 0;
    if (depth >= 0) continue;
    quadratic_rest_ = t;
    quadratic_rest_.text = std::string(name.substr(k + 1));
    quadratic_rest_.column += static_cast<std::int64_t>(k) + 1;
    name = name.substr(0, k);
    *closes = true;
    break;
  }
  const int j = column(name);
  flags_[static_cast<std::size_t>(j)] |= kHeld;
  return j;
}

// Reads quadratic terms "[ c x ^ 2 + c x * y ... ]" from the '[' at `open`,
// each term's coefficient times `sign`, into quadratic_; in the objective
// the brackets end in "/ 2", which halves every coefficient.
void LpParser::parse_quadratic(double sign, const LpTokenData& open) {
  if (quadratic_ == nullptr) fail(open, quadratic_refusal_);
  lex_.next();
  bool first = true;
  bool closed = false;
  while (!closed) {
    double term_sign = sign;
    bool signed_term = false;
    while (lex_.peek(0).kind == LpToken::plus || lex_.peek(0).kind == LpToken::minus) {
      if (lex_.peek(0).kind == LpToken::minus) term_sign = -term_sign;
      signed_term = true;
      lex_.next();
    }
    const LpTokenData& t = lex_.peek(0);
    if (!signed_term && t.kind == LpToken::other && t.text == "]") {
      if (first) fail(t, "the brackets of quadratic terms hold no term");
      lex_.next();
      break;
    }
    if (!first && !signed_term) unexpected(t, "'+', '-' or ']'");
    first = false;
    double coefficient = term_sign;
    if (t.kind == LpToken::number) {
      coefficient *= number_of(t);
      lex_.next();
    }
    const LpTokenData left = lex_.peek(0);
    const int i = quadratic_column(left, &closed);
    lex_.next();
    const LpTokenData& op = lex_.peek(0);
    int j = -1;
    if (!closed && op.kind == LpToken::other && op.text == "^") {
      lex_.next();
      const LpTokenData& power = lex_.peek(0);
      if (power.kind != LpToken::number || number_of(power) != 2) {
        unexpected(power, "the power 2 after '^'");
      }
      lex_.next();
      j = i;
    } else if (!closed && op.kind == LpToken::other && op.text == "*") {
      lex_.next();
      j = quadratic_column(lex_.peek(0), &closed);
      lex_.next();
    } else {
      fail(left, "the term of " + shown(left) +
                     " inside the brackets of quadratic terms is not a product ('^ 2' or "
                     "'* name')");
    }
    if (!std::isfinite(coefficient)) {
      fail(left, "the coefficient lies beyond the range of a double");
    }
    quadratic_->add(i, j, quadratic_halved_ ? coefficient / 2 : coefficient);
  }
  // The terms of one pair summed, as the linear ones are, where the sum
  // must stay a double.
  const std::size_t from =
      quadratic_ == &m_.objective_quadratic ? 0 : m_.quadratic_rows.start.back();
  quadratic_->normalise(from);
  for (std::size_t k = from; k < quadratic_->size(); ++k) {
    if (std::isfinite(quadratic_->value[k])) continue;
    fail(open, "the quadratic terms of '" + std::string(column_name(quadratic_->first[k])) +
                   "' and '" + std::string(column_name(quadratic_->second[k])) +
                   "' sum beyond the range of a double");
  }
  // What follows the ']': the rest of the word that held it, or the next
  // token.
  const bool glued = !quadratic_rest_.text.empty();
  const LpTokenData after = glued ? quadratic_rest_ : lex_.peek(0);
  quadratic_rest_.text.clear();
  const bool slash = after.kind == LpToken::word && after.text.front() == '/';
  if (!quadratic_halved_) {
    if (slash) fail(after, "the quadratic terms of a row take no '/ 2'; only the objective's do");
    if (glued) unexpected(after, "a blank after ']'");
    return;
  }
  if (!slash) unexpected(after, "'/ 2' after the quadratic terms of the objective");
  if (!glued) lex_.next();
  double divisor = 0;
  std::string written = after.text;
  if (after.text.size() > 1) {
    const std::string_view digits = std::string_view(after.text).substr(1);
    const auto result = std::from_chars(digits.data(), digits.data() + digits.size(), divisor);
    if (result.ec != std::errc() || result.ptr != digits.data() + digits.size()) divisor = 0;
  } else if (lex_.peek(0).kind == LpToken::number) {
    written += " " + lex_.peek(0).text;
    divisor = number_of(lex_.peek(0));
    lex_.next();
  }
  if (divisor != 2) {
    fail(after, "the quadratic terms of the objective end in '/ 2', not '" + written + "'");
  }
}

// Whether a right-hand side stands next: a number or inf, signed or not,
// followed by a sense (the start of "lo <= expression").
bool LpParser::rhs_ahead() {
  int k = 0;
  while (k < 2 && (lex_.peek(k).kind == LpToken::plus || lex_.peek(k).kind == LpToken::minus)) ++k;
  const LpTokenData& t = lex_.peek(k);
  if (t.kind != LpToken::number && !is_infinity_word(t)) return false;
  return is_sense(lex_.peek(k + 1).kind);
}

// The place of the number in a right-hand side that starts here: after its
// signs.
int LpParser::rhs_number_offset() {
  int k = 0;
  while (k < 2 && (lex_.peek(k).kind == LpToken::plus || lex_.peek(k).kind == LpToken::minus)) ++k;
  return k;
}

// Refuses an infinite right-hand side that no activity meets: +infinity as a
// lower bound, -infinity as an upper one, either in an equation.
void LpParser::refuse_unreachable(double value, bool lower_side, bool equation,
                                  const LpTokenData& at) {
  if ((equation && !std::isfinite(value)) || (lower_side && value == kInfinity) ||
      (!lower_side && value == -kInfinity)) {
    fail(at, "the right-hand side " + shown(at) + " is infinite, so no activity satisfies the row");
  }
}

// Reads "[sign] number" or "[sign] inf" where a bound or right-hand side
// stands; `*sign_out` gets -1 when a minus came before it.
double LpParser::parse_rhs(int* sign_out) {
  int sign = 1;
  while (lex_.peek(0).kind == LpToken::plus || lex_.peek(0).kind == LpToken::minus) {
    if (lex_.peek(0).kind == LpToken::minus) sign = -sign;
    lex_.next();
  }
  const LpTokenData& t = lex_.peek(0);
  if (t.kind != LpToken::number && !is_infinity_word(t)) unexpected(t, "a number");
  const double value = bound_number_of(t, sign);
  lex_.next();
  if (sign_out != nullptr) *sign_out = sign;
  return value;
}

// Reads the label "name :" that opens a statement at `start` into name_
// (which it empties where there is none); tells whether there was one.
bool LpParser::take_label(const LpTokenData& start) {
  name_.clear();
  if (start.kind != LpToken::word || lex_.peek(1).kind != LpToken::colon) return false;
  name_ = start.text;
  lex_.next();
  lex_.next();
  return true;
}

void LpParser::parse_row(RowSection section) {
  const LpTokenData start = lex_.peek(0);
  const bool named = take_label(start);
  if (!named && start.kind != LpToken::word && start.kind != LpToken::number &&
      start.kind != LpToken::plus && start.kind != LpToken::minus &&
      start.kind != LpToken::open_bracket && !is_sense(start.kind) && !is_infinity_word(start)) {
    unexpected(start, "a row or a section keyword");
  }
  parse_row_body(start, named, section);
}

// A row from after its label: `start` is the row's first token (its
// label's, where it has one); name_ holds the label.
void LpParser::parse_row_body(const LpTokenData& start, bool named, RowSection section) {
  const LpTokenData first = lex_.peek(0);
  ParsedRow row;
  if (is_sense(first.kind)) {
    row = parse_row_without_terms();
  } else if (rhs_ahead()) {
    row = parse_ranged_row(first);
  } else if (!parse_plain_row(first, named, &row)) {
    return;  // an indicator constraint, read as such
  }
  // An infinite bound that every activity meets is no bound.
  if (!std::isfinite(row.lower) || !std::isfinite(row.upper)) {
    if (std::isfinite(row.lower)) {
      row.sense = RowSense::greater_equal;
    } else if (std::isfinite(row.upper)) {
      row.sense = RowSense::less_equal;
    } else {
      row.sense = RowSense::free;
    }
  } else if (row.sense == RowSense::ranged && row.lower == row.upper) {
    row.sense = RowSense::equal;
  }
  warn_of_row(row, named, start.line, first.line);
  commit_row(name_, named, row.sense, row.lower, row.upper, section, start.line);
}

// A row of no terms, "c: <= 9": a row ends at its right-hand side, so a
// sense where a row begins opens a row of its own, of activity 0.
ParsedRow LpParser::parse_row_without_terms() {
  ParsedRow row;
  row.without_terms = true;
  const LpToken op = lex_.peek(0).kind;
  lex_.next();
  const LpTokenData rhs_token = lex_.peek(rhs_number_offset());
  const double rhs = parse_rhs();
  refuse_unreachable(rhs, op == LpToken::greater_equal, op == LpToken::equal, rhs_token);
  row.sense = sense_of(op);
  if (op != LpToken::greater_equal) row.upper = rhs;
  if (op != LpToken::less_equal) row.lower = rhs;
  return row;
}

// "lo <= expression [<= hi]", or the same with >= or a single =, from the
// row's `first` token.
ParsedRow LpParser::parse_ranged_row(const LpTokenData& first) {
  SparseRows& rows = m_.rows;
  const std::size_t row_begin = rows.column.size();
  ParsedRow row;
  const LpTokenData left_token = lex_.peek(rhs_number_offset());
  const double left = parse_rhs();
  const LpToken op = lex_.peek(0).kind;
  refuse_unreachable(left, op == LpToken::less_equal, op == LpToken::equal, left_token);
  lex_.next();
  const LpTokenData expression_start = lex_.peek(0);
  bool any_column = false;
  parse_terms(&rows, row_begin, &row.constant, &any_column);
  if (!any_column) unexpected(expression_start, "a coefficient and a name");
  // "lo <= expression" bounds the expression from below.
  row.sense = op == LpToken::less_equal      ? RowSense::greater_equal
              : op == LpToken::greater_equal ? RowSense::less_equal
                                             : RowSense::equal;
  double second = 0;
  LpToken second_op = LpToken::other;
  LpTokenData second_token;
  if (is_sense(lex_.peek(0).kind)) {
    second_op = lex_.peek(0).kind;
    second_token = lex_.peek(0);
    lex_.next();
    if (op == LpToken::equal || second_op != op) {
      unexpected(second_token, "the end of the row or a second sense like the first");
    }
    const LpTokenData second_value = lex_.peek(rhs_number_offset());
    second = parse_rhs();
    refuse_unreachable(second, op == LpToken::greater_equal, false, second_value);
  }
  // left op expression + constant [op second]
  const double near = left - row.constant;
  if (std::isfinite(left) && !std::isfinite(near)) {
    fail(first, "the right-hand side less the constants lies beyond the range of a double");
  }
  if (op == LpToken::less_equal || op == LpToken::equal) row.lower = near;
  if (op == LpToken::greater_equal || op == LpToken::equal) row.upper = near;
  if (second_op != LpToken::other) {
    const double far = second - row.constant;
    if (std::isfinite(second) && !std::isfinite(far)) {
      fail(first, "the right-hand side less the constants lies beyond the range of a double");
    }
    if (op == LpToken::less_equal) row.upper = far;
    if (op == LpToken::greater_equal) row.lower = far;
    row.sense = RowSense::ranged;
  }
  return row;
}

// "expression op rhs", from the row's `first` token, into `*row`; or, where
// "->" follows, the condition "name = 0" or "name = 1" of an indicator
// constraint, which it reads to its end and adds to the model, and returns
// false.
bool LpParser::parse_plain_row(const LpTokenData& first, bool named, ParsedRow* row) {
  SparseRows& rows = m_.rows;
  const std::size_t row_begin = rows.column.size();
  bool any_column = false;
  const bool any_term = parse_terms(&rows, row_begin, &row->constant, &any_column);
  const LpTokenData& op_token = lex_.peek(0);
  if (!any_term) unexpected(op_token, "a coefficient or a name");
  if (!is_sense(op_token.kind)) unexpected(op_token, "'+', '-', '<=', '>=' or '='");
  const LpToken op = op_token.kind;
  lex_.next();
  const LpTokenData rhs_token = lex_.peek(rhs_number_offset());
  const double rhs = parse_rhs();
  refuse_unreachable(rhs, op == LpToken::greater_equal, op == LpToken::equal, rhs_token);
  if (lex_.peek(0).kind == LpToken::arrow) {
    const bool condition = op == LpToken::equal && row->constant == 0 && (rhs == 0 || rhs == 1) &&
                           rows.column.size() == row_begin + 1 && rows.value[row_begin] == 1 &&
                           m_.quadratic_rows.terms.size() == m_.quadratic_rows.start.back();
    if (!condition) {
      fail(lex_.peek(0), "found '->' after a condition other than 'name = 0' or 'name = 1'");
    }
    const int indicator_column = rows.column[row_begin];
    rows.column.resize(row_begin);
    rows.value.resize(row_begin);
    lex_.next();
    parse_indicator(first, name_, named, indicator_column, static_cast<int>(rhs));
    return false;
  }
  row->sense = sense_of(op);
  const double bound = rhs - row->constant;
  if (std::isfinite(rhs) && !std::isfinite(bound)) {
    fail(rhs_token, "the right-hand side less the constants lies beyond the range of a double");
  }
  if (op == LpToken::less_equal || op == LpToken::equal) row->upper = bound;
  if (op == LpToken::greater_equal || op == LpToken::equal) row->lower = bound;
  return true;
}

// Tells of a row whose range is empty, that has a constant beside its
// terms, or that has no terms; `line` is that of the row's start,
// `first_line` that of what follows its label.
void LpParser::warn_of_row(const ParsedRow& row, bool named, std::int64_t line,
                           std::int64_t first_line) {
  if (row.lower > row.upper) {
    std::string text = "the range of this row is empty (lower bound ";
    append_number(text, row.lower);
    text += " above upper bound ";
    append_number(text, row.upper);
    text += ')';
    warn(Warning::empty_row_range, first_line, text);
  }
  if (row.constant != 0) {
    // Read as written: the constant counts in the activity, so it moves to
    // the other side. Readers of the format differ here, which the log says.
    std::string text = named ? "row '" + name_ + "'" : std::string("this row");
    text += " has the constant ";
    append_number(text, row.constant);
    text +=
        " beside its terms; it is moved to the other side, as the row reads (other readers "
        "refuse such a row or drop the constant)";
    warn(Warning::constant_beside_terms, line, text);
  }
  if (row.without_terms) {
    std::string text = named ? "row '" + name_ + "'" : std::string("this row");
    if (row.lower <= 0 && row.upper >= 0) {
      text += " has no terms; as most readers of the format do, it is kept with no entries";
    } else {
      text +=
          " has no terms, and its activity 0 lies outside its bounds, so the model is "
          "infeasible";
    }
    warn(Warning::row_without_terms, line, text);
  }
}

void LpParser::commit_row(std::string_view name, bool named, RowSense sense, double lower,
                          double upper, RowSection section, std::int64_t line) {
  // Drop the entries that are, or summed to, 0.
  m_.rows.end_row_dropping_zeros();
  if (QuadraticRows& q = m_.quadratic_rows; q.terms.size() > q.start.back()) {
    q.end_part(m_.row_count());
  }
  m_.row_sense.push_back(sense);
  m_.row_lower.push_back(lower);
  m_.row_upper.push_back(upper);
  m_.row_unnamed.push_back(!named);
  m_.row_section.push_back(section);
  if (!named) {
    // The name it has unless the file gives that name to something else;
    // finish() renames the unnamed rows in that case.
    generated_name_.assign("c").append(std::to_string(m_.row_names.size() + 1));
    m_.row_names.add(generated_name_);
    return;
  }
  bool added = false;
  row_index_.find_or_add(m_.row_names, name, &added);
  if (!added) {
    m_.row_names.add(name);
    warn(Warning::row_name_taken, line,
         "a row named '" + std::string(name) + "' comes earlier in the file");
  }
}

void LpParser::parse_indicator(const LpTokenData& start, std::string_view name, bool named,
                               int column, int value) {
  SparseRows& rows = m_.indicators.rows;
  const std::size_t row_begin = rows.column.size();
  double constant = 0;
  bool any_column = false;
  const LpTokenData expression_start = lex_.peek(0);
  QuadraticTerms* const quadratic = quadratic_;
  quadratic_ = nullptr;
  quadratic_refusal_ =
      "quadratic terms in an indicator constraint, which the format does not allow";
  parse_terms(&rows, row_begin, &constant, &any_column);
  quadratic_ = quadratic;
  if (!any_column) unexpected(expression_start, "a coefficient and a name");
  const LpTokenData& op_token = lex_.peek(0);
  if (!is_sense(op_token.kind)) unexpected(op_token, "'+', '-', '<=', '>=' or '='");
  const RowSense sense = sense_of(op_token.kind);
  lex_.next();
  const LpTokenData rhs_token = lex_.peek(0);
  const double rhs = parse_rhs() - constant;
  if (!std::isfinite(rhs)) {
    fail(rhs_token, "the right-hand side of an indicator row must be finite");
  }
  rows.end_row_dropping_zeros();
  m_.indicators.names.add(named ? name : std::string_view());
  indicator_unnamed_.push_back(!named);
  m_.indicators.column.push_back(column);
  m_.indicators.value.push_back(static_cast<std::uint8_t>(value));
  m_.indicators.sense.push_back(sense);
  m_.indicators.rhs.push_back(rhs);
  indicator_place_.push_back({start.line, start.column});
}

namespace {

// The function forms of general constraints, which this shell refuses.
bool is_function_form(const std::string& word) {
  static const char* const kForms[] = {"exp", "expa", "log", "log_2", "loga",    "pow",
                                       "sin", "cos",  "tan", "poly",  "logistic"};
  for (const char* form : kForms) {
    if (word == form) return true;
  }
  return false;
}

// Whether `t` belongs to the points of a PWL, whose tokens the lexer cuts
// anywhere ("(0," "0" ")"): a number, a sign, or a word of brackets,
// commas, digits, periods and exponents that holds a bracket or a comma.
bool is_point_token(const LpTokenData& t) {
  if (t.kind == LpToken::number || t.kind == LpToken::plus || t.kind == LpToken::minus) {
    return true;
  }
  if (t.kind != LpToken::word) return false;
  if (t.text.find_first_not_of("(),.0123456789eE") != std::string::npos) return false;
  return t.text.find_first_of("(),") != std::string::npos;
}

}  // namespace

// One statement of General Constraints: "[name:] r = MAX ( x , y , 3 )",
// MIN, "ABS ( x )", "AND ( b1 , b2 )", OR, "NORM ( 1 ) ( x , y )" (1 or
// INF), "PWL ( x ) : ( 0 , 0 ) ( 1 , 2 )", or an indicator constraint; a
// function form (EXP, LOG, POW, ...) with or without its "( FuncPieces=...
// )" options is refused by name.
void LpParser::parse_general_constraint() {
  const LpTokenData start = lex_.peek(0);
  const bool named = take_label(start);
  bool options = false;
  if (lex_.peek(0).kind == LpToken::word && lex_.peek(0).text == "(") {
    // "( FuncPieces=-1 )": options of a function form, up to the bracket.
    options = true;
    while (!(lex_.peek(0).kind == LpToken::word && lex_.peek(0).text == ")")) {
      if (lex_.peek(0).kind == LpToken::end_of_file) cut_short();
      lex_.next();
    }
    lex_.next();
  }
  const LpTokenData result = lex_.peek(0);
  if (result.kind != LpToken::word || lex_.peek(1).kind != LpToken::equal ||
      lex_.peek(2).kind != LpToken::word) {
    if (options) unexpected(lex_.peek(2), "a function");
    parse_row_body(start, named, RowSection::constraints);  // an indicator, or a row
    return;
  }
  const LpTokenData function = lex_.peek(2);
  const std::string word = ascii_lower_case(function.text);
  if (is_function_form(word)) {
    fail(function,
         "function constraints ('" + function.text + "'), which this shell does not solve");
  }
  GeneralConstraint g;
  if (word == "max") {
    g.kind = GeneralKind::max;
  } else if (word == "min") {
    g.kind = GeneralKind::min;
  } else if (word == "abs") {
    g.kind = GeneralKind::abs;
  } else if (word == "and") {
    g.kind = GeneralKind::all;
  } else if (word == "or") {
    g.kind = GeneralKind::any;
  } else if (word == "norm") {
    g.kind = GeneralKind::norm1;
  } else if (word == "pwl") {
    g.kind = GeneralKind::pwl;
  } else {
    unexpected(function, "MAX, MIN, ABS, AND, OR, NORM, PWL or a function");
  }
  g.name = name_;
  g.result = column(result.text);
  flags_[static_cast<std::size_t>(g.result)] |= kHeld;
  lex_.next();
  lex_.next();
  lex_.next();
  if (g.kind == GeneralKind::norm1) {
    // "( 1 )" or "( INF )"; "( 2 )" is quadratic.
    const LpTokenData open = lex_.peek(0);
    const LpTokenData order = lex_.peek(1);
    const LpTokenData close = lex_.peek(2);
    if (open.kind != LpToken::word || open.text != "(") unexpected(open, "'('");
    if (close.kind != LpToken::word || close.text != ")") unexpected(close, "')'");
    if (order.kind == LpToken::number && order.text == "2") {
      fail(function,
           "the 2-norm ('NORM ( 2 )'), a quadratic constraint, which this shell does "
           "not solve");
    }
    if (is_infinity_word(order)) {
      g.kind = GeneralKind::norm_inf;
    } else if (order.kind != LpToken::number || number_of(order) != 1) {
      unexpected(order, "'1', '2' or 'INF'");
    }
    lex_.next();
    lex_.next();
    lex_.next();
  }
  parse_general_arguments(g, function);
  if (g.kind == GeneralKind::pwl) parse_pwl_points(g);
  g.line = function.line;
  m_.general_constraints.push_back(std::move(g));
  general_place_.push_back({function.line, function.column});
  general_unnamed_.push_back(!named);
}

// "( x , y , 3 )": the arguments of `g`, columns and (for MAX and MIN)
// numbers, separated by blank-separated commas; `function` names it.
void LpParser::parse_general_arguments(GeneralConstraint& g, const LpTokenData& function) {
  const LpTokenData open = lex_.peek(0);
  if (open.kind != LpToken::word || open.text != "(") unexpected(open, "'('");
  lex_.next();
  const bool constants = g.kind == GeneralKind::max || g.kind == GeneralKind::min;
  for (bool first = true;; first = false) {
    const LpTokenData t = lex_.peek(0);
    if (t.kind == LpToken::word && t.text == ")" && !first) break;
    if (!first) {
      if (t.kind != LpToken::word || t.text != ",") unexpected(t, "',' or ')'");
      lex_.next();
    }
    const LpTokenData argument = lex_.peek(0);
    if (argument.kind == LpToken::word && argument.text != "," && argument.text != ")" &&
        argument.text != "(") {
      const int j = column(argument.text);
      flags_[static_cast<std::size_t>(j)] |= kHeld;
      g.columns.push_back(j);
      lex_.next();
      continue;
    }
    if (!constants || (argument.kind != LpToken::number && argument.kind != LpToken::plus &&
                       argument.kind != LpToken::minus)) {
      unexpected(argument, constants ? "a column or a number" : "a column");
    }
    const LpTokenData number = lex_.peek(rhs_number_offset());
    const double value = parse_rhs();
    if (!std::isfinite(value)) fail(number, "the constant " + shown(number) + " is infinite");
    const bool max = g.kind == GeneralKind::max;
    g.constant = !g.has_constant ? value
                 : max           ? std::max(g.constant, value)
                                 : std::min(g.constant, value);
    g.has_constant = true;
  }
  lex_.next();
  const std::size_t count = g.columns.size();
  const bool one = g.kind == GeneralKind::abs || g.kind == GeneralKind::pwl;
  if ((one && count != 1) || count + (g.has_constant ? 1 : 0) == 0) {
    fail(function, "'" + function.text + "' takes " +
                       (one ? "one column" : "at least one argument") + ", not " +
                       std::to_string(count));
  }
}

// ": ( 0 , 0 ) ( 1 , 2 )": the points of a PWL, x in non-decreasing order,
// however blanks cut them.
void LpParser::parse_pwl_points(GeneralConstraint& g) {
  const LpTokenData colon = lex_.peek(0);
  if (colon.kind != LpToken::colon) unexpected(colon, "':' before the points");
  lex_.next();
  const LpTokenData first = lex_.peek(0);
  std::string text;
  while (is_point_token(lex_.peek(0))) {
    text += lex_.peek(0).text;
    lex_.next();
  }
  std::size_t k = 0;
  const auto malformed = [&]() {
    fail(first, "found '" + text.substr(0, 40) +
                    "' where points such as '( 0 , 0 ) ( 1 , 2 )' were expected");
  };
  const auto number = [&]() {
    const char* begin = text.c_str() + k;
    char* end = nullptr;
    const double value = std::strtod(begin, &end);
    if (end == begin || !std::isfinite(value)) malformed();
    k += static_cast<std::size_t>(end - begin);
    return value;
  };
  const auto expect = [&](char c) {
    if (k >= text.size() || text[k] != c) malformed();
    ++k;
  };
  while (k < text.size()) {
    expect('(');
    const double x = number();
    expect(',');
    const double y = number();
    expect(')');
    if (!g.point_x.empty() && x < g.point_x.back()) {
      fail(first, "the points of a PWL must come in non-decreasing order of x");
    }
    g.point_x.push_back(x);
    g.point_y.push_back(y);
  }
  if (g.point_x.empty()) malformed();
}

void LpParser::set_lower(int j, double value, const LpTokenData& at) {
  if (value == kInfinity) {
    fail(at, "the lower bound " + shown(at) + " is infinite, so column '" +
                 std::string(column_name(j)) + "' can take no value");
  }
  m_.column_lower[static_cast<std::size_t>(j)] = value;
  flags_[static_cast<std::size_t>(j)] |= kLowerSet;
}

void LpParser::set_upper(int j, double value, const LpTokenData& at) {
  if (value == -kInfinity) {
    fail(at, "the upper bound " + shown(at) + " is minus infinity, so column '" +
                 std::string(column_name(j)) + "' can take no value");
  }
  m_.column_upper[static_cast<std::size_t>(j)] = value;
  flags_[static_cast<std::size_t>(j)] |= kUpperSet;
}

// One bound: "x free", "x op v", "v op x", "v op x op w" (both ops alike,
// <= or >=), where v and w are numbers or inf, signed or not.
void LpParser::parse_bound() {
  const LpTokenData start = lex_.peek(0);
  auto note_line = [&](int j) {
    if (bound_line_.size() < m_.column_lower.size()) bound_line_.resize(m_.column_lower.size(), 0);
    bound_line_[static_cast<std::size_t>(j)] = start.line;
    declared_.push_back(j);
  };
  const bool number_first =
      start.kind != LpToken::word || (is_infinity_word(start) && is_sense(lex_.peek(1).kind) &&
                                      lex_.peek(2).kind == LpToken::word);
  if (!number_first) {
    const int j = column(start.text);
    lex_.next();
    note_line(j);
    const LpTokenData& op_token = lex_.peek(0);
    if (op_token.kind == LpToken::word && ascii_lower_case(op_token.text) == "free") {
      m_.column_lower[static_cast<std::size_t>(j)] = -kInfinity;
      m_.column_upper[static_cast<std::size_t>(j)] = kInfinity;
      flags_[static_cast<std::size_t>(j)] |= kLowerSet | kUpperSet;
      lex_.next();
      return;
    }
    if (!is_sense(op_token.kind)) unexpected(op_token, "'free', '<=', '>=' or '='");
    const LpToken op = op_token.kind;
    lex_.next();
    const LpTokenData value_token = lex_.peek(rhs_number_offset());
    const double value = parse_rhs();
    if (op == LpToken::equal && !std::isfinite(value)) {
      fail(value_token, "a column cannot be fixed at the infinite value " + shown(value_token));
    }
    if (op != LpToken::greater_equal) set_upper(j, value, value_token);
    if (op != LpToken::less_equal) set_lower(j, value, value_token);
    return;
  }
  if (start.kind != LpToken::number && start.kind != LpToken::plus &&
      start.kind != LpToken::minus && !is_infinity_word(start)) {
    unexpected(start, "a bound or a section keyword");
  }
  const LpTokenData value_token = lex_.peek(rhs_number_offset());
  const double value = parse_rhs();
  const LpTokenData& op_token = lex_.peek(0);
  if (!is_sense(op_token.kind)) unexpected(op_token, "'<=', '>=' or '='");
  const LpToken op = op_token.kind;
  lex_.next();
  const LpTokenData& name = lex_.peek(0);
  if (name.kind != LpToken::word) unexpected(name, "a name");
  const int j = column(name.text);
  lex_.next();
  note_line(j);
  if (op == LpToken::equal && !std::isfinite(value)) {
    fail(value_token, "a column cannot be fixed at the infinite value " + shown(value_token));
  }
  if (op != LpToken::greater_equal) set_lower(j, value, value_token);
  if (op != LpToken::less_equal) set_upper(j, value, value_token);
  if (op == LpToken::equal || !is_sense(lex_.peek(0).kind)) return;
  const LpTokenData second_op = lex_.peek(0);
  if (second_op.kind != op) {
    unexpected(second_op, "the end of the bound or a second sense like the first");
  }
  lex_.next();
  const LpTokenData second_token = lex_.peek(rhs_number_offset());
  const double second = parse_rhs();
  if (op == LpToken::less_equal) {
    set_upper(j, second, second_token);
  } else {
    set_lower(j, second, second_token);
  }
}

void LpParser::parse_declaration(Section section) {
  const LpTokenData& t = lex_.peek(0);
  if (t.kind != LpToken::word) unexpected(t, "a name or a section keyword");
  const std::size_t c = static_cast<std::size_t>(column(t.text));
  const std::uint8_t flag = section == Section::general  ? kGeneral
                            : section == Section::binary ? kBinary
                                                         : kSemi;
  if ((flags_[c] & flag) != 0) {
    const char* name = section == Section::general  ? "General"
                       : section == Section::binary ? "Binary"
                                                    : "Semi-continuous";
    warn(Warning::declared_twice, t.line,
         "column '" + t.text + "' is declared twice in the " + name + " section");
  }
  flags_[c] |= flag;
  declared_.push_back(static_cast<int>(c));
  lex_.next();
}

void LpParser::open_declarations(Section section, std::int64_t line) {
  declarations_.push_back({section, line, declared_.size()});
}

// One step of an SOS section: a set's head "[name:] S1::" or "S2::", or a
// member "name:weight" of the set opened last.
void LpParser::parse_sos() {
  const LpTokenData start = lex_.peek(0);
  if (start.kind != LpToken::word) unexpected(start, "a set, a member or a section keyword");
  auto set_type = [&](const LpTokenData& t) -> std::uint8_t {
    const std::string type = ascii_lower_case(t.text);
    if (type != "s1" && type != "s2") unexpected(t, "'S1' or 'S2'");
    return type == "s1" ? 1 : 2;
  };
  auto open_set = [&](std::string_view name, bool named, std::uint8_t type) {
    if (sos_open_) m_.sos.members.end_row();
    m_.sos.names.add(name);
    sos_unnamed_.push_back(!named);
    m_.sos.type.push_back(type);
    sos_open_ = true;
  };
  if (lex_.peek(1).kind == LpToken::double_colon) {
    open_set("", false, set_type(start));
    lex_.next();
    lex_.next();
    return;
  }
  if (lex_.peek(1).kind != LpToken::colon) unexpected(lex_.peek(1), "':' or '::'");
  const LpTokenData& third = lex_.peek(2);
  if (third.kind == LpToken::word) {
    if (lex_.peek(3).kind != LpToken::double_colon) unexpected(lex_.peek(3), "'::'");
    open_set(start.text, true, set_type(third));
    for (int k = 0; k < 4; ++k) lex_.next();
    return;
  }
  if (!sos_open_) unexpected(start, "a set's head such as 'S1::'");
  if (third.kind != LpToken::number) unexpected(third, "a weight");
  const double weight = number_of(third);
  const int j = column(start.text);
  flags_[static_cast<std::size_t>(j)] |= kHeld;
  m_.sos.members.add_entry(j, weight);
  for (int k = 0; k < 3; ++k) lex_.next();
}

// A binary column takes 0 and 1 for the bounds that the Bounds section
// leaves unset and keeps those it sets, whichever section comes first: the
// meaning most readers of the format give it. A column so left with bounds
// other than [0, 1] is told of, and is an integer one where they go beyond
// [0, 1].
void LpParser::keep_binary_bounds() {
  for (std::size_t j = 0; j < flags_.size(); ++j) {
    const std::uint8_t f = flags_[j];
    if ((f & kBinary) == 0) continue;
    if ((f & kLowerSet) == 0) m_.column_lower[j] = 0;
    if ((f & kUpperSet) == 0) m_.column_upper[j] = 1;
    const double lower = m_.column_lower[j], upper = m_.column_upper[j];
    if (lower == 0 && upper == 1) continue;
    std::string text = "column '";
    text.append(column_name(static_cast<int>(j)))
        .append("' is declared binary and keeps the ")
        .append((f & kLowerSet) != 0 && (f & kUpperSet) != 0 ? "bounds"
                : (f & kLowerSet) != 0                       ? "lower bound"
                                                             : "upper bound")
        .append(" of the Bounds section, as most readers of the format do: ");
    if (lower <= upper) {
      text += "its values lie in [";
      append_number(text, lower);
      text += ", ";
      append_number(text, upper);
      text += "], not [0, 1]";
    } else {
      text += "that leaves it no value (lower bound ";
      append_number(text, lower);
      text += " above upper bound ";
      append_number(text, upper);
      text += "), so the model is infeasible";
    }
    warn(Warning::binary_bounds_kept, bound_line_[j], text);
  }
}

// Tells of each declaration section that names columns which neither the
// objective nor any row, set or indicator holds: most often a misspelt name,
// or a section keyword that was read as names.
void LpParser::warn_of_names_held_nowhere() {
  constexpr std::size_t kNamesShown = 5;
  std::vector<bool> counted(flags_.size(), false);
  for (std::size_t s = 0; s < declarations_.size(); ++s) {
    const std::size_t end =
        s + 1 < declarations_.size() ? declarations_[s + 1].first : declared_.size();
    std::size_t found = 0;
    std::string names;
    for (std::size_t k = declarations_[s].first; k < end; ++k) {
      const std::size_t j = static_cast<std::size_t>(declared_[k]);
      if ((flags_[j] & kHeld) != 0 || counted[j]) continue;
      counted[j] = true;
      if (found < kNamesShown) {
        if (found > 0) names += ", ";
        names.append(column_name(static_cast<int>(j)));
      } else if (found == kNamesShown) {
        names += ", ...";
      }
      ++found;
    }
    for (std::size_t k = declarations_[s].first; k < end; ++k) {
      counted[static_cast<std::size_t>(declared_[k])] = false;
    }
    if (found == 0) continue;
    std::string text = "the section '";
    text.append(section_title(declarations_[s].section))
        .append("' names ")
        .append(std::to_string(found))
        .append(found == 1 ? " column" : " columns")
        .append(" that no row or objective holds: ")
        .append(names);
    warn(Warning::names_held_nowhere, declarations_[s].line, text);
  }
}

// Puts after the last warning shown of each kind a line that counts the
// warnings of that kind not shown.
void LpParser::count_hidden_warnings() {
  if (warnings_ == nullptr) return;
  // From the last place on, so that the places before stay where they are.
  std::vector<std::pair<std::size_t, std::size_t>> places;  // (after, kind)
  for (std::size_t kind = 0; kind < kWarningKinds; ++kind) {
    if (tallies_[kind].hidden > 0) places.emplace_back(tallies_[kind].after, kind);
  }
  std::sort(places.begin(), places.end());
  for (auto place = places.rbegin(); place != places.rend(); ++place) {
    const Tally& tally = tallies_[place->second];
    std::string text = std::to_string(tally.hidden);
    text.append(tally.hidden == 1 ? " more warning" : " more warnings")
        .append(" of this kind (")
        .append(warning_topic(static_cast<Warning>(place->second)))
        .append(tally.hidden == 1 ? ") is not shown" : ") are not shown");
    warnings_->insert(warnings_->begin() + static_cast<std::ptrdiff_t>(place->first),
                      std::move(text));
  }
}

void LpParser::finish() {
  const std::size_t columns = m_.column_lower.size();
  keep_binary_bounds();
  // Kinds from the declarations; an indicator's column must be binary.
  for (std::size_t k = 0; k < m_.indicators.column.size(); ++k) {
    const std::size_t j = static_cast<std::size_t>(m_.indicators.column[k]);
    const bool unit_bounds = within_unit_range(m_.column_lower[j], m_.column_upper[j]);
    if ((flags_[j] & (kGeneral | kBinary)) == 0 || (flags_[j] & kSemi) != 0 || !unit_bounds) {
      lex_.fail_at(indicator_place_[k].line, indicator_place_[k].column,
                   "the indicator column '" + std::string(column_name(static_cast<int>(j))) +
                       "' is not binary; declare it in a Binary section");
    }
    flags_[j] |= kBinary;
  }
  for (std::size_t j = 0; j < columns; ++j) {
    const std::uint8_t f = flags_[j];
    if ((f & (kGeneral | kBinary | kSemi)) == 0) continue;
    const bool integral = (f & (kGeneral | kBinary)) != 0;
    const bool unit_bounds = within_unit_range(m_.column_lower[j], m_.column_upper[j]);
    if ((f & kSemi) != 0) {
      m_.column_kind[j] = integral ? ColumnKind::semi_integer : ColumnKind::semi_continuous;
    } else if ((f & kBinary) != 0 && unit_bounds) {
      m_.column_kind[j] = ColumnKind::binary;
    } else {
      m_.column_kind[j] = ColumnKind::integer;
    }
  }
  for (std::size_t j = 0; j < bound_line_.size(); ++j) {
    // A binary column's empty range is told of with its bounds.
    if (m_.column_lower[j] <= m_.column_upper[j] || (flags_[j] & kBinary) != 0) continue;
    std::string text = "the bounds of column '";
    text.append(column_name(static_cast<int>(j))).append("' leave it no value (lower bound ");
    append_number(text, m_.column_lower[j]);
    text += " above upper bound ";
    append_number(text, m_.column_upper[j]);
    text += ')';
    warn(Warning::column_without_value, bound_line_[j], text);
  }
  // Names for what the file left unnamed.
  TakenNames taken_rows('c');
  taken_rows.note(m_.objective_name);
  for (int i = 0; i < m_.row_count(); ++i) {
    if (!m_.row_unnamed[static_cast<std::size_t>(i)]) taken_rows.note(m_.row_names[i]);
  }
  for (int j = 0; j < m_.column_count(); ++j) taken_rows.note(m_.column_names[j]);
  if (taken_rows.takes_generated_name(m_.row_unnamed)) {
    name_unnamed(m_.row_names, m_.row_unnamed, taken_rows);
  }
  TakenNames taken_sets('s');
  for (int k = 0; k < m_.sos_count(); ++k) {
    if (!sos_unnamed_[static_cast<std::size_t>(k)]) taken_sets.note(m_.sos.names[k]);
  }
  name_unnamed(m_.sos.names, sos_unnamed_, taken_sets);
  TakenNames taken_indicators('i');
  for (int k = 0; k < m_.indicator_count(); ++k) {
    if (!indicator_unnamed_[static_cast<std::size_t>(k)]) {
      taken_indicators.note(m_.indicators.names[k]);
    }
  }
  name_unnamed(m_.indicators.names, indicator_unnamed_, taken_indicators);
  for (std::size_t k = 0; k < m_.general_constraints.size(); ++k) {
    if (general_unnamed_[k]) m_.general_constraints[k].name = "GC" + std::to_string(k);
  }
  check_general_bounds();
  warn_of_names_held_nowhere();
  count_hidden_warnings();
}

// Refuses a general constraint whose AND or OR holds a column that is not
// binary, naming it and its line.
void LpParser::check_general_bounds() {
  for (std::size_t k = 0; k < m_.general_constraints.size(); ++k) {
    // The bounds the others need are checked where the rows' implied ones
    // are known too: in the reformulation, which names the line.
    const GeneralKind kind = m_.general_constraints[k].kind;
    if (kind != GeneralKind::all && kind != GeneralKind::any) continue;
    const std::string fault =
        general_fault(m_, m_.general_constraints[k], m_.column_lower, m_.column_upper);
    if (fault.empty()) continue;
    lex_.fail_at(general_place_[k].line, general_place_[k].column,
                 "general constraint '" + m_.general_constraints[k].name + "' (" +
                     general_kind_word(m_.general_constraints[k].kind) + ") " + fault);
  }
}

// Reads the model from `lexer`; `bytes` is the input's size, for the arrays'
// reservations.
Model parse_with(LpLexer& lexer, const std::string& file_name, std::size_t bytes,
                 std::vector<std::string>* warnings) {
  return parse_model(file_name, warnings, [&](Model& model, std::vector<std::string>* found) {
    LpParser parser(lexer, model, found);
    parser.reserve_for(bytes);
    parser.parse();
  });
}

}  // namespace

Model read_lp(const std::string& path, std::vector<std::string>* warnings) {
  InputFile file(path);
  LpLexer lexer(file, path);
  return parse_with(lexer, path, file.size_on_disk(), warnings);
}

Model parse_lp(std::string_view text, const std::string& file_name,
               std::vector<std::string>* warnings) {
  LpLexer lexer(text, file_name);
  return parse_with(lexer, file_name, text.size(), warnings);
}

}  // namespace mipshell
