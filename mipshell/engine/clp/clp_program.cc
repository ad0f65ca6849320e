// mipshell-clp: the CLP engine as a program of its own, which the solver
// shell starts only when CLP solves, as mipshell-cbc holds CBC. It reads one
// request on its standard input and answers on its standard output
// (engine_program.h); it is not meant to be started by hand.
#include "mipshell/engine/clp/clp_engine.h"
#include "mipshell/engine/engine_program.h"

int main() {
  return mipshell::serve_request(mipshell::solve_with_clp, "CLP", mipshell::kClpProgram);
}
