/*
 * Checks a finished model from the outside in: array sizes first, then the values in them, then
 * the indices that lead from one part to another. Columns and rows come first, because the SOS
 * sets, indicators, quadratic terms, further objectives and general constraints are all tested
 * against their counts. Every condition goes to fuzz_check, and the order of the calls matters:
 * the later loops index arrays whose sizes an earlier call has compared, so they rely on a failed
 * check not returning.
 */
#include "fuzz/model_check.h"

#include <cmath>
#include <cstddef>
#include <cstdint>

#include "fuzz/fuzz_check.h"

namespace mrd_fuzz {

namespace {

using mipshell::kInfinity;

// Shared by the constraint rows, the SOS members and the indicator rows. Starts of 0, 2, 2, 5 pass
// for three rows with five entries; the equal pair is an empty row.
void check_entries(const mipshell::SparseRows& rows, int count, int columns) {
  fuzz_check(rows.size() == count, "a sparse array has another number of rows than its owner");
  fuzz_check(rows.start.front() == 0 && rows.start.back() == rows.column.size() &&
                 rows.value.size() == rows.column.size(),
             "a sparse array's starts do not match its entries");
  // With the first start 0 and the last equal to the entry count, starts that never fall also keep
  // every row's slice inside the arrays.
  for (std::size_t k = 1; k < rows.start.size(); ++k) {
    fuzz_check(rows.start[k - 1] <= rows.start[k], "a sparse array's starts go back");
  }
  for (std::size_t k = 0; k < rows.column.size(); ++k) {
    fuzz_check(rows.column[k] >= 0 && rows.column[k] < columns, "a column index out of range");
    fuzz_check(std::isfinite(rows.value[k]), "a coefficient that is not finite");
  }
}

// A bound pair as the model stores it: lower is finite or -inf, upper finite
// or +inf.
bool bounds_in_range(double lower, double upper) {
  // NaN needs its own test, since it compares unequal to both infinities and would pass the rest.
  // The order of the two bounds is not judged here: 5 and 3 pass.
  return !std::isnan(lower) && !std::isnan(upper) && lower != kInfinity && upper != -kInfinity;
}

}  // namespace

void check_model(const mipshell::Model& m, bool warned) {
  const std::size_t columns = static_cast<std::size_t>(m.column_count());
  const std::size_t rows = static_cast<std::size_t>(m.row_count());
  fuzz_check(m.column_lower.size() == columns && m.column_upper.size() == columns &&
                 m.column_kind.size() == columns && m.objective.size() == columns,
             "column arrays of different sizes");
  fuzz_check(m.row_sense.size() == rows && m.row_lower.size() == rows &&
                 m.row_upper.size() == rows && m.row_unnamed.size() == rows &&
                 m.row_section.size() == rows,
             "row arrays of different sizes");
  fuzz_check(std::isfinite(m.objective_constant), "an objective constant that is not finite");
  for (std::size_t j = 0; j < columns; ++j) {
    fuzz_check(std::isfinite(m.objective[j]), "an objective coefficient that is not finite");
    fuzz_check(bounds_in_range(m.column_lower[j], m.column_upper[j]),
               "a column bound infinite on the wrong side");
    // The flag covers the whole model, so one warning of any kind excuses every empty range.
    // Bounds of 5 and 3 fail only when the reader gave no warning at all.
    fuzz_check(m.column_lower[j] <= m.column_upper[j] || warned,
               "a column's range is empty without a warning");
    fuzz_check(!m.column_names[static_cast<int>(j)].empty(), "a column without a name");
  }
  check_entries(m.rows, m.row_count(), m.column_count());
  for (std::size_t i = 0; i < rows; ++i) {
    fuzz_check(bounds_in_range(m.row_lower[i], m.row_upper[i]),
               "a row bound infinite on the wrong side");
    fuzz_check(m.row_lower[i] <= m.row_upper[i] || warned,
               "a row's range is empty without a warning");
    fuzz_check(!m.row_names[static_cast<int>(i)].empty(), "a row without a name");
  }
  fuzz_check(m.sos.type.size() == static_cast<std::size_t>(m.sos_count()),
             "SOS arrays of different sizes");
  for (const std::uint8_t type : m.sos.type) fuzz_check(type == 1 || type == 2, "an SOS type");
  check_entries(m.sos.members, m.sos_count(), m.column_count());
  const std::size_t indicators = static_cast<std::size_t>(m.indicator_count());
  fuzz_check(m.indicators.column.size() == indicators && m.indicators.value.size() == indicators &&
                 m.indicators.sense.size() == indicators && m.indicators.rhs.size() == indicators,
             "indicator arrays of different sizes");
  check_entries(m.indicators.rows, m.indicator_count(), m.column_count());
  for (std::size_t k = 0; k < indicators; ++k) {
    const int column = m.indicators.column[k];
    fuzz_check(column >= 0 && column < m.column_count(), "an indicator column out of range");
    // The range check above must come first, because the column is used as an index here.
    fuzz_check(m.column_kind[static_cast<std::size_t>(column)] == mipshell::ColumnKind::binary,
               "an indicator column that is not binary");
    fuzz_check(m.indicators.value[k] <= 1, "an indicator value other than 0 or 1");
    fuzz_check(std::isfinite(m.indicators.rhs[k]), "an indicator right-hand side not finite");
  }
  const mipshell::QuadraticTerms& objective = m.objective_quadratic;
  fuzz_check(
      mipshell::quadratic_terms_fault(objective, 0, objective.size(), m.column_count()).empty(),
      "a malformed quadratic objective");
  const mipshell::QuadraticRows& q = m.quadratic_rows;
  // The size test guards the call to back(): one start more than rows means at least one start,
  // even without quadratic rows.
  fuzz_check(q.start.size() == q.row.size() + 1 && q.start.back() == q.terms.size(),
             "quadratic rows whose starts do not match their terms");
  for (int part = 0; part < q.size(); ++part) {
    const int row = q.row[static_cast<std::size_t>(part)];
    // Strictly ascending, so a row is listed at most once: 2, 5 passes and 2, 2 does not. The
    // first part has no predecessor to compare with.
    fuzz_check(row >= 0 && row < m.row_count() &&
                   (part == 0 || q.row[static_cast<std::size_t>(part) - 1] < row),
               "quadratic rows out of range or out of order");
    // Unlike a sparse row, a listed quadratic row must have at least one term.
    fuzz_check(
        q.begin(part) < q.end(part) &&
            mipshell::quadratic_terms_fault(q.terms, q.begin(part), q.end(part), m.column_count())
                .empty(),
        "a malformed quadratic row");
  }
  const auto in_range = [&m](int j) { return j >= 0 && j < m.column_count(); };
  for (const mipshell::Objective& o : m.more_objectives) {
    // The loop below is bounded by the columns but also reads the values, so the sizes must agree
    // first.
    fuzz_check(o.column.size() == o.value.size(), "an objective's arrays of different sizes");
    for (std::size_t e = 0; e < o.column.size(); ++e) {
      fuzz_check(in_range(o.column[e]), "an objective's column out of range");
      fuzz_check(std::isfinite(o.value[e]), "an objective's coefficient that is not finite");
    }
    fuzz_check(std::isfinite(o.constant), "an objective's constant that is not finite");
    fuzz_check(!o.name.empty(), "an objective without a name");
  }
  for (const mipshell::GeneralConstraint& g : m.general_constraints) {
    fuzz_check(in_range(g.result), "a general constraint's result out of range");
    for (const int j : g.columns) {
      fuzz_check(in_range(j), "a general constraint's argument out of range");
    }
    fuzz_check(!g.name.empty(), "a general constraint without a name");
    fuzz_check(g.point_x.size() == g.point_y.size(), "PWL arrays of different sizes");
    // Equal neighbours are allowed: 0, 1, 1, 3 passes, 0, 2, 1 fails. Lists of fewer than two
    // points skip the loop.
    for (std::size_t k = 1; k < g.point_x.size(); ++k) {
      fuzz_check(g.point_x[k - 1] <= g.point_x[k], "PWL points out of order");
    }
    fuzz_check(g.kind != mipshell::GeneralKind::pwl || !g.point_x.empty(), "a PWL without points");
  }
}

}  // namespace mrd_fuzz
