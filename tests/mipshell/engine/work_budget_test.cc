// The race's budgets of work: the level of a count among them, and the
// meter that passes a count on only as it passes another budget.
#include "mipshell/engine/work_budget.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstddef>
#include <vector>

namespace {

TEST(WorkBudget, ACountsLevelIsTheFirstBudgetThatHoldsIt) {
  static const struct {
    long long work;
    int level;
  } cases[] = {
      {0, 0},     {1, 0},     {8000, 0},    {8001, 1},    {16000, 1},      {16001, 2},
      {32000, 2}, {32001, 3}, {1024000, 7}, {1024001, 8}, {LLONG_MAX, 51},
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

TEST(WorkBudget, TheFirstEngineSpendsTwiceTheFirstBudgetAloneOnASmallSearch) {
  static const struct {
    std::size_t entries;
    long long alone;
  } cases[] = {
      {0, 16000}, {1, 16000}, {2000, 16000}, {2001, 8000}, {7344, 8000}, {100000000, 8000},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(mipshell::work_alone(c.entries), c.alone) << c.entries;
  }
}

TEST(WorkMeter, PassesOnACountOnlyWhenItHasPassedAnotherBudget) {
  static const struct {
    const char* name;
    std::vector<long long> seen;
    std::vector<long long> passed_on;
    long long total;
  } cases[] = {
      {"within the first budget", {0, 10, 8000}, {}, 8000},
      {"past it", {100, 7999, 10000, 12000, 16000}, {10000}, 16000},
      {"two budgets at once, then a smaller count",
       {36000, 20000, 64000, 64001},
       {36000, 64001},
       64001},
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
