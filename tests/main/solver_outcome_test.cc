/*
 * Feeds constructed wait statuses to describe_solver_failure and solver_end_signal, without
 * running a solver. W_EXITCODE packs an exit status and a signal number the way system() returns
 * them, while a plain -1 stands for a shell that could not be started. Both functions have to
 * recognise a signal in two forms, since a shell reports a command killed by signal n as exit
 * status 128 + n.
 */
#include "src/main/solver_outcome.h"

#include <gtest/gtest.h>
#include <sys/wait.h>

#include <csignal>

namespace {

// Exit status 139 is 128 + 11, hence the hint at signal 11. Statuses 126 and 127 are the shell's
// own for a command it cannot execute or find, so their messages do not point to the log. Success
// gives an empty message.
TEST(DescribeSolverFailure, NamesHowTheSolverEnded) {
  static const struct {
    int status;
    const char* message;
  } cases[] = {
      {W_EXITCODE(0, 0), ""},
      {W_EXITCODE(1, 0), "the solver failed with exit status 1; its log is in cplexlog"},
      {W_EXITCODE(126, 0), "the solver could not be started (exit status 126)"},
      {W_EXITCODE(127, 0), "the solver could not be started (exit status 127)"},
      {W_EXITCODE(139, 0),
       "the solver failed with exit status 139 (as after signal 11, Segmentation fault); its log "
       "is "
       "in cplexlog"},
      {W_EXITCODE(0, SIGKILL), "the solver was ended by signal 9 (Killed); its log is in cplexlog"},
      {-1, "the command shell could not be started"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(mrd::describe_solver_failure(c.status, "cplexlog"), c.message) << c.status;
  }
}

// The shell creates the log before it starts the solver: without a log, a
// failed command is one that the shell could not set up, and no sentence
// sends the user to the missing log.
TEST(DescribeSolverFailure, WithoutALogTheSolverMayNotHaveRun) {
  static const struct {
    int status;
    const char* message;
  } cases[] = {
      {W_EXITCODE(0, 0), ""},
      {W_EXITCODE(2, 0),
       "the command shell could not set up the solver's command (exit status 2); the solver may "
       "not have run"},
      {W_EXITCODE(1, 0),
       "the command shell could not set up the solver's command (exit status 1); the solver may "
       "not have run"},
      {W_EXITCODE(126, 0), "the solver could not be started (exit status 126)"},
      {W_EXITCODE(127, 0), "the solver could not be started (exit status 127)"},
      {W_EXITCODE(0, SIGKILL), "the solver was ended by signal 9 (Killed)"},
      {-1, "the command shell could not be started"},
  };
  for (const auto& c : cases) {
    // The third argument says whether the log exists. The test above leaves it out and gets
    // messages that name the log, so it defaults to true.
    EXPECT_EQ(mrd::describe_solver_failure(c.status, "cplexlog", false), c.message) << c.status;
  }
}

// Interrupt and quit are recognised both directly and as 130 = 128 + 2 and 131 = 128 + 3. Other
// signals give 0, so 143 = 128 + 15 does not count, and neither does a plain exit status 2,
// although SIGINT has that number.
TEST(SolverEndSignal, IsTheTerminalsStopSignalWhicheverWayTheShellReportsIt) {
  static const struct {
    int status;
    int signal;
  } cases[] = {
      {W_EXITCODE(0, SIGINT), SIGINT},
      {W_EXITCODE(0, SIGQUIT), SIGQUIT},
      {W_EXITCODE(130, 0), SIGINT},
      {W_EXITCODE(131, 0), SIGQUIT},
      {W_EXITCODE(0, SIGTERM), 0},
      {W_EXITCODE(0, SIGSEGV), 0},
      {W_EXITCODE(143, 0), 0},
      {W_EXITCODE(2, 0), 0},
      {W_EXITCODE(0, 0), 0},
      {W_EXITCODE(128, 0), 0},
      {-1, 0},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(mrd::solver_end_signal(c.status), c.signal) << c.status;
  }
}

}  // namespace
