/*
 * Finds the first number in a model whose magnitude the solver can't handle and words a message
 * naming it and its place. Columns are searched before rows, and the search ends at the first hit,
 * so one message comes back however many numbers are out of range. An empty string means none was
 * found, and callers test for that.
 */
#include "mipshell/engine/number_range.h"

#include <charconv>
#include <cmath>

namespace mipshell {

namespace {

std::string number(double value) {
  // The shortest form that reads back as the same double takes at most 24 characters, so 32
  // suffice; to_chars writes no terminator, hence the end pointer.
  char text[32];
  const auto end = std::to_chars(text, text + sizeof text, value).ptr;
  return std::string(text, end);
}

// "<what> <value> of <owner> lies outside the range ...".
std::string range_reason(const char* what, double value, const std::string& owner) {
  return std::string(what) + " " + number(value) + " of " + owner +
         " lies outside the range the solver handles (" + number(kSmallestMagnitude) + " to " +
         number(kLargestMagnitude) + " in magnitude)";
}

std::string quoted(std::string_view name) {
  std::string text = "'";
  text.append(name).append("'");
  return text;
}

bool finite_out_of_range(double value) {
  // An infinite bound means no bound, so it passes here.
  return std::isfinite(value) && !magnitude_in_range(value);
}

std::string column_reason(const Model& m, int j) {
  const std::size_t k = static_cast<std::size_t>(j);
  const std::string owner = "column " + quoted(m.column_names[j]);
  if (finite_out_of_range(m.column_lower[k])) {
    return range_reason("lower bound", m.column_lower[k], owner);
  }
  // A fixed column is named by its lower bound, as the library stores one value.
  if (m.column_upper[k] != m.column_lower[k] && finite_out_of_range(m.column_upper[k])) {
    return range_reason("upper bound", m.column_upper[k], owner);
  }
  // Tested without the exemption for non-finite values that bounds get: a NaN fails both
  // comparisons and is reported.
  if (!magnitude_in_range(m.objective[k])) {
    return range_reason("objective coefficient", m.objective[k], owner);
  }
  return "";
}

std::string row_reason(const Model& m, int i) {
  const std::string row = quoted(m.row_names[i]);
  for (std::size_t e = m.rows.begin(i); e < m.rows.end(i); ++e) {
    if (magnitude_in_range(m.rows.value[e])) continue;
    return range_reason("coefficient", m.rows.value[e],
                        quoted(m.column_names[m.rows.column[e]]) + " in row " + row);
  }
  const std::size_t k = static_cast<std::size_t>(i);
  const bool ranged = m.row_sense[k] == RowSense::ranged;
  const std::string owner = "row " + row;
  if (finite_out_of_range(m.row_lower[k])) {
    return range_reason(ranged ? "lower bound" : "right-hand side", m.row_lower[k], owner);
  }
  // An equality row has equal sides, already tested above. In a row such as x <= 5 the infinite
  // lower side passes and 5 is tested here.
  if (m.row_upper[k] != m.row_lower[k] && finite_out_of_range(m.row_upper[k])) {
    return range_reason(ranged ? "upper bound" : "right-hand side", m.row_upper[k], owner);
  }
  return "";
}

}  // namespace

bool magnitude_in_range(double value) {
  const double magnitude = std::fabs(value);
  // Zero is accepted though it lies below the smallest magnitude.
  return magnitude == 0 || (magnitude >= kSmallestMagnitude && magnitude <= kLargestMagnitude);
}

std::string number_out_of_range(const Model& m) {
  for (int j = 0; j < m.column_count(); ++j) {
    if (std::string reason = column_reason(m, j); !reason.empty()) return reason;
  }
  for (int i = 0; i < m.row_count(); ++i) {
    if (std::string reason = row_reason(m, i); !reason.empty()) return reason;
  }
  return "";
}

}  // namespace mipshell
