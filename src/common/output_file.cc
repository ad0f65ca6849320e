#include "src/common/output_file.h"

#include <cerrno>
#include <cstring>
#include <stdexcept>

namespace mrd {
namespace {

[[noreturn]] void fail(const std::string& file_name, const char* what) {
  const int error = errno;
  std::string message = file_name + ": " + what;
  if (error != 0) {
    message += ": ";
    message += std::strerror(error);
  }
  throw std::runtime_error(message);
}

}  // namespace

std::ofstream open_output_file(const std::string& file_name) {
  errno = 0;
  std::ofstream out(file_name, std::ios::out | std::ios::trunc);
  if (!out.is_open()) fail(file_name, "cannot open for writing");
  errno = 0;
  return out;
}

// errno is cleared when the file is opened and not again per line: a write
// that fails in the middle of a line leaves its reason there for end_line.
void end_line(std::ostream& out, const std::string& file_name) {
  out << '\n';
  out.flush();
  if (!out) fail(file_name, "cannot write");
}

void close_output_file(std::ofstream& out, const std::string& file_name) {
  errno = 0;
  out.close();
  if (out.fail()) fail(file_name, "cannot close");
}

}  // namespace mrd
