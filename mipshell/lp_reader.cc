#include "lp_reader.h"

#include <glpk.h>

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <vector>

#include "file_error.h"
#include "glpk_capture.h"
#include "number_format.h"
#include "row_names.h"

namespace mipshell {

namespace {

// Reads the whole file; the text is needed to tell unnamed rows from named
// ones, and reading it first gives a plain system reason for a missing file.
std::string read_text(const std::string& path) {
  std::FILE* file = std::fopen(path.c_str(), "rb");
  if (file == nullptr) throw file_error("cannot open", path, errno_text(errno));
  std::string text;
  char block[65536];
  std::size_t got;
  while ((got = std::fread(block, 1, sizeof block, file)) > 0) text.append(block, got);
  const int error_number = std::ferror(file) ? errno : 0;
  std::fclose(file);
  if (error_number != 0) throw file_error("cannot read", path, errno_text(error_number));
  return text;
}

std::string_view trim_line_end(std::string_view line) {
  while (!line.empty() && (line.back() == '\n' || line.back() == '\r' || line.back() == ' '))
    line.remove_suffix(1);
  return line;
}

// GLPK's scaling of the constraint matrix ends the whole process (an
// "invalid scale factor" error) on extreme coefficients such as 1e-300 or
// 1e+307. Coefficients beyond these magnitudes are refused when the model is
// read, so opt never hands such a matrix to the solver.
constexpr double smallest_coefficient = 1e-100;
constexpr double largest_coefficient = 1e+100;

// The reason to refuse the first coefficient of the problem's matrix that
// lies outside the range above, or an empty string when all lie within it.
std::string coefficient_out_of_range(glp_prob* problem) {
  const int rows = glp_get_num_rows(problem);
  std::vector<int> columns(static_cast<std::size_t>(glp_get_num_cols(problem)) + 1);
  std::vector<double> values(columns.size());
  for (int i = 1; i <= rows; ++i) {
    const int length = glp_get_mat_row(problem, i, columns.data(), values.data());
    for (int k = 1; k <= length; ++k) {
      const double magnitude = std::fabs(values[static_cast<std::size_t>(k)]);
      if (magnitude >= smallest_coefficient && magnitude <= largest_coefficient) continue;
      const char* column = glp_get_col_name(problem, columns[static_cast<std::size_t>(k)]);
      const char* row = glp_get_row_name(problem, i);
      std::string reason = "coefficient ";
      append_number(reason, values[static_cast<std::size_t>(k)]);
      reason.append(" of '").append(column ? column : "?").append("' in row '");
      reason.append(row ? row : "?").append("' lies outside the range the solver handles (");
      append_number(reason, smallest_coefficient);
      reason += " to ";
      append_number(reason, largest_coefficient);
      reason += " in magnitude)";
      return reason;
    }
  }
  return "";
}

}  // namespace

std::string read_failure_reason(std::string_view path, std::string_view glpk_output) {
  std::string_view last_line;
  while (!glpk_output.empty()) {
    const std::size_t end = glpk_output.find('\n');
    const std::string_view line = trim_line_end(glpk_output.substr(0, end));
    glpk_output.remove_prefix(end == std::string_view::npos ? glpk_output.size() : end + 1);
    if (line.empty()) continue;
    last_line = line;
    if (line.size() <= path.size() || line.substr(0, path.size()) != path ||
        line[path.size()] != ':')
      continue;
    std::string_view rest = line.substr(path.size() + 1);
    std::size_t digits = 0;
    while (digits < rest.size() && rest[digits] >= '0' && rest[digits] <= '9') ++digits;
    if (digits == 0 || rest.substr(digits, 2) != ": ") continue;
    std::string reason = "line ";
    reason.append(rest.substr(0, digits)).append(": ").append(rest.substr(digits + 2));
    return reason;
  }
  if (!last_line.empty()) return std::string(last_line);
  return "the LP reader rejected the file";
}

model read_lp(const std::string& path) {
  const std::string text = read_text(path);
  model result{make_problem(), path, {}};
  int status;
  std::string output;
  {
    glpk_capture capture;
    status = glp_read_lp(result.problem.get(), nullptr, path.c_str());
    output = capture.text();
  }
  if (status != 0) throw file_error("cannot read", path, read_failure_reason(path, output));
  const std::string out_of_range = coefficient_out_of_range(result.problem.get());
  if (!out_of_range.empty()) throw file_error("cannot read", path, out_of_range);
  result.unnamed_row = find_unnamed_rows(result.problem.get(), text);
  return result;
}

}  // namespace mipshell
