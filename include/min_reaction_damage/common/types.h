// The data types that pass between the module's operations: result rows and
// tables read from a solution file, integer lists and their collections, and
// the matrix of values that the objective reader writes into.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace mrd {

// A row read from a solution file: the variable's name without its leading T
// (R1, C4) and the first character of its value text.
using ResultRow = std::vector<std::string>;

// Rows in the order in which they were read.
using ResultTable = std::vector<ResultRow>;

using IntList = std::vector<std::int32_t>;

// Lists appended one at a time at the end.
using IntListCollection = std::vector<IntList>;

// Rows of values, addressed by a row index and then a column index.
using ValueMatrix = std::vector<std::vector<double>>;

}  // namespace mrd
