// Solution files made up for the reader benchmarks: an XML header with the
// objective, then one line per variable as the solver shell writes them.
// Variables alternate TC<k> and FC<k> with values 1 and 0, as in the
// solution of a model with many compounds, so half the lines give a row.
#pragma once

#include <cstdint>
#include <string>

namespace mrd_bench {

// Writes a solution file with `variable_lines` variable lines to `path`,
// replacing an existing file. Throws std::runtime_error naming the file when
// it cannot be written whole.
void write_solution_file(const std::string& path, std::int64_t variable_lines);

}  // namespace mrd_bench
