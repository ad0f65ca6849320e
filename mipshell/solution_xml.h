// The XML solution file. One item per line, in a fixed layout that readers
// search line by line rather than parse: every constraint and every variable
// on a line of its own, in the model's order, with name, index and value in a
// fixed order, and the objective value on a line that ends with its quote.
#ifndef MIPSHELL_SOLUTION_XML_H
#define MIPSHELL_SOLUTION_XML_H

#include "buffered_file.h"
#include "model.h"
#include "solver.h"

namespace mipshell {

// Writes the solution that solve() left in m's problem, described by result,
// to out. Precondition: has_solution(result). Throws what out throws.
void write_solution_xml(buffered_file& out, const model& m, const solve_result& result);

}  // namespace mipshell

#endif
