// The XML solution file. One item per line, in a fixed layout that readers
// search line by line rather than parse: every constraint and every variable
// on a line of its own, in the model's order, with name, index and value in a
// fixed order, and the objective value on a line that ends with its quote.
// Names are the model's (rows the file left unnamed carry the names the
// reader gave them), escaped as xml_escape.h says.
//
// Readers' attributes come first on their lines and never move; what the
// shell adds stands after them. A <quality .../> line after the header
// element gives the largest violations of the point (solution.h's
// SolutionQuality): maxBoundViolation, maxRowViolation and
// maxIntegralityViolation. For an LP, each constraint line carries dual="D"
// and status="S" after slack, and each variable line reducedCost="R" and
// status="S" after value, with the signs of solution.h. The status words of
// the final basis: BS basic, LL nonbasic at the lower bound, UL nonbasic at
// the upper bound, FR nonbasic free (or superbasic), FX nonbasic fixed. A
// MIP's lines carry none of these.
#pragma once

#include "mipshell/io/buffered_file.h"
#include "mipshell/model/model.h"
#include "mipshell/model/solution.h"

namespace mipshell {

// Writes the solution of `m` to `out`. Precondition: has_solution(`solution`).
// Throws what `out` throws.
void write_solution_xml(BufferedFile& out, const Model& m, const Solution& solution);

}  // namespace mipshell
