// The message that every reader of the solution file writes when it cannot
// open the file, whatever the file's name.
#pragma once

namespace mrd {

// Writes "cannot open cplexres" and a line terminator to standard output and
// flushes it.
void report_unreadable_solution();

}  // namespace mrd
