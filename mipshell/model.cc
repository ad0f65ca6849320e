#include "mipshell/model.h"

#include <fcntl.h>
#include <glpk.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cmath>
#include <cstring>
#include <unordered_map>

#include "mipshell/io/files.h"
#include "mipshell/io/number_format.h"

namespace mipshell {

namespace {

std::string_view trim_line_end(std::string_view line) {
  while (!line.empty() && (line.back() == '\n' || line.back() == '\r' || line.back() == ' '))
    line.remove_suffix(1);
  return line;
}

// Reads the whole file; the text is needed to tell unnamed rows from named
// ones, and reading it first gives a plain system reason for a missing file.
std::string read_text(const std::string& path) {
  const int fd = open_input_file(path);
  std::string text;
  char block[65536];
  int error_number = 0;
  for (;;) {
    const ssize_t got = ::read(fd, block, sizeof block);
    if (got > 0) {
      text.append(block, static_cast<std::size_t>(got));
    } else if (got == 0) {
      break;
    } else if (errno != EINTR) {
      error_number = errno;
      break;
    }
  }
  ::close(fd);
  if (error_number != 0) throw file_error("cannot read", path, errno_text(error_number));
  return text;
}

// The warning GLPK's LP reader gives when the file ends before the keyword
// that closes the model.
constexpr std::string_view kMissingEndWarning = "keyword 'end' missing";

// GLPK's scaling of the constraint matrix ends the whole process (an
// "invalid scale factor" error) on extreme coefficients such as 1e-300 or
// 1e+307. Coefficients beyond these magnitudes are refused when the model is
// read, so opt never hands such a matrix to the solver.
constexpr double kSmallestCoefficient = 1e-100;
constexpr double kLargestCoefficient = 1e+100;

// "<what> <value> of <owner> lies outside the range ...": the reason to
// refuse a number beyond the range above; owner as the message names it.
std::string range_reason(const char* what, double value, const std::string& owner) {
  std::string reason = what;
  reason += ' ';
  append_number(reason, value);
  reason.append(" of ").append(owner).append(" lies outside the range the solver handles (");
  append_number(reason, kSmallestCoefficient);
  reason += " to ";
  append_number(reason, kLargestCoefficient);
  reason += " in magnitude)";
  return reason;
}

// Tells whether a number lies within what the solver handles: zero, or a
// magnitude in the range above. (The library stores no zero coefficients, so
// for the matrix this is the range alone.)
bool number_in_range(double value) {
  const double magnitude = std::fabs(value);
  return magnitude == 0 || (magnitude >= kSmallestCoefficient && magnitude <= kLargestCoefficient);
}

// The reason to refuse the first coefficient of the problem's matrix that
// lies outside the range above, or an empty string when all lie within it.
std::string coefficient_out_of_range(glp_prob* problem) {
  const int rows = glp_get_num_rows(problem);
  std::vector<int> columns(static_cast<std::size_t>(glp_get_num_cols(problem)) + 1);
  std::vector<double> values(columns.size());
  for (int i = 1; i <= rows; ++i) {
    const int length = glp_get_mat_row(problem, i, columns.data(), values.data());
    for (int k = 1; k <= length; ++k) {
      if (number_in_range(values[static_cast<std::size_t>(k)])) continue;
      const char* column = glp_get_col_name(problem, columns[static_cast<std::size_t>(k)]);
      const char* row = glp_get_row_name(problem, i);
      return range_reason(
          "coefficient", values[static_cast<std::size_t>(k)],
          "'" + std::string(column ? column : "?") + "' in row '" + (row ? row : "?") + "'");
    }
  }
  return "";
}

std::string number_range_reason(const char* what, double value, const char* owner_kind,
                                const char* owner) {
  return range_reason(what, value, std::string(owner_kind) + " '" + (owner ? owner : "?") + "'");
}

// The reason to refuse the first finite bound, right-hand side or objective
// coefficient outside the range of number_in_range, or an empty string.
// These take part in the solver's arithmetic as the matrix does (a bound of
// 1e+308 overflows it); a bound written as infinite is no bound to the
// library, so only the finite values it stores are looked at.
std::string number_out_of_range(glp_prob* problem) {
  const int rows = glp_get_num_rows(problem);
  for (int i = 1; i <= rows; ++i) {
    const int type = glp_get_row_type(problem, i);
    const char* name = glp_get_row_name(problem, i);
    const bool ranged = type == GLP_DB;
    if ((type == GLP_LO || type == GLP_DB || type == GLP_FX) &&
        !number_in_range(glp_get_row_lb(problem, i)))
      return number_range_reason(ranged ? "lower bound" : "right-hand side",
                                 glp_get_row_lb(problem, i), "row", name);
    if ((type == GLP_UP || type == GLP_DB) && !number_in_range(glp_get_row_ub(problem, i)))
      return number_range_reason(ranged ? "upper bound" : "right-hand side",
                                 glp_get_row_ub(problem, i), "row", name);
  }
  const int columns = glp_get_num_cols(problem);
  for (int j = 1; j <= columns; ++j) {
    const int type = glp_get_col_type(problem, j);
    const char* name = glp_get_col_name(problem, j);
    if ((type == GLP_LO || type == GLP_DB || type == GLP_FX) &&
        !number_in_range(glp_get_col_lb(problem, j)))
      return number_range_reason("lower bound", glp_get_col_lb(problem, j), "column", name);
    if ((type == GLP_UP || type == GLP_DB) && !number_in_range(glp_get_col_ub(problem, j)))
      return number_range_reason("upper bound", glp_get_col_ub(problem, j), "column", name);
    if (!number_in_range(glp_get_obj_coef(problem, j)))
      return number_range_reason("objective coefficient", glp_get_obj_coef(problem, j), "column",
                                 name);
  }
  return "";
}

// GLPK's reader also takes "e" and "en" at the start of a line for the
// closing keyword. As the file's last bytes, with no line end after them,
// they are what is left of an "end" that was cut.
bool ends_within_end_keyword(std::string_view text) {
  const std::size_t last_line_end = text.rfind('\n');
  std::string last_line(
      text.substr(last_line_end == std::string_view::npos ? 0 : last_line_end + 1));
  for (char& c : last_line) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return last_line == "e" || last_line == "en";
}

std::string cut_short_reason(std::string_view line) {
  std::string reason = "line ";
  reason.append(line).append(": the file ends without the keyword 'end'; it may be cut short");
  return reason;
}

bool is_digit(char c) { return c >= '0' && c <= '9'; }

// The characters the LP format allows in a name besides letters and digits.
bool is_name_char(char c) {
  const unsigned char u = static_cast<unsigned char>(c);
  return (u >= 'a' && u <= 'z') || (u >= 'A' && u <= 'Z') || is_digit(c) ||
         (c != '\0' && std::strchr("!\"#$%&()/,.;?@_`'{}|~", c) != nullptr);
}

// Counts the names of the form "r.N" that stand directly before a colon,
// outside comments (a backslash comments out the rest of its line). One pass
// over the text: the digits looked at before one colon lie after the previous
// colon, so no character is looked at more than twice.
std::unordered_map<std::string_view, int> count_explicit_generated_names(std::string_view text) {
  std::unordered_map<std::string_view, int> counts;
  bool in_comment = false;
  for (std::size_t colon = 0; colon < text.size(); ++colon) {
    const char c = text[colon];
    if (c == '\n') {
      in_comment = false;
      continue;
    }
    if (in_comment) continue;
    if (c == '\\') {
      in_comment = true;
      continue;
    }
    if (c != ':') continue;
    std::size_t start = colon;
    while (start > 0 && is_digit(text[start - 1])) --start;
    if (start == colon || start < 2 || text[start - 1] != '.' || text[start - 2] != 'r') continue;
    start -= 2;
    if (start > 0 && is_name_char(text[start - 1])) continue;
    ++counts[text.substr(start, colon - start)];
  }
  return counts;
}

// For each row of problem, read from lp_text, tells whether the file left it
// unnamed. A generated-looking name given explicitly in the file is kept for
// the first row that carries it; the objective's own name is discounted.
// Takes time linear in the size of lp_text.
std::vector<bool> find_unnamed_rows(glp_prob* problem, std::string_view lp_text) {
  auto explicit_names = count_explicit_generated_names(lp_text);
  if (const char* objective = glp_get_obj_name(problem)) {
    const auto found = explicit_names.find(objective);
    if (found != explicit_names.end()) --found->second;
  }
  const int rows = glp_get_num_rows(problem);
  std::vector<bool> unnamed(static_cast<std::size_t>(rows), false);
  for (int i = 1; i <= rows; ++i) {
    const char* name = glp_get_row_name(problem, i);
    if (name == nullptr) {
      unnamed[static_cast<std::size_t>(i - 1)] = true;
      continue;
    }
    if (!is_generated_row_name(name)) continue;
    const auto found = explicit_names.find(name);
    if (found != explicit_names.end() && found->second > 0)
      --found->second;
    else
      unnamed[static_cast<std::size_t>(i - 1)] = true;
  }
  return unnamed;
}

}  // namespace

void GlpProbDeleter::operator()(glp_prob* problem) const { glp_delete_prob(problem); }

ProblemPtr make_problem() { return ProblemPtr(glp_create_prob()); }

GlpkCapture::GlpkCapture() { glp_term_hook(&GlpkCapture::receive, this); }

GlpkCapture::~GlpkCapture() { glp_term_hook(nullptr, nullptr); }

int GlpkCapture::receive(void* self, const char* text) {
  static_cast<GlpkCapture*>(self)->captured_ += text;
  return 1;  // non-zero: the library prints nothing itself
}

std::vector<std::string_view> output_lines(std::string_view output) {
  std::vector<std::string_view> lines;
  while (!output.empty()) {
    const std::size_t end = output.find('\n');
    const std::string_view line = trim_line_end(output.substr(0, end));
    output.remove_prefix(end == std::string_view::npos ? output.size() : end + 1);
    if (!line.empty()) lines.push_back(line);
  }
  return lines;
}

bool is_generated_row_name(std::string_view name) {
  if (name.size() < 3 || name[0] != 'r' || name[1] != '.') return false;
  for (std::size_t i = 2; i < name.size(); ++i)
    if (!is_digit(name[i])) return false;
  return true;
}

std::optional<ReaderMessage> parse_reader_message(std::string_view path, std::string_view line) {
  if (line.size() <= path.size() || line.substr(0, path.size()) != path || line[path.size()] != ':')
    return std::nullopt;
  const std::string_view rest = line.substr(path.size() + 1);
  std::size_t digits = 0;
  while (digits < rest.size() && is_digit(rest[digits])) ++digits;
  if (digits == 0 || rest.substr(digits, 2) != ": ") return std::nullopt;
  ReaderMessage message{rest.substr(0, digits), rest.substr(digits + 2), false};
  constexpr std::string_view kWarningMark = "warning: ";
  if (message.text.substr(0, kWarningMark.size()) == kWarningMark) {
    message.text.remove_prefix(kWarningMark.size());
    message.warning = true;
  }
  return message;
}

std::string read_failure_reason(std::string_view path, std::string_view glpk_output) {
  std::string_view last_line;
  for (const std::string_view line : output_lines(glpk_output)) {
    last_line = line;
    const auto message = parse_reader_message(path, line);
    if (!message || message->warning) continue;
    std::string reason = "line ";
    reason.append(message->line).append(": ").append(message->text);
    return reason;
  }
  if (!last_line.empty()) return std::string(last_line);
  return "the LP reader rejected the file";
}

GlpkModel read_lp_glpk(const std::string& path, std::vector<std::string>* warnings) {
  const std::string text = read_text(path);
  GlpkModel result{make_problem(), path, {}};
  int status;
  std::string output;
  {
    GlpkCapture capture;
    status = glp_read_lp(result.problem.get(), nullptr, path.c_str());
    output = capture.text();
  }
  if (status != 0) throw file_error("cannot read", path, read_failure_reason(path, output));
  std::vector<std::string> accepted_warnings;
  for (const std::string_view line : output_lines(output)) {
    const auto message = parse_reader_message(path, line);
    if (!message || !message->warning) continue;
    // The reader accepts a file that stops before its closing keyword; such
    // a file is most likely cut short, and its model would be solved as if
    // the missing part were not there.
    if (message->text == kMissingEndWarning)
      throw file_error("cannot read", path, cut_short_reason(message->line));
    accepted_warnings.push_back("line " + std::string(message->line) + ": " +
                                std::string(message->text));
  }
  if (ends_within_end_keyword(text)) {
    const auto lines = std::count(text.begin(), text.end(), '\n') + 1;
    throw file_error("cannot read", path, cut_short_reason(std::to_string(lines)));
  }
  const std::string out_of_range = coefficient_out_of_range(result.problem.get());
  if (!out_of_range.empty()) throw file_error("cannot read", path, out_of_range);
  if (const std::string reason = number_out_of_range(result.problem.get()); !reason.empty())
    throw file_error("cannot read", path, reason);
  result.unnamed_row = find_unnamed_rows(result.problem.get(), text);
  if (warnings != nullptr)
    warnings->insert(warnings->end(), accepted_warnings.begin(), accepted_warnings.end());
  return result;
}

}  // namespace mipshell
