// Loading an LP model file. The file is read with GLPK's reader of the LP
// text format; the reader's messages are captured, and a failure is turned
// into one error naming the file, the line and the reader's reason.
#ifndef MIPSHELL_LP_READER_H
#define MIPSHELL_LP_READER_H

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "model.h"

namespace mipshell {

// Reads the LP file at path into a new model whose file_name is path as given.
// Throws a file_error with the system's reason when the file cannot be read,
// with "not a regular file" for a device, a pipe or the like, with the line
// number and the reader's reason when GLPK rejects the file or when the file
// ends before the keyword 'end' (it may be cut short), or naming the
// coefficient when one lies beyond what the solver can scale. The warnings
// GLPK gives on a file it accepts are appended to warnings, when given, as
// "line N: text".
model read_lp(const std::string& path, std::vector<std::string>* warnings = nullptr);

// Turns the reader's captured output into the reason of a failed read:
// "line N: reason" from the first line "<path>:N: reason" that is not a
// warning, else the last line printed, else a generic reason.
std::string read_failure_reason(std::string_view path, std::string_view glpk_output);

// One line of the reader's output about a line of the file,
// "<path>:N: text" or "<path>:N: warning: text".
struct reader_message {
  std::string_view line;  // N, the decimal digits
  std::string_view text;  // without the "warning: " mark
  bool warning;
};

// Parses line as a message about the file at path; nullopt when the line has
// another form or names another file.
std::optional<reader_message> parse_reader_message(std::string_view path, std::string_view line);

}  // namespace mipshell

#endif
