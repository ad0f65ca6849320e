/*
 * Builds the text of file errors, quoting the file's name, and returns the exception for the
 * caller to throw.
 */
#include "file_error.h"

#include <cstring>

namespace mipshell {

std::runtime_error file_error(std::string_view action, std::string_view file,
                              std::string_view reason) {
  std::string message;
  // The 5 counts the fixed characters: two before the name, three after.
  message.reserve(action.size() + file.size() + reason.size() + 5);
  message.append(action).append(" '").append(file).append("': ").append(reason);
  return std::runtime_error(message);
}

std::string errno_text(int error_number) { return std::strerror(error_number); }

}  // namespace mipshell
