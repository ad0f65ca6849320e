// The counts of work that automatic's race between engines is judged by
// (solve.h): simplex iterations (and, in a branch-and-cut search, a share
// for each node or call back of the library), the work the first engine
// spends alone, and the meter an engine reports its count through as it
// grows. Counts, not seconds, so that the engine that answers is the same on
// every machine and under any load.
#pragma once

#include <cstddef>

#include "mipshell/engine/engine.h"

namespace mipshell {

// The first budget: the work within which the answer of the engine first
// in the race counts whatever the others do. Large enough for GLPK's
// answer to count on the small MIPs of its examples that it solves in a
// tenth of a second or less (graceful 761, color 1648, wolfra6d 2156, misp
// 4545, magic 7247, with cuts), where a race would wait for CBC's tenths of
// a second.
constexpr long long kFirstWorkBudget = 8000;

// The work after which a search of the first engine that can be carried on
// in another process (CarriedSolve, child_solve.h) is, and its rivals are
// started beside it, still within its first budget: the rivals' answers
// cannot count before it has passed that budget, but they come sooner. Small
// enough that CBC's start overlaps most of GLPK's first budget, large
// enough that the models GLPK solves in a few milliseconds start nothing.
constexpr long long kRivalStartWork = 1000;

// The most coefficients of a model whose search both engines count as a
// small one: there GLPK's calls back count less and CBC's iterations more
// (glpk_engine.cc, cbc_engine.cc), as their costs on small models compare.
constexpr std::size_t kMostEntriesOfSmallSearch = 2000;

// The first budget of a model of `entries` coefficients: twice
// kFirstWorkBudget on a small search's model, where GLPK's unit of work
// costs 15 to 26 us and it ends most of GLPK's examples past the first
// budget within twice that (food2 9637, jssp 13380, 0.16 s and 0.35 s),
// which a race with CBC's start took twice as long to settle;
// kFirstWorkBudget on any other.
long long work_alone(std::size_t entries);

// The growth of an engine's count between two reports of it: an eighth.
// The race waits for a rival's report past the count an answer ended
// with, so finer reports cost it less waiting but more writes.
constexpr long long kReportGrowthDivisor = 8;

// What an engine counts its work with: seen() takes its count of simplex
// iterations wherever the engine's callbacks are called and passes it to
// `monitor.work` once it has passed kRivalStartWork and then each time it
// has grown by an eighth (kReportGrowthDivisor) since the last count passed
// on; total() is the largest count seen, which the engine's answer
// carries.
class WorkMeter {
 public:
  explicit WorkMeter(const SolveMonitor& monitor) : monitor_(monitor) {}
  void seen(long long work);
  long long total() const { return total_; }

 private:
  const SolveMonitor& monitor_;
  long long total_ = 0;
  long long next_report_ = kRivalStartWork + 1;  // the count that is passed on next
};

}  // namespace mipshell
