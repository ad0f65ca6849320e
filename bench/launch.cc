// mrd_launch PROGRAM: runs "'PROGRAM' < cplexcomp > cplexlog" through
// system(), as the tool starts its solver, and does nothing else but remove
// the log and the solution file of an earlier run first, as the tool does, so
// that a solver started this way does the same work as in the tool's run.
// With a no-op for PROGRAM this is the floor of a run that starts its solver
// this way; with the solver shell it is the solver shell alone, started the
// same way. Linked as the tool is.
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "src/main/run_files.h"

int main(int argc, char** argv) {
  char command[4096];
  if (argc != 2 || std::strchr(argv[1], '\'') != nullptr ||
      std::snprintf(command, sizeof command, "'%s' < %s > %s", argv[1], mrd::kScriptFile,
                    mrd::kLogFile) >= static_cast<int>(sizeof command)) {
    std::fputs("usage: mrd_launch PROGRAM (a path without single quotes)\n", stderr);
    return 2;
  }
  ::unlink(mrd::kLogFile);
  ::unlink(mrd::kSolutionFile);
  std::system(command);
  return 0;
}
