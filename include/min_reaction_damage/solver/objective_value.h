// Reading the objective value back from the solver's solution file, either
// as a whole number or into one cell of a matrix of values. Like the
// variable reader, these search lines for a fixed word; they parse no XML.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "min_reaction_damage/common/types.h"

namespace mrd {

// The whole number that follows `objectiveValue="` on `line`, up to the last
// character of the line (the closing quote). Empty when the word does not
// occur or the text between does not read whole as a decimal int.
std::optional<std::int32_t> objective_in_line(std::string_view line);

// Reads the file at `file_name` and stores into `objective` the number of
// every line that gives one, so the last such line wins; `objective` is left
// as it was when no line gives one. When the file cannot be opened, writes
// "cannot open cplexres" to standard output and returns.
void getobj(const std::string& file_name, std::int32_t& objective);

// The number of a piece of text that starts, after any white space, with
// `objectiveValue="` and a floating-point number; what follows is ignored.
std::optional<double> objective_in_piece(const char* piece);

// Reads the file at `file_name` in pieces of at most 999 characters and
// stores the number of every piece that gives one into
// matrix[row_index][column_index], writing "defend! (row,column) value" to
// standard error for every number that is not zero. Throws
// std::out_of_range, before the file is opened and with the matrix as it
// was, when the cell lies outside the matrix. When the file cannot be
// opened, writes "cannot open cplexres" to standard output and ends the
// process with exit status 1.
void getsol(std::int32_t row_index, std::int32_t column_index, ValueMatrix& matrix,
            const std::string& file_name);

}  // namespace mrd
