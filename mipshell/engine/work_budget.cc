/*
 * Sets the first budget by model size and thins an engine's rising count into reports spaced in
 * proportion to it.
 */
#include "mipshell/engine/work_budget.h"

#include <algorithm>
#include <climits>

namespace mipshell {

long long work_alone(std::size_t entries) {
  return entries <= kMostEntriesOfSmallSearch ? 2 * kFirstWorkBudget : kFirstWorkBudget;
}

void WorkMeter::seen(long long work) {
  if (work <= total_) return;
  total_ = work;
  if (!monitor_.work || work < next_report_) return;
  // Tested by subtraction, since the sum itself could overflow; a report at 1001 sets the next at
  // 1126.
  next_report_ = work > LLONG_MAX - work / kReportGrowthDivisor
                     ? LLONG_MAX
                     : work + std::max(1LL, work / kReportGrowthDivisor);
  monitor_.work(work);
}

}  // namespace mipshell
