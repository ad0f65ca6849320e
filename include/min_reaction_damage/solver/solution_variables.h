// Reading the reaction and compound variables back from the solver's XML
// solution file. The file is not parsed as XML: every line is searched for
// fixed words and the name and value are cut at fixed distances from them.
#pragma once

#include <string>
#include <string_view>

#include "min_reaction_damage/common/types.h"

namespace mrd {

// Appends the row that one solution-file line gives to each table: a line
// whose variable name starts with TR before "index" gives a row to
// `reaction_table`, one with TC a row to `compound_table`, a line may give
// both or neither. A row holds the name without its T and the first character
// of the value text. Lines that lack "index" or "value", or whose pieces would
// fall outside the line, give no row.
void read_variable_line(std::string_view line, ResultTable& reaction_table,
                        ResultTable& compound_table);

// Reads the file at `file_name` line by line: empties `reaction_table`, then
// appends the rows of every line (`compound_table` is only appended to).
// Returns false, with both tables untouched, when the file cannot be opened.
bool read_solution_variables(const std::string& file_name, ResultTable& reaction_table,
                             ResultTable& compound_table);

// As read_solution_variables; when the file cannot be opened it writes the
// line "cannot open cplexres" to standard output instead.
void getres(const std::string& file_name, ResultTable& reaction_table, ResultTable& compound_table);

// Writes the line "cannot open cplexres" to standard output and flushes it:
// what every reader of the solution file writes when it cannot open the file,
// whatever the file's name.
void report_unreadable_solution();

}  // namespace mrd
