// Automatic's race between engines: which engine answers, the same on
// every run and with the machine loaded, and the opportunistic race, whose
// loser is ended.
#include <dirent.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <fstream>
#include <set>
#include <string>
#include <vector>

#include "mipshell/engine/solve.h"
#include "mipshell/model/model.h"
#include "tests/mipshell/support/fixture.h"
#include "tests/mipshell/support/glpk_lp.h"
#include "tests/mipshell/support/test_models.h"

namespace {

using mipshell::Model;
using mipshell::Solution;
using mipshell::SolveOutcome;

// A process of this one's that spins until it is ended, to load the
// machine while a race runs; ended by its PID and reaped when it goes.
class BusyLoop {
 public:
  BusyLoop() : pid_(fork()) {
    if (pid_ == 0) {
      prctl(PR_SET_PDEATHSIG, SIGKILL);  // never outlives the test
      volatile unsigned long spin = 0;
      for (;;) spin = spin + 1;
    }
  }
  ~BusyLoop() {
    if (pid_ <= 0) return;
    kill(pid_, SIGKILL);
    waitpid(pid_, nullptr, 0);
  }
  BusyLoop(const BusyLoop&) = delete;
  BusyLoop& operator=(const BusyLoop&) = delete;
  bool started() const { return pid_ > 0; }

 private:
  pid_t pid_;
};

// The children of this process as the kernel lists them, over its threads.
std::set<pid_t> children() {
  std::set<pid_t> found;
  DIR* tasks = opendir("/proc/self/task");
  if (tasks == nullptr) return found;
  while (const dirent* task = readdir(tasks)) {
    if (task->d_name[0] == '.') continue;
    std::ifstream list(std::string("/proc/self/task/") + task->d_name + "/children");
    pid_t pid = 0;
    while (list >> pid) found.insert(pid);
  }
  closedir(tasks);
  return found;
}

struct Answer {
  Solution solution;
  std::vector<std::string> notes;
};

// `time_limit` 0 for none: the first engine then starts in this process,
// with one its solve runs in a child from the start.
Answer solve_auto(const Model& m, mipshell::ParallelMode mode, double time_limit = 0) {
  Answer a;
  mipshell::SolveSettings settings;
  settings.parallel = mode;
  settings.time_limit = time_limit;
  mipshell::SolveMonitor monitor;
  monitor.note = [&a](const std::string& line) { a.notes.push_back(line); };
  a.solution = mipshell::solve(m, settings, monitor);
  return a;
}

TEST(AutomaticRace, TheSameEngineAnswersOnEveryRunAndUnderLoad) {
  static const struct {
    const char* name;
    Model (*make)();
    const char* note;  // empty: GLPK answers within its first budget, alone
  } cases[] = {
      {"the driver's model",
       [] {
         return mipshell_test::read_lp_with_glpk(mipshell_test::fixture("min_reaction_damage.lp"));
       },
       ""},
      {"300 knapsack columns", [] { return mipshell_test::knapsacks(300); },
       "CBC answers: its solve ended within 22856 units of work, before GLPK's."},
      {"the slow search",
       [] { return mipshell_test::read_lp_with_glpk(mipshell_test::fixture("slow_search.lp")); },
       "CBC answers: its solve ended within 72294 units of work, before GLPK's."},
  };
  for (const auto& c : cases) {
    const Model m = c.make();
    const std::vector<std::string> note =
        std::string(c.note).empty() ? std::vector<std::string>{} : std::vector<std::string>{c.note};
    const Answer first = solve_auto(m, mipshell::ParallelMode::deterministic);
    ASSERT_EQ(first.solution.outcome, SolveOutcome::optimal) << c.name << first.solution.detail;
    EXPECT_EQ(first.notes, note) << c.name;
    // Under a time limit, which it does not reach.
    const Answer limited = solve_auto(m, mipshell::ParallelMode::deterministic, 600);
    EXPECT_EQ(limited.notes, note) << c.name;
    EXPECT_EQ(limited.solution.column_value, first.solution.column_value) << c.name;
    for (int run = 0; run < 2; ++run) {
      const BusyLoop busy[2];
      ASSERT_TRUE(busy[0].started() && busy[1].started()) << c.name;
      const Answer again = solve_auto(m, mipshell::ParallelMode::deterministic);
      EXPECT_EQ(again.notes, note) << c.name << " run " << run;
      EXPECT_EQ(again.solution.column_value, first.solution.column_value)
          << c.name << " run " << run;
    }
  }
}

TEST(AutomaticRace, TheOpportunisticRaceTakesOneEnginesCheckedAnswerAndEndsTheOther) {
  const Model m = mipshell_test::knapsacks(300);
  const Solution glpk = mipshell::solve(m, [] {
    mipshell::SolveSettings s;
    s.engine = mipshell::EngineChoice::glpk;
    return s;
  }());
  ASSERT_EQ(glpk.outcome, SolveOutcome::optimal) << glpk.detail;
  mipshell::SolveSettings settings;
  settings.parallel = mipshell::ParallelMode::opportunistic;
  std::vector<std::string> notes;
  std::set<pid_t> racing;
  mipshell::SolveMonitor monitor;
  monitor.note = [&notes](const std::string& line) { notes.push_back(line); };
  monitor.progress_interval = 0.001;
  monitor.progress = [&racing](const mipshell::SolveProgress&) {
    for (const pid_t pid : children()) racing.insert(pid);
  };
  ASSERT_TRUE(children().empty());
  const Solution s = mipshell::solve(m, settings, monitor);
  // The check passed the point (it turns a refused one into outcome error).
  EXPECT_EQ(s.outcome, SolveOutcome::optimal) << s.detail;
  EXPECT_EQ(s.objective, glpk.objective);
  ASSERT_EQ(notes.size(), 1u);
  EXPECT_TRUE(notes[0] == "CBC answers: its solve ended first." ||
              notes[0] == "GLPK answers: its solve ended first.")
      << notes[0];
  ASSERT_FALSE(racing.empty());
  for (const pid_t pid : racing) {
    errno = 0;
    EXPECT_EQ(kill(pid, 0), -1) << pid;
    EXPECT_EQ(errno, ESRCH) << pid;
  }
  EXPECT_TRUE(children().empty());
}

TEST(AutomaticRace, GivenThreeThreadsASecondCbcJoinsTheRaceAndTheSameEngineStillAnswers) {
  const Model m = mipshell_test::knapsacks(300);
  mipshell::SolveSettings settings;
  settings.threads = 3;
  std::vector<std::string> first_notes;
  Solution first;
  for (int run = 0; run < 2; ++run) {
    std::vector<std::string> notes;
    std::size_t most_racing = 0;
    mipshell::SolveMonitor monitor;
    monitor.note = [&notes](const std::string& line) { notes.push_back(line); };
    monitor.progress_interval = 0.001;
    monitor.progress = [&most_racing](const mipshell::SolveProgress&) {
      most_racing = std::max(most_racing, children().size());
    };
    const Solution s = mipshell::solve(m, settings, monitor);
    ASSERT_EQ(s.outcome, SolveOutcome::optimal) << s.detail;
    // GLPK's search, carried on in a child, and two CBC programs.
    EXPECT_EQ(most_racing, 3u) << run;
    ASSERT_EQ(notes.size(), 1u) << run;
    EXPECT_NE(notes[0].find("units of work, before those of "), std::string::npos) << notes[0];
    if (run == 0) {
      first_notes = notes;
      first = s;
    } else {
      EXPECT_EQ(notes, first_notes);
      EXPECT_EQ(s.column_value, first.column_value);
    }
    EXPECT_TRUE(children().empty()) << run;
  }
}

TEST(AutomaticRace, TheStopFlagEndsEveryEngineOfTheRace) {
  const Model m = mipshell_test::read_lp_with_glpk(mipshell_test::fixture("slow_search.lp"));
  volatile std::sig_atomic_t stop = 0;
  std::set<pid_t> racing;
  mipshell::SolveMonitor monitor;
  monitor.stop = &stop;
  monitor.progress_interval = 0.001;
  // Raised once the race has begun: while GLPK solves alone in this
  // process, it has no children.
  monitor.progress = [&](const mipshell::SolveProgress&) {
    const std::set<pid_t> now = children();
    racing.insert(now.begin(), now.end());
    if (!now.empty()) stop = 1;
  };
  const Solution s = mipshell::solve(m, {}, monitor);
  EXPECT_EQ(s.stop, mipshell::SolveStop::interrupted) << s.detail;
  // A point the answer keeps passed the check.
  EXPECT_TRUE(s.outcome == SolveOutcome::feasible || s.outcome == SolveOutcome::no_solution)
      << static_cast<int>(s.outcome) << s.detail;
  ASSERT_FALSE(racing.empty());
  for (const pid_t pid : racing) {
    errno = 0;
    EXPECT_EQ(kill(pid, 0), -1) << pid;
    EXPECT_EQ(errno, ESRCH) << pid;
  }
}

}  // namespace
