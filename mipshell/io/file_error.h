// The errors of the solver shell that concern a file. Every one is a
// std::runtime_error reading "<file>: <what failed>: <reason>" (as "out/sol:
// cannot write: No such file or directory"), so the shell prints it as one
// line without knowing where it came from.
#pragma once

#include <stdexcept>
#include <string>
#include <string_view>

namespace mipshell {

// Returns an error whose message reads "<file>: <action>: <reason>", for
// example "out/sol: cannot write: No such file or directory".
std::runtime_error file_error(std::string_view action, std::string_view file,
                              std::string_view reason);

// Returns the system's description of the error number (strerror).
std::string errno_text(int error_number);

}  // namespace mipshell
