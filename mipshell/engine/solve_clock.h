// The clock every part of a solve reads: seconds on the steady clock, and
// what is left of a time limit, so that the front, the child's watcher and
// both engines count a limit alike.
#pragma once

#include <chrono>

#include "mipshell/engine/engine.h"

namespace mipshell {

// Seconds on the steady clock, from an unspecified start.
inline double seconds_now() {
  return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

// What is left of `settings.time_limit` since `started` (a seconds_now()):
// 0 when there is no limit, otherwise at least a millisecond, so that a
// limit that has run out still reads as a limit.
inline double time_left(const SolveSettings& settings, double started) {
  if (settings.time_limit <= 0) return 0;
  const double left = settings.time_limit - (seconds_now() - started);
  return left > 0.001 ? left : 0.001;
}

}  // namespace mipshell
