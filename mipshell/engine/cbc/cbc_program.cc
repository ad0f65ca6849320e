// mipshell-cbc: the CBC engine as a program of its own, which the solver
// shell starts only when CBC solves, so that the shell itself starts without
// CBC's libraries. It reads one request on its standard input and answers on
// its standard output (engine_program.h); it is not meant to be started by
// hand.
#include "mipshell/engine/cbc/cbc_engine.h"
#include "mipshell/engine/engine_program.h"

int main() {
  return mipshell::serve_request(mipshell::solve_with_cbc, "CBC", mipshell::kCbcProgram);
}
