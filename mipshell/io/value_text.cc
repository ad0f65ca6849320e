/*
 * Chooses between integer and decimal form for the objective and column values, leaving the digits
 * to number_format.h. `precision` matters only where no integer is written.
 */
#include "mipshell/io/value_text.h"

#include "mipshell/io/number_format.h"

namespace mipshell {

namespace {

void append_in(std::string& out, double value, Precision precision) {
  if (precision == Precision::readable) {
    append_readable_number(out, value);
  } else {
    append_number(out, value);
  }
}

}  // namespace

void append_objective(std::string& out, const Solution& solution, Precision precision) {
  append_objective_value(out, solution.objective, solution.mip, precision);
}

void append_objective_value(std::string& out, double value, bool mip, Precision precision) {
  // In a MIP 11.9999999999 is written as 12, but 11.99 keeps its digits.
  if (mip && is_near_integer(value)) {
    append_rounded(out, value);
  } else {
    append_in(out, value, precision);
  }
}

void append_column_value(std::string& out, const Model& m, const Solution& solution, int column,
                         Precision precision) {
  const double value = solution.column_value[static_cast<std::size_t>(column)];
  // Unlike the objective, rounded without a tolerance test: 0.999999 is written as 1.
  if (solution.mip && is_integer_kind(m.column_kind[static_cast<std::size_t>(column)])) {
    append_rounded(out, value);
  } else {
    append_in(out, value, precision);
  }
}

}  // namespace mipshell
