// The XML solution file. One item per line, in a fixed layout that readers
// search line by line rather than parse: every constraint and every variable
// on a line of its own, in the model's order, with name, index and value in a
// fixed order, and the objective value on a line that ends with its quote.
// Rows that the LP file left unnamed are named "c" and their position
// counted from 1 (c1, c2, ...), unless the file gives that name itself to a
// row, a column or the objective; then the first of "cN_1", "cN_2", ... that
// the file does not give, so that no two rows share a name.
#pragma once

#include <string>
#include <string_view>

#include "mipshell/io/files.h"
#include "mipshell/model.h"
#include "mipshell/solver.h"

namespace mipshell {

// Writes the solution that solve() left in m's problem, described by result,
// to out. Precondition: has_solution(result). Throws what out throws.
void write_solution_xml(BufferedFile& out, const GlpkModel& m, const SolveResult& result);

}  // namespace mipshell
