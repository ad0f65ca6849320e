// Loading an LP model file. The file is read with GLPK's reader of the LP
// text format; the reader's messages are captured, and a failure is turned
// into one error naming the file, the line and the reader's reason.
#ifndef MIPSHELL_LP_READER_H
#define MIPSHELL_LP_READER_H

#include <string>
#include <string_view>

#include "model.h"

namespace mipshell {

// Reads the LP file at path into a new model whose file_name is path as given.
// Throws a file_error with the system's reason when the file cannot be read,
// and one with the line number and the reader's reason when GLPK rejects it,
// or naming the coefficient when one lies beyond what the solver can scale.
model read_lp(const std::string& path);

// Turns the reader's captured output into the reason of a failed read:
// "line N: reason" from the line "<path>:N: reason", else the last line
// printed, else a generic reason.
std::string read_failure_reason(std::string_view path, std::string_view glpk_output);

}  // namespace mipshell

#endif
