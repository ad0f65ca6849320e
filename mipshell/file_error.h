// Errors about files. Every failure that concerns a file is reported as a
// std::runtime_error whose message names the action, the file and the reason,
// so the shell can print it as one line without knowing where it came from.
#ifndef MIPSHELL_FILE_ERROR_H
#define MIPSHELL_FILE_ERROR_H

#include <stdexcept>
#include <string>
#include <string_view>

namespace mipshell {

// Returns an error whose message reads "<action> '<file>': <reason>",
// for example "cannot write 'out/sol': No such file or directory".
std::runtime_error file_error(std::string_view action, std::string_view file,
                              std::string_view reason);

// Returns the system's description of the error number (strerror).
std::string errno_text(int error_number);

}  // namespace mipshell

#endif
