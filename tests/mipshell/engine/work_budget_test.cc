// The race's budgets of work: the level of a count among them, and the
// meter that passes a count on only as it passes another budget.
#include "mipshell/engine/work_budget.h"

#include <gtest/gtest.h>

#include <climits>
#include <vector>

namespace {

TEST(WorkBudget, ACountsLevelIsTheFirstBudgetThatHoldsIt) {
  static const struct {
    long long work;
    int level;
  } cases[] = {
      {0, 0},    {1, 0},    {2000, 0},   {2001, 1},   {4000, 1},       {4001, 2},
      {8000, 2}, {8001, 3}, {256000, 7}, {256001, 8}, {LLONG_MAX, 51},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(mipshell::work_level(c.work), c.level) << c.work;
    if (c.level <= 50) {
      EXPECT_LE(c.work, mipshell::work_budget(c.level)) << c.work;
    }
    if (c.level > 0) {
      EXPECT_GT(c.work, mipshell::work_budget(c.level - 1)) << c.work;
    }
  }
}

TEST(WorkMeter, PassesOnACountOnlyWhenItHasPassedAnotherBudget) {
  static const struct {
    const char* name;
    std::vector<long long> seen;
    std::vector<long long> passed_on;
    long long total;
  } cases[] = {
      {"within the first budget", {0, 10, 2000}, {}, 2000},
      {"past it", {100, 1999, 2500, 3000, 4000}, {2500}, 4000},
      {"two budgets at once, then a smaller count",
       {9000, 5000, 16000, 16001},
       {9000, 16001},
       16001},
  };
  for (const auto& c : cases) {
    std::vector<long long> passed_on;
    mipshell::SolveMonitor monitor;
    monitor.work = [&passed_on](long long work) { passed_on.push_back(work); };
    mipshell::WorkMeter meter(monitor);
    for (const long long work : c.seen) meter.seen(work);
    EXPECT_EQ(passed_on, c.passed_on) << c.name;
    EXPECT_EQ(meter.total(), c.total) << c.name;
  }
}

}  // namespace
