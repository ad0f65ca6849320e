#include "mipshell/engine/engine_program.h"

#include <fcntl.h>
#include <unistd.h>

#include <climits>
#include <cstdio>
#include <optional>

#include "mipshell/engine/child_solve.h"
#include "mipshell/engine/descriptor_input.h"
#include "mipshell/engine/solve_wire.h"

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

// Refuses the request for `why`: the caller reads the refusal as the
// engine's answer, a terminal gets it in words only, as `what` with the
// reason. Returns the program's exit status.
int refuse(std::string_view engine_name, std::string_view program, const std::string& why,
           const char* what) {
  if (::isatty(STDOUT_FILENO) == 0) {
    Solution refused;
    refused.detail = "the " + std::string(engine_name) + " engine refused its request: " + why;
    const std::string bytes = record(RecordKind::answer, encode_answer(refused));
    if (std::fwrite(bytes.data(), 1, bytes.size(), stdout) != bytes.size()) return 3;
  }
  std::fprintf(stderr, "%.*s: %s (%s); mipshell starts this program\n",
               static_cast<int>(program.size()), program.data(), what, why.c_str());
  return 2;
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

int serve_request(const Engine& engine, std::string_view engine_name, std::string_view program) {
  std::string request;
  read_to_end(STDIN_FILENO, request);
  std::string why;
  std::optional<SolveRequest> asked = decode_request(request.data(), request.size(), &why);
  request = std::string();
  if (!asked) return refuse(engine_name, program, why, "no whole request on standard input");
  // The front answers a model with a range that admits no value itself;
  // the library is never asked.
  if (std::string empty = empty_range(asked->model); !empty.empty()) {
    return refuse(engine_name, program, empty, "a request for a model the front settles itself");
  }
  // The answer keeps the pipe on descriptor 1; what the libraries print on
  // standard output goes nowhere.
  const int answer = ::fcntl(STDOUT_FILENO, F_DUPFD_CLOEXEC, 3);
  if (answer < 0) return 3;
  answer_as_child(answer, asked->model, asked->settings, asked->watching, engine);
}

}  // namespace mipshell
