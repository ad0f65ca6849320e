// The model the shell holds and reading it from an LP file. The file is read
// with GLPK's reader of the LP text format while the library's terminal
// output is captured; a failure becomes one error naming the file, the line
// and the reader's reason. The model also records which constraint rows the
// file left unnamed (the solution file names those c1, c2, ... by position):
// GLPK's reader names such a row "r.N", N being the line on which the row
// starts, and a file may name a row that way itself. A row counts as named
// by the file when its name stands in the file directly before a colon,
// outside a comment.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

struct glp_prob;

namespace mipshell {

struct GlpProbDeleter {
  void operator()(glp_prob* problem) const;
};

using ProblemPtr = std::unique_ptr<glp_prob, GlpProbDeleter>;

struct GlpkModel {
  ProblemPtr problem;
  std::string file_name;  // as the user gave it
  // unnamed_row[i] is true when row i + 1 of the problem had no name in the file.
  std::vector<bool> unnamed_row;
};

// Returns a new empty GLPK problem. Never fails short of running out of memory.
ProblemPtr make_problem();

// Reads the LP file at path into a new model whose file_name is path as given.
// Throws a file_error with the system's reason when the file cannot be read,
// with "not a regular file" for a device, a pipe or the like, with the line
// number and the reader's reason when GLPK rejects the file or when the file
// ends before the keyword 'end' (it may be cut short), or naming the
// coefficient, bound or right-hand side that lies beyond what the solver
// can handle. The warnings GLPK gives on a file it accepts are appended to
// warnings, when given, as "line N: text".
GlpkModel read_lp_glpk(const std::string& path, std::vector<std::string>* warnings = nullptr);

// Turns the reader's captured output into the reason of a failed read:
// "line N: reason" from the first line "<path>:N: reason" that is not a
// warning, else the last line printed, else a generic reason.
std::string read_failure_reason(std::string_view path, std::string_view glpk_output);

// One line of the reader's output about a line of the file,
// "<path>:N: text" or "<path>:N: warning: text".
struct ReaderMessage {
  std::string_view line;  // N, the decimal digits
  std::string_view text;  // without the "warning: " mark
  bool warning;
};

// Parses line as a message about the file at path; nullopt when the line has
// another form or names another file.
std::optional<ReaderMessage> parse_reader_message(std::string_view path, std::string_view line);

// Tells whether name has the reader's generated form: "r." and decimal digits.
bool is_generated_row_name(std::string_view name);

// Capture of GLPK's terminal output. While a capture is alive, everything the
// library would print goes into a string instead of the process's standard
// output, so the shell decides what reaches its log and can parse the
// library's error messages.
class GlpkCapture {
 public:
  // Installs the terminal hook; the previous hook is not restored, the
  // destructor removes the hook. Captures do not nest.
  GlpkCapture();
  ~GlpkCapture();
  GlpkCapture(const GlpkCapture&) = delete;
  GlpkCapture& operator=(const GlpkCapture&) = delete;

  // All text the library printed since the capture began.
  const std::string& text() const { return captured_; }

 private:
  static int receive(void* self, const char* text);

  std::string captured_;
};

// The lines of the library's captured output that are not blank, without
// their line ends and trailing blanks.
std::vector<std::string_view> output_lines(std::string_view output);

}  // namespace mipshell
