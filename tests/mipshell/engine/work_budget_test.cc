// The race's counts of work: the first engine's first budget, and the
// meter that passes a count on past the rivals' start and then each time it
// has grown by an eighth.
#include "mipshell/engine/work_budget.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstddef>
#include <vector>

namespace {

TEST(WorkBudget, TheFirstBudgetIsTwiceAsLargeOnASmallSearch) {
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

TEST(WorkMeter, PassesOnACountPastTheRivalsStartAndThenAsItGrowsByAnEighth) {
  static const struct {
    const char* name;
    std::vector<long long> seen;
    std::vector<long long> passed_on;
    long long total;
  } cases[] = {
      {"up to the rivals' start", {0, 10, 1000}, {}, 1000},
      {"past it, then an eighth more",
       {100, 999, 1001, 1125, 1126, 1266, 1267},
       {1001, 1126, 1266},
       1267},
      {"a jump, then a smaller count and one short of an eighth",
       {64000, 20000, 71999, 72000},
       {64000, 72000},
       72000},
      {"counts near the largest",
       {LLONG_MAX - 10, LLONG_MAX - 1, LLONG_MAX},
       {LLONG_MAX - 10, LLONG_MAX},
       LLONG_MAX},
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
