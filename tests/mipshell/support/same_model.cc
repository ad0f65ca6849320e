/*
 * Compares two models part by part and records what differs as test failures, going on after a
 * failure wherever the rest can still be compared. Control runs from the objectives and general
 * constraints through columns and rows to the quadratic terms, SOS sets and indicators, with
 * helpers for lists of names, sparse entries and quadratic terms. Counts of names, entries and
 * terms are checked before their elements, because the loops take their length from a and use it
 * to index b. A differing number of columns or rows ends the whole comparison, while a mismatch
 * found inside a helper ends at most that helper's list.
 */
#include "tests/mipshell/support/same_model.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <string>

namespace mipshell_test {

namespace {

using mipshell::Model;
using mipshell::NameList;
using mipshell::SparseRows;

// Compares two name lists; false (with a failure) when their sizes differ.
bool same_names(const NameList& a, const NameList& b, const std::string& what) {
  // EXPECT_EQ records a failure without returning, so the sizes are tested again to keep the loop
  // from reading past the end of b. Names that differ still give true, since the caller can go on
  // by position: {x, y} against {x, z} adds one failure, at 1, and returns true.
  EXPECT_EQ(a.size(), b.size()) << what;
  if (a.size() != b.size()) return false;
  for (int i = 0; i < a.size(); ++i) EXPECT_EQ(a[i], b[i]) << what << " " << i;
  return true;
}

// Entries are paired by their place within row i, as the row may begin at a different offset in
// each model. Order therefore counts: columns 2, 5 against 5, 2 fail at both places. When the
// lengths differ, ASSERT_EQ leaves only this function and the caller goes on with its next check.
void same_entries(const SparseRows& a, const SparseRows& b, int i, const std::string& what) {
  ASSERT_EQ(a.end(i) - a.begin(i), b.end(i) - b.begin(i)) << what << ": the number of entries";
  for (std::size_t k = 0; k < a.end(i) - a.begin(i); ++k) {
    EXPECT_EQ(a.column[a.begin(i) + k], b.column[b.begin(i) + k]) << what << " entry " << k;
    EXPECT_EQ(a.value[a.begin(i) + k], b.value[b.begin(i) + k]) << what << " entry " << k;
  }
}

// Each side brings its own half-open range, so the same code serves the objective, which takes all
// its terms, and a single row's slice of a shared list. The two columns of a term are compared as
// stored: (x, y) does not match (y, x).
void same_terms(const mipshell::QuadraticTerms& a, std::size_t a_begin, std::size_t a_end,
                const mipshell::QuadraticTerms& b, std::size_t b_begin, std::size_t b_end,
                const std::string& what) {
  ASSERT_EQ(a_end - a_begin, b_end - b_begin) << what << ": the number of quadratic terms";
  for (std::size_t k = 0; k < a_end - a_begin; ++k) {
    EXPECT_EQ(a.first[a_begin + k], b.first[b_begin + k]) << what << " quadratic term " << k;
    EXPECT_EQ(a.second[a_begin + k], b.second[b_begin + k]) << what << " quadratic term " << k;
    EXPECT_EQ(a.value[a_begin + k], b.value[b_begin + k]) << what << " quadratic term " << k;
  }
}

}  // namespace

void expect_same_model(const Model& a, const Model& b, const std::string& what) {
  EXPECT_EQ(a.sense, b.sense) << what << ": the objective's sense";
  EXPECT_EQ(a.objective_name, b.objective_name) << what << ": the objective's name";
  EXPECT_EQ(a.objective_constant, b.objective_constant) << what << ": the objective's constant";
  const auto same_rank = [&](const mipshell::ObjectiveRank& x, const mipshell::ObjectiveRank& y,
                             const std::string& whose) {
    EXPECT_EQ(x.priority, y.priority) << whose << " priority";
    EXPECT_EQ(x.weight, y.weight) << whose << " weight";
    EXPECT_EQ(x.abstol, y.abstol) << whose << " abstol";
    EXPECT_EQ(x.reltol, y.reltol) << whose << " reltol";
  };
  EXPECT_EQ(a.more_objectives.size(), b.more_objectives.size()) << what << ": objectives";
  // The first objective's rank counts only when a has further objectives; with a single objective
  // a different rank adds no failure. Equal sizes make k a valid index into both lists.
  if (!a.more_objectives.empty() && a.more_objectives.size() == b.more_objectives.size()) {
    same_rank(a.objective_rank, b.objective_rank, what + ": the first objective's");
    for (std::size_t k = 0; k < a.more_objectives.size(); ++k) {
      const mipshell::Objective& x = a.more_objectives[k];
      const mipshell::Objective& y = b.more_objectives[k];
      const std::string whose = what + ": objective " + x.name + "'s";
      EXPECT_EQ(x.name, y.name) << whose << " name";
      same_rank(x.rank, y.rank, whose);
      // Columns and coefficients are compared as whole containers, so their length and order must
      // match too.
      EXPECT_EQ(x.column, y.column) << whose << " columns";
      EXPECT_EQ(x.value, y.value) << whose << " coefficients";
      EXPECT_EQ(x.constant, y.constant) << whose << " constant";
    }
  }
  EXPECT_EQ(a.general_constraints.size(), b.general_constraints.size())
      << what << ": general constraints";
  // Stopping at the shorter list still compares the common part after a count mismatch: with 3
  // constraints against 2, the first two pairs are checked.
  for (std::size_t k = 0; k < a.general_constraints.size() && k < b.general_constraints.size();
       ++k) {
    const mipshell::GeneralConstraint& x = a.general_constraints[k];
    const mipshell::GeneralConstraint& y = b.general_constraints[k];
    const std::string whose = what + ": general constraint " + x.name + "'s";
    EXPECT_EQ(x.name, y.name) << whose << " name";
    EXPECT_EQ(x.kind, y.kind) << whose << " kind";
    EXPECT_EQ(x.result, y.result) << whose << " result";
    EXPECT_EQ(x.columns, y.columns) << whose << " columns";
    EXPECT_EQ(x.has_constant, y.has_constant) << whose << " constant";
    EXPECT_EQ(x.constant, y.constant) << whose << " constant";
    EXPECT_EQ(x.point_x, y.point_x) << whose << " points";
    EXPECT_EQ(x.point_y, y.point_y) << whose << " points";
  }
  // With different column counts the positions below would no longer pair up and b could be read
  // out of range, so the rows, SOS sets and indicators are left out as well.
  if (!same_names(a.column_names, b.column_names, what + ": column names")) return;
  for (int j = 0; j < a.column_count(); ++j) {
    const std::size_t c = static_cast<std::size_t>(j);
    const std::string column = what + ": column " + std::string(a.column_names[j]);
    // Infinite bounds of the same sign compare equal, and so do 0 and -0, but a NaN differs even
    // from a NaN in the other model.
    EXPECT_EQ(a.objective[c], b.objective[c]) << column << " in the objective";
    EXPECT_EQ(a.column_lower[c], b.column_lower[c]) << column << " lower bound";
    EXPECT_EQ(a.column_upper[c], b.column_upper[c]) << column << " upper bound";
    // As an int, the kind shows up in a failure message as a plain number.
    EXPECT_EQ(static_cast<int>(a.column_kind[c]), static_cast<int>(b.column_kind[c]))
        << column << " kind";
  }
  if (!same_names(a.row_names, b.row_names, what + ": row names")) return;
  // Unlike the ASSERT_EQ in the helpers, this one returns from expect_same_model itself and so
  // skips all that follows.
  ASSERT_EQ(a.rows.size(), b.rows.size()) << what;
  for (int i = 0; i < a.row_count(); ++i) {
    const std::size_t r = static_cast<std::size_t>(i);
    const std::string row = what + ": row " + std::string(a.row_names[i]);
    same_entries(a.rows, b.rows, i, row);
    EXPECT_EQ(static_cast<int>(a.row_sense[r]), static_cast<int>(b.row_sense[r])) << row;
    EXPECT_EQ(a.row_lower[r], b.row_lower[r]) << row << " lower bound";
    EXPECT_EQ(a.row_upper[r], b.row_upper[r]) << row << " upper bound";
    EXPECT_EQ(a.row_unnamed[r], b.row_unnamed[r]) << row << " unnamed";
    EXPECT_EQ(static_cast<int>(a.row_section[r]), static_cast<int>(b.row_section[r]))
        << row << " section";
  }
  same_terms(a.objective_quadratic, 0, a.objective_quadratic.size(), b.objective_quadratic, 0,
             b.objective_quadratic.size(), what + ": the objective");
  EXPECT_EQ(a.quadratic_rows.row, b.quadratic_rows.row)
      << what << ": the rows with quadratic terms";
  // The k-th ranges belong to the same row only if both lists of row indexes are equal; otherwise
  // the terms would be compared across different rows.
  if (a.quadratic_rows.row == b.quadratic_rows.row) {
    for (int k = 0; k < a.quadratic_rows.size(); ++k) {
      same_terms(a.quadratic_rows.terms, a.quadratic_rows.begin(k), a.quadratic_rows.end(k),
                 b.quadratic_rows.terms, b.quadratic_rows.begin(k), b.quadratic_rows.end(k),
                 what + ": row " + std::string(a.row_names[a.quadratic_rows.row[k]]));
    }
  }
  // A different number of sets skips only this block; the indicators below are still compared.
  if (same_names(a.sos.names, b.sos.names, what + ": SOS names")) {
    for (int k = 0; k < a.sos_count(); ++k) {
      const std::string set = what + ": SOS " + std::string(a.sos.names[k]);
      EXPECT_EQ(a.sos.type[static_cast<std::size_t>(k)], b.sos.type[static_cast<std::size_t>(k)])
          << set;
      same_entries(a.sos.members, b.sos.members, k, set);
    }
  }
  if (same_names(a.indicators.names, b.indicators.names, what + ": indicator names")) {
    for (int k = 0; k < a.indicator_count(); ++k) {
      const std::size_t r = static_cast<std::size_t>(k);
      const std::string row = what + ": indicator " + std::string(a.indicators.names[k]);
      EXPECT_EQ(a.indicators.column[r], b.indicators.column[r]) << row;
      EXPECT_EQ(a.indicators.value[r], b.indicators.value[r]) << row;
      EXPECT_EQ(static_cast<int>(a.indicators.sense[r]), static_cast<int>(b.indicators.sense[r]))
          << row;
      EXPECT_EQ(a.indicators.rhs[r], b.indicators.rhs[r]) << row;
      same_entries(a.indicators.rows, b.indicators.rows, k, row);
    }
  }
}

}  // namespace mipshell_test
