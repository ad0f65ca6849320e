// What a run prints: one line per row of the two result tables, then the
// line with the elapsed time.
#pragma once

#include <cstdint>
#include <cstdio>
#include <ostream>

#include "min_reaction_damage/common/types.h"

namespace mrd {

// Writes "getsol <index>row: <strings>" for every row of `reaction_table`,
// then of `compound_table`, indices counted from 0 in each table; each line
// is flushed.
void write_report(std::ostream& out, const ResultTable& reaction_table,
                  const ResultTable& compound_table);

// Writes "It took me <clicks> clicks (<seconds> seconds)." with printf
// formatting; the seconds are the clicks divided by 1000 in single precision.
void write_timing_line(std::FILE* out, std::int32_t clicks);

}  // namespace mrd
