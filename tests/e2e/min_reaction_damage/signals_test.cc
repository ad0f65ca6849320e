// Signals that end the tool from outside (SIGINT, SIGTERM, SIGHUP, sent to
// the tool alone): whenever one comes, the tool leaves no temporary file and
// ends by that signal, and a solver that it started keeps the folder locked
// until that solver has ended, so the next run in the folder waits for it.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstring>
#include <filesystem>
#include <random>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "src/main/run_files.h"
#include "tests/support/run_command.h"
#include "tests/support/scratch_dir.h"
#include "tests/support/tool_copy.h"

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

const std::set<std::string> kRunFiles{mrd::kModelFile, mrd::kScriptFile, mrd::kLogFile,
                                      mrd::kSolutionFile};
const std::string kWaitingLine =
    "min_reaction_damage: another run is using this folder; waiting for it to end\n";

// Waits until `ready` holds, for at most 30 seconds; returns whether it did.
template <typename Ready>
bool wait_until(Ready ready) {
  const auto deadline = Clock::now() + std::chrono::seconds(30);
  while (!ready()) {
    if (Clock::now() > deadline) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  return true;
}

// Takes the folder's lock and lets it go again: returns once every run and
// every solver that holds it has ended.
void wait_for_the_folder(const fs::path& folder) {
  const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  ASSERT_GE(fd, 0) << std::strerror(errno);
  while (::flock(fd, LOCK_EX) != 0 && errno == EINTR) {
  }
  ::close(fd);
}

// Runs of the tool with the real solver shell in one folder, each sent
// SIGINT, SIGTERM or SIGHUP at a random moment of its run (the span of a
// whole run is measured first). A run either ends by that signal or, when
// the signal came after its end or was SIGINT while system() ran the solver
// (the caller of system() ignores SIGINT), exits 0. Before the check every
// solver left running by a killed run has ended.
TEST(Signals, EndingSignalAtARandomMomentLeavesNoTemporaryFile) {
  constexpr int kRuns = 300;
  const auto time_limit = std::chrono::seconds(40);
  static const int kSignals[] = {SIGINT, SIGTERM, SIGHUP};
  mrd_test::ScratchDir work("mrd-signals");

  auto span = Clock::duration::zero();
  for (int i = 0; i < 5; ++i) {
    const auto start = Clock::now();
    const auto result = mrd_test::run_program(work.path().string(), {TOOL_EXE});
    span = std::max(span, Clock::now() - start);
    ASSERT_EQ(result.exit_status, 0) << result.err;
  }
  std::mt19937 random(20261224u);
  std::uniform_int_distribution<long> delay_us(
      0, std::chrono::duration_cast<std::chrono::microseconds>(span).count());

  int runs = 0;
  int ended_by_signal = 0;
  const auto stop_at = Clock::now() + time_limit;
  for (; runs < kRuns && Clock::now() < stop_at; ++runs) {
    const int signal = kSignals[runs % 3];
    mrd_test::StartedProgram run(work.path().string(), {TOOL_EXE});
    std::this_thread::sleep_for(std::chrono::microseconds(delay_us(random)));
    run.send(signal);
    const auto result = run.wait();
    ASSERT_FALSE(result.timed_out) << "run " << runs;
    if (result.signal == signal) {
      ++ended_by_signal;
    } else {
      EXPECT_EQ(result.exit_status, 0) << "run " << runs << " sent signal " << signal
                                       << " ended by " << result.signal << ", standard error:\n"
                                       << result.err;
    }
  }
  wait_for_the_folder(work.path());

  std::vector<std::string> left;
  for (const std::string& name : work.entries()) {
    if (kRunFiles.count(name) == 0) left.push_back(name);
  }
  EXPECT_EQ(left, std::vector<std::string>{}) << "after " << runs << " runs";
  // Many signals come in the middle of a run: the test did what it says.
  // (How many depends on the machine's load, which stretches the runs
  // beyond the span measured first; under a full load of parallel tests
  // about a fifth here.)
  EXPECT_GE(ended_by_signal, runs / 10) << "of " << runs << " runs";
}

// SIGTERM to the tool alone while its solver runs ends the tool at once;
// the solver goes on, holding the folder's lock, and a second run started
// right after waits (saying so) until that solver has ended.
TEST(Signals, RunStartedAfterATerminatedOneWaitsForItsSolver) {
  mrd_test::ScratchDir scratch("mrd-term");
  const mrd_test::ToolCopy copy =
      mrd_test::copy_tool(TOOL_EXE, scratch.path() / "bin", STAND_IN_SOLVER);
  const fs::path work = scratch.path() / "work";
  const std::string go = scratch.file("go");
  fs::create_directory(work);
  const std::string solver_ran = copy.beside("solver_ran");
  mrd_test::write_file(copy.beside("solution"),
                       "<variable name=\"TR1\" index=\"0\" value=\"1\"/>\n");
  // The stand-in holds in the solver until "go" exists; it is made at the
  // end whatever happens, so that no solver outlives the test.
  mrd_test::write_file(copy.beside("hold_until"), go);
  struct Release {
    std::string go;
    ~Release() { mrd_test::write_file(go, ""); }
  } release{go};

  mrd_test::StartedProgram first(work.string(), {copy.tool});
  ASSERT_TRUE(wait_until([&] { return fs::exists(solver_ran); }));
  fs::remove(solver_ran);
  ASSERT_TRUE(first.send(SIGTERM));
  const auto first_result = first.wait();
  EXPECT_EQ(first_result.signal, SIGTERM) << first_result.err;
  EXPECT_EQ(first_result.out, "");

  mrd_test::StartedProgram second(work.string(), {copy.tool});
  ASSERT_TRUE(wait_until([&] { return second.err_so_far() == kWaitingLine; }))
      << second.err_so_far();
  std::this_thread::sleep_for(std::chrono::milliseconds(200));
  EXPECT_FALSE(fs::exists(solver_ran)) << "the second run's solver started meanwhile";

  mrd_test::write_file(go, "");
  const auto second_result = second.wait();
  EXPECT_EQ(second_result.exit_status, 0) << second_result.err;
  EXPECT_EQ(second_result.err, kWaitingLine);
  EXPECT_TRUE(fs::exists(solver_ran));
  EXPECT_EQ(mrd_test::split_lines(second_result.out).front(), "getsol 0row: R11")
      << second_result.out;
}

}  // namespace
