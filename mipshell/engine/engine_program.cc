#include "mipshell/engine/engine_program.h"

#include <unistd.h>

#include <climits>

namespace mipshell {

namespace {

// The folder of the running executable, with a trailing slash; empty when
// the system does not tell it.
std::string executable_folder() {
  char path[PATH_MAX];
  const ssize_t length = ::readlink("/proc/self/exe", path, sizeof path - 1);
  if (length <= 0) return "";
  const std::string executable(path, static_cast<std::size_t>(length));
  const std::size_t slash = executable.rfind('/');
  return slash == std::string::npos ? "" : executable.substr(0, slash + 1);
}

}  // namespace

std::string engine_program(std::string_view name) {
  const std::string folder = executable_folder();
  std::string beside = folder + std::string(name);
  std::string installed = folder + MIPSHELL_LIBEXEC_FROM_BIN "/" + std::string(name);
  if (::access(beside.c_str(), X_OK) != 0 && ::access(installed.c_str(), X_OK) == 0) {
    return installed;
  }
  return beside;
}

}  // namespace mipshell
