// mipshell-cbc: the CBC engine as a program of its own, which the solver
// shell starts only when CBC solves, so that the shell itself starts without
// CBC's libraries. It reads one request (engine/solve_wire.h) on its
// standard input and answers on its standard output (engine/child_solve.h);
// it is not meant to be started by hand. A request it cannot take whole is
// refused with an answer saying why, before the libraries see any of it.
#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <string>

#include "mipshell/engine/cbc/cbc_engine.h"
#include "mipshell/engine/child_solve.h"
#include "mipshell/engine/descriptor_input.h"
#include "mipshell/engine/solve_wire.h"

int main() {
  std::string request;
  mipshell::read_to_end(STDIN_FILENO, request);
  std::string why;
  std::optional<mipshell::SolveRequest> asked =
      mipshell::decode_request(request.data(), request.size(), &why);
  request = std::string();
  if (!asked) {
    // The caller reads the refusal as the engine's answer; a terminal gets
    // it in words only.
    if (::isatty(STDOUT_FILENO) == 0) {
      mipshell::Solution refused;
      refused.detail = "the CBC engine refused its request: " + why;
      const std::string bytes =
          mipshell::record(mipshell::RecordKind::answer, mipshell::encode_answer(refused));
      if (std::fwrite(bytes.data(), 1, bytes.size(), stdout) != bytes.size()) return 3;
    }
    std::fprintf(stderr,
                 "mipshell-cbc: no whole request on standard input (%s); mipshell starts "
                 "this program\n",
                 why.c_str());
    return 2;
  }
  // The answer keeps the pipe on descriptor 1; what the libraries print on
  // standard output goes nowhere.
  const int answer = ::fcntl(STDOUT_FILENO, F_DUPFD_CLOEXEC, 3);
  if (answer < 0) return 3;
  mipshell::answer_as_child(answer, asked->model, asked->settings, asked->watching,
                            mipshell::solve_with_cbc);
}
