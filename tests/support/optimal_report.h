// What a whole run of the built tool prints: the report of the optimal
// solution with the real solver shell, and the timing line that ends the
// output of every run that gets as far as the report.
#pragma once

#include <regex>
#include <string>
#include <vector>

namespace mrd_test {

// The report lines of the optimal solution of the built-in model, before
// the timing line: R3 alone runs, so C2, C4 and C5 do not hold. Rows come in
// the order in which the model first names the variables.
inline const std::vector<std::string> kOptimalReport{
    "getsol 0row: R10", "getsol 1row: R20", "getsol 2row: R31", "getsol 0row: C11",
    "getsol 1row: C71", "getsol 2row: C20", "getsol 3row: C61", "getsol 4row: C40",
    "getsol 5row: C50", "getsol 6row: C81", "getsol 7row: C91", "getsol 8row: C31",
};

// The timing line, whole; its groups are the clicks and the seconds.
inline const std::regex kTimingLine(R"(It took me (\d+) clicks \((\d+\.\d{6}) seconds\)\.)");

}  // namespace mrd_test
