/*
 * Tests how the command for an outside solver is built, run and judged. The quoting and command
 * tests compare strings, and one gives a quoted word to a real shell. The tests of
 * describe_solver_failure and solver_end_signal feed them made-up wait statuses, so no solver has
 * to run. The last test starts small scripts through run_solver and checks the message, the signal
 * and the log together.
 */
#include "src/solver/outside_solver.h"

#include <gtest/gtest.h>
#include <sys/wait.h>

#include <csignal>
#include <cstdio>
#include <filesystem>
#include <string>

#include "src/main/run_files.h"
#include "tests/support/scratch_dir.h"

namespace {

TEST(SolverCommand, HasTheSolverThenTheRedirections) {
  // The solver's path is quoted, while the script and log names are expected just as they are.
  EXPECT_EQ(mrd::solver_command("/opt/bin/mipshell", mrd::kScriptFile, mrd::kLogFile),
            std::string("'/opt/bin/mipshell' < ") + mrd::kScriptFile + " > " + mrd::kLogFile);
}

// Within single quotes a shell takes everything literally except the single quote itself. Each one
// therefore closes the quotes, adds an escaped quote and opens them again, so it's becomes
// 'it'\''s'. Empty text still needs its two quotes, or the word would vanish from the command.
TEST(ShellQuote, EveryCharacterStandsForItself) {
  static const struct {
    const char* text;
    const char* quoted;
  } cases[] = {
      {"", "''"},
      {"plain", "'plain'"},
      {"with blank", "'with blank'"},
      {"it's", "'it'\\''s'"},
      {"a\"b;c$d`e\\f", "'a\"b;c$d`e\\f'"},
      {"''", "''\\'''\\'''"},
  };
  for (const auto& c : cases) EXPECT_EQ(mrd::shell_quote(c.text), c.quoted) << c.text;
}

// The quoted word, given to a real shell, comes back unchanged.
TEST(ShellQuote, RealShellReadsTheWordBack) {
  const std::string word = "a b'c\"d;e$HOME`true`\\f\ng*";
  // The format '%s' prints the word without a newline and without interpreting its backslash, so
  // the output can be compared exactly.
  const std::string command = "printf '%s' " + mrd::shell_quote(word);
  std::FILE* pipe = ::popen(command.c_str(), "r");
  ASSERT_NE(pipe, nullptr);
  std::string echoed;
  char buffer[256];
  for (std::size_t n; (n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0;) {
    // The buffer has no terminating null, so the count n decides how much is appended.
    echoed.append(buffer, n);
  }
  EXPECT_EQ(::pclose(pipe), 0);
  EXPECT_EQ(echoed, word);
}

TEST(DescribeSolverFailure, NamesHowTheSolverEnded) {
  // W_EXITCODE(code, signal) packs a wait status. Shells use 126 for a command that cannot be
  // executed and 127 for one not found, and they report a death by signal as 128 plus its number:
  // 139 - 128 = 11. The -1 stands for no status at all.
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
    EXPECT_EQ(mrd::describe_solver_failure(c.status, mrd::kLogFile), c.message) << c.status;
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
    // The false says that there is no log. Statuses 1 and 2 then no longer blame the solver, 126
    // and 127 keep their text, and the signal message loses its ending about the log.
    EXPECT_EQ(mrd::describe_solver_failure(c.status, mrd::kLogFile, false), c.message) << c.status;
  }
}

// The shell may itself end by the signal or exit with 128 plus its number: 130 is SIGINT (2) and
// 131 is SIGQUIT (3). SIGTERM gives 0 in both forms, 143 included. A plain exit status 2 must not
// be taken for SIGINT.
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

// The solver run for real through the shell: a script in a scratch folder
// that does what each case says, with the script file on its input.
TEST(RunSolver, WaitsForTheCommandAndSaysHowItEnded) {
  static const struct {
    const char* solver;   // the solver's text; nullptr: no solver at that path
    const char* log;      // the log's name in the folder
    const char* failure;  // with "@" for the log's path
    int end_signal;
    const char* log_text;  // what the log holds afterwards; nullptr: no log
  } cases[] = {
      {"#!/bin/sh\ncat\n", "log", "", 0, "opt\n"},
      {"#!/bin/sh\necho started\nexit 3\n", "log",
       "the solver failed with exit status 3; its log is in @", 0, "started\n"},
      {"#!/bin/sh\nkill -INT $$\n", "log", nullptr, SIGINT, ""},
      {nullptr, "log", "the solver could not be started (exit status 127)", 0, ""},
      {"#!/bin/sh\nexit 0\n", "no_such_folder/log",
       "the command shell could not set up the solver's command (exit status 2); the solver may "
       "not have run",
       0, nullptr},
  };
  for (const auto& c : cases) {
    // A new folder for each case keeps an earlier log from satisfying or spoiling the checks on
    // this one.
    mrd_test::ScratchDir dir;
    const std::string solver = dir.file("solver");
    if (c.solver != nullptr) {
      mrd_test::write_file(solver, c.solver);
      // Without execute permission the shell would report 126 instead of running the script.
      std::filesystem::permissions(solver, std::filesystem::perms::owner_all);
    }
    // In the first case cat copies this text to the log, which proves both redirections at once.
    mrd_test::write_file(dir.file("script"), "opt\n");
    const std::string log = dir.file(c.log);

    const mrd::SolverRun run = mrd::run_solver(solver, dir.file("script"), log);

    if (c.failure != nullptr) {
      std::string failure = c.failure;
      // The log's path changes with the scratch folder, so it is filled in only now.
      if (const auto at = failure.find('@'); at != std::string::npos) failure.replace(at, 1, log);
      EXPECT_EQ(run.failure, failure) << c.log << " " << (c.solver ? c.solver : "none");
    } else {
      // Only a non-empty message is required after SIGINT, because its wording depends on which of
      // the two forms the shell reports.
      EXPECT_NE(run.failure, "") << c.solver;
    }
    EXPECT_EQ(run.end_signal, c.end_signal) << (c.solver ? c.solver : "none");
    if (c.log_text != nullptr) {
      EXPECT_EQ(mrd_test::read_file(log), c.log_text) << (c.solver ? c.solver : "none");
    } else {
      EXPECT_FALSE(std::filesystem::exists(log)) << c.log;
    }
  }
}

}  // namespace
