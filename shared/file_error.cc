/*
 * Builds the message in one string and returns the exception unthrown, which leaves the throw to
 * the caller.
 */
#include "shared/file_error.h"

#include <cstring>

namespace mrd {

std::runtime_error file_error(std::string_view action, std::string_view file,
                              std::string_view reason) {
  std::string message;
  // The 4 is the length of the two ": " separators, so the appends fit the space reserved here.
  message.reserve(file.size() + action.size() + reason.size() + 4);
  message.append(file).append(": ").append(action).append(": ").append(reason);
  return std::runtime_error(message);
}

std::runtime_error file_error(std::string_view action, std::string_view file) {
  std::string message;
  message.reserve(file.size() + action.size() + 2);
  message.append(file).append(": ").append(action);
  return std::runtime_error(message);
}

std::string errno_text(int error_number) { return std::strerror(error_number); }

}  // namespace mrd
