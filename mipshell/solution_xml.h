// The XML solution file. One item per line, in a fixed layout that readers
// search line by line rather than parse: every constraint and every variable
// on a line of its own, in the model's order, with name, index and value in a
// fixed order, and the objective value on a line that ends with its quote.
// Rows that the LP file left unnamed are named "c" and their position
// counted from 1 (c1, c2, ...), unless the file gives that name itself to a
// row, a column or the objective; then the first of "cN_1", "cN_2", ... that
// the file does not give, so that no two rows share a name.
//
// Names are escaped so that the file is well-formed XML 1.0 whatever bytes a
// name holds: the five characters with a meaning in XML become entities,
// tab, line feed and carriage return become character references (a parser
// would turn them into blanks otherwise), and what XML 1.0 does not allow at
// all, even as a reference, is replaced by U+FFFD REPLACEMENT CHARACTER, so
// it stays visible.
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

// Appends text, taken as UTF-8, to out: & < > " ' as &amp; &lt; &gt; &quot;
// &apos;, tab, line feed and carriage return as &#9; &#10; &#13;, the other
// control characters below U+0020, U+FFFE and U+FFFF as U+FFFD, and each
// ill-formed UTF-8 sequence (a stray or missing continuation byte, an overlong
// form, a surrogate, a value beyond U+10FFFF) as one U+FFFD per maximal
// ill-formed part, as Unicode recommends.
void append_xml_escaped(std::string& out, std::string_view text);

}  // namespace mipshell
