/*
 * Finds the solver's executable and builds the shell command that runs it with its input and
 * output redirected.
 */
#include "src/main/solver_command.h"

#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <stdexcept>
#include <vector>

#ifndef MRD_SOLVER_PATH
#define MRD_SOLVER_PATH ""
#endif

namespace mrd {
namespace {

// The path of the running executable, read from /proc.
std::string own_executable() {
  std::vector<char> buffer(256);
  for (;;) {
    const ssize_t length = ::readlink("/proc/self/exe", buffer.data(), buffer.size());
    if (length < 0) {
      throw std::runtime_error(std::string("/proc/self/exe: cannot find the running executable: ") +
                               std::strerror(errno));
    }
    // readlink cuts a long path silently and adds no terminator, so a result that fills the buffer
    // may be incomplete and is read again at twice the size.
    if (static_cast<std::size_t>(length) < buffer.size()) {
      return std::string(buffer.data(), static_cast<std::size_t>(length));
    }
    buffer.resize(buffer.size() * 2);
  }
}

}  // namespace

std::string shell_quote(const std::string& text) {
  std::string quoted = "'";
  for (const char c : text) {
    if (c == '\'') {
      // Closes the quotes, adds an escaped quote and reopens them: it's becomes 'it'\''s'.
      quoted += "'\\''";
    } else {
      quoted += c;
    }
  }
  quoted += '\'';
  return quoted;
}

std::string solver_command(const std::string& solver_path, const std::string& script_file,
                           const std::string& log_file) {
  // Only the solver's path is quoted, so both file names must be plain shell words.
  return shell_quote(solver_path) + " < " + script_file + " > " + log_file;
}

std::string locate_solver() {
  std::string built_in = MRD_SOLVER_PATH;
  if (!built_in.empty()) return built_in;
  const std::string self = own_executable();
  // Keeps the slash: /opt/bin/tool gives /opt/bin/mipshell.
  return self.substr(0, self.rfind('/') + 1) + "mipshell";
}

}  // namespace mrd
