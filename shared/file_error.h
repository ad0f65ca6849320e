// The one form of an error about a file, in both programs: a
// std::runtime_error reading "<file>: <what failed>: <reason>" (as "out/sol:
// cannot write: No such file or directory"), so that the tool and the solver
// shell each print it as one line without knowing where it came from.
#pragma once

#include <stdexcept>
#include <string>
#include <string_view>

namespace mrd {

// Returns an error whose message reads "<file>: <action>: <reason>", for
// example "out/sol: cannot write: No such file or directory".
std::runtime_error file_error(std::string_view action, std::string_view file,
                              std::string_view reason);

// Returns an error whose message reads "<file>: <action>", for a failure the
// system gave no reason for.
std::runtime_error file_error(std::string_view action, std::string_view file);

// Returns the system's description of the error number (strerror).
std::string errno_text(int error_number);

}  // namespace mrd
