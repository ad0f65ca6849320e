// mipshell-cbc: the CBC engine as a program of its own, which the solver
// shell starts only when CBC solves, so that the shell itself starts without
// CBC's libraries. It reads one request (engine/solve_wire.h) on its
// standard input and answers on its standard output (engine/child_solve.h);
// it is not meant to be started by hand. A request it cannot take whole, or
// one for a model the front settles without an engine, is refused with an
// answer saying why, before the libraries see any of it.
#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <string>

#include "mipshell/engine/cbc/cbc_engine.h"
#include "mipshell/engine/child_solve.h"
#include "mipshell/engine/descriptor_input.h"
#include "mipshell/engine/solve_wire.h"

namespace {

// Refuses the request for `why`: the caller reads the refusal as the
// engine's answer, a terminal gets it in words only, as `what` with the
// reason. Returns the program's exit status.
int refuse(const std::string& why, const char* what) {
  if (::isatty(STDOUT_FILENO) == 0) {
    mipshell::Solution refused;
    refused.detail = "the CBC engine refused its request: " + why;
    const std::string bytes =
        mipshell::record(mipshell::RecordKind::answer, mipshell::encode_answer(refused));
    if (std::fwrite(bytes.data(), 1, bytes.size(), stdout) != bytes.size()) return 3;
  }
  std::fprintf(stderr, "mipshell-cbc: %s (%s); mipshell starts this program\n", what, why.c_str());
  return 2;
}

}  // namespace

int main() {
  std::string request;
  mipshell::read_to_end(STDIN_FILENO, request);
  std::string why;
  std::optional<mipshell::SolveRequest> asked =
      mipshell::decode_request(request.data(), request.size(), &why);
  request = std::string();
  if (!asked) return refuse(why, "no whole request on standard input");
  // The front answers a model with a range that admits no value itself;
  // the library is never asked.
  if (std::string empty = mipshell::empty_range(asked->model); !empty.empty()) {
    return refuse(empty, "a request for a model the front settles itself");
  }
  // The answer keeps the pipe on descriptor 1; what the libraries print on
  // standard output goes nowhere.
  const int answer = ::fcntl(STDOUT_FILENO, F_DUPFD_CLOEXEC, 3);
  if (answer < 0) return 3;
  mipshell::answer_as_child(answer, asked->model, asked->settings, asked->watching,
                            mipshell::solve_with_cbc);
}
