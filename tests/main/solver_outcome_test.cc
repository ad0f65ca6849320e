#include "main/solver_outcome.h"

#include <gtest/gtest.h>
#include <sys/wait.h>

#include <csignal>

namespace {

TEST(DescribeSolverFailure, NamesHowTheSolverEnded) {
  static const struct {
    int status;
    const char* message;
  } cases[] = {
      {W_EXITCODE(0, 0), ""},
      {W_EXITCODE(1, 0), "the solver failed with exit status 1; its log is in cplexlog"},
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

}  // namespace
