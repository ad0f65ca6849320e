// Runs of the built tool that share a working folder take turns: each one
// reports its own solution, never a half-written model's or another run's.
// A run that has to wait says so once; runs in other folders never wait.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <memory>
#include <regex>
#include <string>
#include <thread>
#include <vector>

#include "tests/support/optimal_report.h"
#include "tests/support/run_command.h"
#include "tests/support/scratch_dir.h"
#include "tests/support/tool_copy.h"

namespace {

namespace fs = std::filesystem;

const std::string kWaitingLine =
    "min_reaction_damage: another run is using this folder; waiting for it to end\n";

// Waits until `ready` holds, for at most 30 seconds; returns whether it did.
template <typename Ready>
bool wait_until(Ready ready) {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
  while (!ready()) {
    if (std::chrono::steady_clock::now() > deadline) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  return true;
}

// Without the lock, runs in one folder rewrite the model while another
// run's solver reads it, and remove another run's solution before it is
// read: some runs then report a wrong solution or none.
TEST(ConcurrentRuns, EveryRunInASharedFolderReportsTheOptimum) {
  constexpr int kProcesses = 8;
  constexpr int kRunsEach = 25;
  mrd_test::ScratchDir work("mrd-shared");
  mrd_test::ScratchDir captures("mrd-captures");
  // $0 is the tool, $1 the prefix of the files that keep what each run
  // printed and its exit status, $2 the number of runs.
  const std::string loop =
      "i=0; while [ $i -lt \"$2\" ]; do i=$((i + 1)); "
      "\"$0\" >\"$1.$i.out\" 2>\"$1.$i.err\"; echo $? >\"$1.$i.status\"; done";
  mrd_test::ProgramOptions options;
  options.timeout_seconds = 600;
  std::vector<std::unique_ptr<mrd_test::StartedProgram>> loops;
  for (int p = 0; p < kProcesses; ++p) {
    loops.push_back(std::make_unique<mrd_test::StartedProgram>(
        work.path().string(),
        std::vector<std::string>{"/bin/sh", "-c", loop, TOOL_EXE,
                                 captures.file("p" + std::to_string(p)), std::to_string(kRunsEach)},
        options));
  }
  for (auto& started : loops) {
    const auto result = started->wait();
    ASSERT_FALSE(result.timed_out);
    ASSERT_EQ(result.exit_status, 0) << result.err;
  }

  std::vector<std::string> expected = mrd_test::kOptimalReport;
  int failed = 0;
  for (int p = 0; p < kProcesses; ++p) {
    for (int i = 1; i <= kRunsEach; ++i) {
      const std::string run = captures.file("p" + std::to_string(p) + "." + std::to_string(i));
      const std::string status = mrd_test::read_file(run + ".status");
      const std::string err = mrd_test::read_file(run + ".err");
      std::vector<std::string> lines = mrd_test::read_lines(run + ".out");
      const bool timed = !lines.empty() && std::regex_match(lines.back(), mrd_test::kTimingLine);
      if (timed) lines.pop_back();
      if (status == "0\n" && (err.empty() || err == kWaitingLine) && timed && lines == expected) {
        continue;
      }
      if (++failed <= 3) {
        ADD_FAILURE() << "run " << run << " exited " << status << "with standard error\n"
                      << err << "and standard output\n"
                      << mrd_test::read_file(run + ".out");
      }
    }
  }
  EXPECT_EQ(failed, 0) << "of " << kProcesses * kRunsEach << " runs";
}

TEST(ConcurrentRuns, SecondRunWaitsForTheFirstAndSaysSoOnce) {
  mrd_test::ScratchDir scratch("mrd-wait");
  const mrd_test::ToolCopy copy =
      mrd_test::copy_tool(TOOL_EXE, scratch.path() / "bin", STAND_IN_SOLVER);
  const fs::path work = scratch.path() / "work";
  const fs::path elsewhere = scratch.path() / "elsewhere";
  const std::string go = scratch.file("go");
  for (const fs::path& folder : {work, elsewhere}) fs::create_directory(folder);
  mrd_test::write_file(copy.beside("solution"),
                       "<variable name=\"TR1\" index=\"0\" value=\"1\"/>\n");
  // The stand-in holds the first run in the solver until "go" exists.
  mrd_test::write_file(copy.beside("hold_until"), go);

  mrd_test::StartedProgram first(work.string(), {copy.tool});
  ASSERT_TRUE(wait_until([&] { return fs::exists(copy.beside("solver_ran")); }));
  mrd_test::StartedProgram second(work.string(), {copy.tool});
  ASSERT_TRUE(wait_until([&] { return second.err_so_far() == kWaitingLine; }))
      << second.err_so_far();

  // While the first run holds its folder, a run in another folder goes
  // through without waiting.
  const auto other = mrd_test::run_program(elsewhere.string(), {TOOL_EXE});
  EXPECT_EQ(other.exit_status, 0) << other.err;
  EXPECT_EQ(other.err, "");
  EXPECT_FALSE(fs::exists(go));

  mrd_test::write_file(go, "");
  const auto first_result = first.wait();
  const auto second_result = second.wait();
  for (const auto* result : {&first_result, &second_result}) {
    EXPECT_EQ(result->exit_status, 0) << result->err;
    const std::vector<std::string> lines = mrd_test::split_lines(result->out);
    ASSERT_EQ(lines.size(), 2u) << result->out;
    EXPECT_EQ(lines[0], "getsol 0row: R11");
  }
  EXPECT_EQ(first_result.err, "");
  EXPECT_EQ(second_result.err, kWaitingLine);
}

}  // namespace
