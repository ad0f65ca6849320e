#include "mipshell/engine/work_budget.h"

#include <climits>

namespace mipshell {

namespace {

constexpr int kLastDoublingLevel = 50;

}  // namespace

long long work_alone(std::size_t entries) {
  return entries <= kMostEntriesOfSmallSearch ? work_budget(1) : kFirstWorkBudget;
}

long long work_budget(int level) {
  if (level <= 0) return kFirstWorkBudget;
  if (level > kLastDoublingLevel) return LLONG_MAX;
  return kFirstWorkBudget << level;
}

int work_level(long long work) {
  int level = 0;
  while (level <= kLastDoublingLevel && work > work_budget(level)) ++level;
  return level;
}

void WorkMeter::seen(long long work) {
  if (work <= total_) return;
  total_ = work;
  if (!monitor_.work) return;
  const int level = work_level(work);
  if (level <= reported_level_) return;
  reported_level_ = level;
  monitor_.work(work);
}

}  // namespace mipshell
