// Solving in a child process: the time limit holds for LPs and MIPs
// whatever the library is doing, the caller's stop flag stops a search and
// keeps its best point, an engine that crashes, exits or never answers
// ends only the child, and a search begun here and carried on in a child
// ends there as it would have here.
#include "mipshell/engine/child_solve.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <random>
#include <stdexcept>
#include <string>
#include <vector>

#include "mipshell/engine/glpk/glpk_engine.h"
#include "mipshell/engine/solve.h"
#include "mipshell/model/model.h"
#include "tests/mipshell/support/fixture.h"
#include "tests/mipshell/support/glpk_lp.h"
#include "tests/mipshell/support/test_models.h"
#include "tests/support/scratch_dir.h"

namespace {

using mipshell::Model;
using mipshell::RowSense;
using mipshell::Solution;
using mipshell::SolveMonitor;
using mipshell::SolveOutcome;
using mipshell::SolveSettings;
using mipshell::SolveStop;
using mipshell_test::fixture;

double seconds_since(std::chrono::steady_clock::time_point start) {
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// The bound on the length of a solve with a limit: 10% and half a second.
double allowed(double limit) { return limit * 1.1 + 0.5; }

// A covering LP of 20,000 columns and 1,000 rows of 2,000 random entries
// each: the library's presolver, scaling and crash basis on its matrix take
// seconds without looking at the clock, and the simplex method seconds more.
Model dense_lp() {
  Model m;
  constexpr int kColumns = 20000, kRows = 1000, kPerRow = 2000;
  for (int j = 0; j < kColumns; ++j) add_column(m, "x" + std::to_string(j), 0, 10);
  std::mt19937 random(7);
  std::uniform_int_distribution<int> column(0, kColumns - 1);
  std::uniform_real_distribution<double> value(1, 9);
  std::vector<int> columns(kPerRow);
  std::vector<double> values(kPerRow);
  for (int i = 0; i < kRows; ++i) {
    for (int k = 0; k < kPerRow; ++k) {
      columns[static_cast<std::size_t>(k)] = column(random);
      values[static_cast<std::size_t>(k)] = value(random);
    }
    add_row(m, "r" + std::to_string(i), columns, values, RowSense::greater_equal, 1 + value(random),
            0);
  }
  for (double& c : m.objective) c = value(random);
  return m;
}

TEST(ChildSolve, TheTimeLimitHoldsForAnLpWhoseLibraryPartsIgnoreTheClock) {
  const Model m = dense_lp();
  for (const bool presolve : {true, false}) {
    SolveSettings settings;
    settings.time_limit = 1;
    settings.presolve = presolve;
    const auto start = std::chrono::steady_clock::now();
    const Solution s = mipshell::solve(m, settings);
    const double took = seconds_since(start);
    EXPECT_EQ(s.outcome, SolveOutcome::no_solution) << presolve << ": " << s.detail;
    EXPECT_EQ(s.stop, SolveStop::time_limit) << presolve;
    EXPECT_FALSE(s.mip);
    EXPECT_LT(took, allowed(1)) << presolve;
  }
}

TEST(ChildSolve, TheTimeLimitHoldsForAMipSearch) {
  static const struct {
    const char* file;
    SolveOutcome outcome;  // slow_search finds integer points at once
  } cases[] = {
      {"slow_search.lp", SolveOutcome::feasible},
      {"endless_search.lp", SolveOutcome::no_solution},
  };
  for (const auto& c : cases) {
    const Model m = mipshell_test::read_lp_with_glpk(fixture(c.file));
    SolveSettings settings;
    settings.time_limit = 1;
    const auto start = std::chrono::steady_clock::now();
    const Solution s = mipshell::solve(m, settings);
    const double took = seconds_since(start);
    EXPECT_EQ(s.outcome, c.outcome) << c.file << ": " << s.detail;
    EXPECT_EQ(s.stop, SolveStop::time_limit) << c.file;
    EXPECT_TRUE(s.mip) << c.file;
    EXPECT_EQ(s.column_value.size(),
              c.outcome == SolveOutcome::feasible ? static_cast<std::size_t>(m.column_count()) : 0)
        << c.file;
    EXPECT_LT(took, allowed(1)) << c.file;
  }
}

TEST(ChildSolve, TheStopFlagStopsASearchAndKeepsItsBestPoint) {
  static const struct {
    const char* file;
    SolveOutcome outcome;
  } cases[] = {
      {"slow_search.lp", SolveOutcome::feasible},
      {"endless_search.lp", SolveOutcome::no_solution},
  };
  for (const auto& c : cases) {
    const Model m = mipshell_test::read_lp_with_glpk(fixture(c.file));
    volatile std::sig_atomic_t stop = 0;
    int reports = 0;
    SolveMonitor monitor;
    monitor.stop = &stop;
    monitor.progress_interval = 0.1;
    // The second report raises the flag, as a Ctrl-C at the terminal would.
    monitor.progress = [&](const mipshell::SolveProgress& progress) {
      EXPECT_GE(progress.explored + progress.open, 1) << c.file;
      if (++reports == 2) stop = 1;
    };
    const Solution s = mipshell::solve(m, {}, monitor);
    EXPECT_EQ(s.outcome, c.outcome) << c.file << ": " << s.detail;
    EXPECT_EQ(s.stop, SolveStop::interrupted) << c.file;
    EXPECT_GE(reports, 2) << c.file;
    if (c.outcome == SolveOutcome::feasible) {
      EXPECT_EQ(s.column_value.size(), static_cast<std::size_t>(m.column_count()));
      EXPECT_EQ(s.objective, mipshell::objective_value(m, s.column_value));
    }
  }
}

// An engine that stands for one that misbehaves in the child.
using Behaviour = Solution (*)(const SolveMonitor&);

Solution answers_after_notes(const SolveMonitor& monitor) {
  monitor.note("first");
  std::raise(SIGINT);  // ignored in the child: the terminal's interrupt is the caller's
  monitor.note("second");
  Solution s;
  s.outcome = SolveOutcome::optimal;
  s.objective = 2;
  s.column_value = {2};
  return s;
}

Solution aborts(const SolveMonitor&) { std::abort(); }

Solution exits(const SolveMonitor&) { _exit(7); }

Solution throws(const SolveMonitor&) { throw std::runtime_error("no engine today"); }

// Never looks at the clock or the stop flag.
Solution never_answers(const SolveMonitor&) {
  for (;;) pause();
}

TEST(ChildSolve, WhatTheChildDoesComesBackAsAnAnswer) {
  static const struct {
    const char* name;
    Behaviour behaviour;
    double time_limit;
    bool raise_stop;
    SolveOutcome outcome;
    SolveStop stop;
    const char* detail;
    double seconds;  // at most
  } cases[] = {
      {"answers", answers_after_notes, 0, false, SolveOutcome::optimal, SolveStop::none, "", 1},
      {"aborts", aborts, 0, false, SolveOutcome::error, SolveStop::none,
       "the solver ended abnormally (signal 6: Aborted)", 1},
      {"exits", exits, 0, false, SolveOutcome::error, SolveStop::none,
       "the solver ended without an answer (exit status 7)", 1},
      {"throws", throws, 0, false, SolveOutcome::error, SolveStop::none, "no engine today", 1},
      {"past the limit", never_answers, 0.5, false, SolveOutcome::no_solution,
       SolveStop::time_limit, "", allowed(0.5)},
      {"deaf to the stop", never_answers, 0, true, SolveOutcome::no_solution,
       SolveStop::interrupted, "", mipshell::kStopGrace + 0.5},
  };
  Model m;
  add_column(m, "x", 0, 4);
  for (const auto& c : cases) {
    std::vector<std::string> notes;
    volatile std::sig_atomic_t stop = c.raise_stop ? 1 : 0;
    SolveMonitor monitor;
    monitor.stop = &stop;
    monitor.note = [&](const std::string& note) { notes.push_back(note); };
    SolveSettings settings;
    settings.time_limit = c.time_limit;
    const Behaviour behaviour = c.behaviour;
    const auto start = std::chrono::steady_clock::now();
    const Solution s = mipshell::solve_in_child(
        m, settings, monitor,
        [behaviour](const Model&, const SolveSettings&, const SolveMonitor& child_monitor) {
          return behaviour(child_monitor);
        });
    EXPECT_LT(seconds_since(start), c.seconds) << c.name;
    EXPECT_EQ(s.outcome, c.outcome) << c.name;
    EXPECT_EQ(s.stop, c.stop) << c.name;
    EXPECT_EQ(s.detail, c.detail) << c.name;
    if (c.outcome == SolveOutcome::optimal) {
      EXPECT_EQ(notes, (std::vector<std::string>{"first", "second"})) << c.name;
      EXPECT_EQ(s.column_value, (std::vector<double>{2})) << c.name;
      EXPECT_EQ(s.objective, 2) << c.name;
    } else {
      EXPECT_TRUE(s.column_value.empty()) << c.name;
    }
  }
}

}  // namespace

namespace {

// A program in dir that runs the shell commands `body` with the request on
// its standard input.
std::string script(const mrd_test::ScratchDir& dir, const std::string& name,
                   const std::string& body, bool executable = true) {
  std::string path = dir.file(name);
  mrd_test::write_file(path, "#!/bin/sh\n" + body + "\n");
  std::filesystem::permissions(
      path, executable ? std::filesystem::perms::owner_all : std::filesystem::perms::owner_read);
  return path;
}

// GLPK's search on `m` with a budget of `budget`, carried on in a child
// where it passes it, the child watched through `watcher`, which must
// outlive it. The solve here, which stopped there, is in `here`.
std::optional<mipshell::RunningSolve> carry_glpk_on(const Model& m, long long budget,
                                                    const SolveMonitor& watcher, Solution* here) {
  SolveSettings settings;
  settings.work_limit = budget;
  SolveMonitor engine_monitor;
  mipshell::CarriedSolve carried(engine_monitor, settings, watcher);
  engine_monitor.carry_on = [&carried] { return carried.fork_here(); };
  *here = mipshell::solve_with_glpk(m, settings, engine_monitor);
  if (carried.in_child()) carried.finish_in_child(*here);
  return carried.take();
}

// A watcher that gathers the counts of work the child reports.
SolveMonitor gathering(std::vector<long long>* reported) {
  SolveMonitor watcher;
  watcher.work = [reported](long long work) { reported->push_back(work); };
  return watcher;
}

TEST(CarriedSolve, ASearchCarriedOnInAChildEndsAsItWouldHaveHere) {
  const Model m = mipshell_test::knapsacks(200);
  const Solution whole = mipshell::solve_with_glpk(m);
  ASSERT_EQ(whole.outcome, SolveOutcome::optimal) << whole.detail;
  ASSERT_GT(whole.work, 1000);
  std::vector<long long> reported;
  const SolveMonitor watcher = gathering(&reported);
  Solution here;
  std::optional<mipshell::RunningSolve> there = carry_glpk_on(m, 1000, watcher, &here);
  EXPECT_EQ(here.stop, SolveStop::work_limit);
  EXPECT_GT(here.work, 1000);
  ASSERT_TRUE(there.has_value());
  const Solution answer = there->wait();
  EXPECT_EQ(answer.outcome, SolveOutcome::optimal) << answer.detail;
  EXPECT_EQ(answer.column_value, whole.column_value);
  EXPECT_EQ(answer.work, whole.work);
  // The child reports its count onwards from where this process stopped.
  ASSERT_FALSE(reported.empty());
  EXPECT_GT(reported.front(), here.work);
  EXPECT_LE(reported.back(), whole.work);
}

TEST(CarriedSolve, ACarriedSolveThatIsCancelledLeavesNoProcess) {
  const Model m = mipshell_test::knapsacks(100);
  std::vector<long long> reported;
  const SolveMonitor watcher = gathering(&reported);
  Solution here;
  std::optional<mipshell::RunningSolve> there = carry_glpk_on(m, 1000, watcher, &here);
  ASSERT_TRUE(there.has_value());
  const pid_t child = there->pid();
  ASSERT_GT(child, 0);
  there->cancel();
  errno = 0;
  EXPECT_EQ(kill(child, 0), -1);
  EXPECT_EQ(errno, ESRCH);
}

TEST(CarriedSolve, ASearchThatEndsWithinItsBudgetIsNotCarriedOn) {
  std::vector<long long> reported;
  const SolveMonitor watcher = gathering(&reported);
  Solution here;
  std::optional<mipshell::RunningSolve> there =
      carry_glpk_on(mipshell_test::knapsacks(20), 8000, watcher, &here);
  EXPECT_EQ(here.outcome, SolveOutcome::optimal) << here.detail;
  EXPECT_EQ(here.stop, SolveStop::none);
  EXPECT_FALSE(there.has_value());
  EXPECT_TRUE(reported.empty());
}

TEST(SolveInProgram, AProgramThatCannotAnswerGivesAnErrorAndOnlyThat) {
  const mrd_test::ScratchDir dir("mipshell-test");
  static const struct {
    const char* name;
    const char* body;  // nullptr: no such program
    bool executable;
    const char* detail;  // after the program's path, where it starts with '
  } cases[] = {
      {"missing", nullptr, true, "': No such file or directory"},
      {"not executable", "exit 0", false, "': Permission denied"},
      {"exits at once", "exit 7", true, "the solver ended without an answer (exit status 7)"},
      {"reads and exits", "cat >\"${0%/*}/request\"; exit 0", true,
       "the solver ended without an answer (exit status 0)"},
      {"killed", "kill -9 $$", true, "the solver ended abnormally (signal 9: Killed)"},
      // Ended by the caller at once, not waited for.
      {"sends no record",
       "cat >\"${0%/*}/request\"; printf '\\007\\0\\0\\0\\0\\0\\0\\0\\0'; exec sleep 60", true,
       "the solver sent what is not a record (a record of unknown kind 7)"},
  };
  // A request far larger than a pipe holds: a program that ends before
  // reading it must not end the caller by SIGPIPE.
  Model m;
  for (int j = 0; j < 100000; ++j) add_column(m, "x" + std::to_string(j), 0, 1);
  for (const auto& c : cases) {
    const std::string program =
        c.body == nullptr ? dir.file(c.name) : script(dir, c.name, c.body, c.executable);
    const Solution s = mipshell::solve_in_program(m, {}, {}, program);
    EXPECT_EQ(s.outcome, SolveOutcome::error) << c.name;
    const std::string expected = c.detail[0] == '\''
                                     ? "cannot start the engine program '" + program + c.detail
                                     : std::string(c.detail);
    EXPECT_EQ(s.detail, expected) << c.name;
  }
}

}  // namespace
