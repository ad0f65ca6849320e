/*
 * Reads LP and MPS files with GLPK's own readers and turns the result into the shell's Model, to
 * serve as the reference for the shell's readers. Both read functions load a glp_prob and pass it
 * to model_of, which copies columns first and rows second, as rows refer to columns by index.
 * expect_same_as_glpk then compares two such models field by field.
 */
#include "tests/mipshell/support/glpk_lp.h"

#include <glpk.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <memory>
#include <stdexcept>
#include <utility>
#include <vector>

namespace mipshell_test {

namespace {

using mipshell::ColumnKind;
using mipshell::kInfinity;
using mipshell::Model;
using mipshell::ObjectiveSense;
using mipshell::RowSense;

// Lets unique_ptr free the problem on every way out, including the throw after a refused file.
struct ProblemDeleter {
  void operator()(glp_prob* problem) const { glp_delete_prob(problem); }
};

// GLPK's bound of the given type as the model stores it: the side that the
// type leaves open is infinite.
double lower_of(int type, double value) {
  // GLP_DB (two bounds) and GLP_FX (fixed) close both sides, so they appear here and in upper_of.
  // A GLP_LO bound of 2 becomes the range 2 to infinity.
  return type == GLP_LO || type == GLP_DB || type == GLP_FX ? value : -kInfinity;
}
double upper_of(int type, double value) {
  return type == GLP_UP || type == GLP_DB || type == GLP_FX ? value : kInfinity;
}

// The default case takes GLP_FR, a row without bounds.
RowSense sense_of(int type) {
  switch (type) {
    case GLP_LO:
      return RowSense::greater_equal;
    case GLP_UP:
      return RowSense::less_equal;
    case GLP_DB:
      return RowSense::ranged;
    case GLP_FX:
      return RowSense::equal;
    default:
      return RowSense::free;
  }
}

// GLPK returns null for an unnamed object, and building a std::string from null is undefined.
const char* name_or_empty(const char* name) { return name != nullptr ? name : ""; }

// GLPK's problem as a Model, as read_lp_with_glpk tells.
Model model_of(glp_prob* p, const std::string& path) {
  Model m;
  m.file_name = path;
  m.sense = glp_get_obj_dir(p) == GLP_MAX ? ObjectiveSense::maximize : ObjectiveSense::minimize;
  m.objective_name = name_or_empty(glp_get_obj_name(p));
  // GLPK keeps the objective's constant term as the coefficient of column 0.
  m.objective_constant = glp_get_obj_coef(p, 0);

  const int columns = glp_get_num_cols(p);
  for (int j = 1; j <= columns; ++j) {
    const int type = glp_get_col_type(p, j);
    ColumnKind kind = ColumnKind::continuous;
    // GLPK reports GLP_BV for an integer column with bounds 0 and 1, however the file declared it.
    if (glp_get_col_kind(p, j) == GLP_BV) {
      kind = ColumnKind::binary;
    } else if (glp_get_col_kind(p, j) == GLP_IV) {
      kind = ColumnKind::integer;
    }
    const int index =
        add_column(m, name_or_empty(glp_get_col_name(p, j)), lower_of(type, glp_get_col_lb(p, j)),
                   upper_of(type, glp_get_col_ub(p, j)), kind);
    m.objective[static_cast<std::size_t>(index)] = glp_get_obj_coef(p, j);
  }

  const int rows = glp_get_num_rows(p);
  // GLPK fills these arrays from element 1 and leaves element 0 unused, so a full row of 3 columns
  // needs 4 elements.
  std::vector<int> indices(static_cast<std::size_t>(columns) + 1);
  std::vector<double> values(indices.size());
  std::vector<int> row_columns;
  std::vector<double> row_values;
  for (int i = 1; i <= rows; ++i) {
    const int length = glp_get_mat_row(p, i, indices.data(), values.data());
    row_columns.clear();
    row_values.clear();
    for (int k = 1; k <= length; ++k) {
      // GLPK counts columns from 1 and the model from 0: GLPK's column 1 is column 0 here.
      row_columns.push_back(indices[static_cast<std::size_t>(k)] - 1);
      row_values.push_back(values[static_cast<std::size_t>(k)]);
    }
    const int type = glp_get_row_type(p, i);
    add_row(m, name_or_empty(glp_get_row_name(p, i)), row_columns, row_values, sense_of(type),
            lower_of(type, glp_get_row_lb(p, i)), upper_of(type, glp_get_row_ub(p, i)));
  }
  return m;
}

// The row's entries sorted by column, GLPK's readers and the shell's keeping
// them in different orders.
std::vector<std::pair<int, double>> sorted_row(const mipshell::SparseRows& rows, int i) {
  std::vector<std::pair<int, double>> out;
  for (std::size_t k = rows.begin(i); k < rows.end(i); ++k) {
    out.emplace_back(rows.column[k], rows.value[k]);
  }
  // Pairs sort by column and then by value, so even repeated columns come out in one definite
  // order.
  std::sort(out.begin(), out.end());
  return out;
}

}  // namespace

Model read_lp_with_glpk(const std::string& path) {
  std::unique_ptr<glp_prob, ProblemDeleter> problem(glp_create_prob());
  // Silences GLPK's messages for the read. The old setting is put back before the status is
  // checked, so a refused file does not leave the terminal output off.
  const int was_on = glp_term_out(GLP_OFF);
  const int status = glp_read_lp(problem.get(), nullptr, path.c_str());
  glp_term_out(was_on);
  if (status != 0) throw std::runtime_error(path + ": GLPK's LP reader refused the file");
  return model_of(problem.get(), path);
}

Model read_mps_with_glpk(const std::string& path, bool free_format) {
  std::unique_ptr<glp_prob, ProblemDeleter> problem(glp_create_prob());
  const int was_on = glp_term_out(GLP_OFF);
  // GLP_MPS_FILE is GLPK's name for free MPS and GLP_MPS_DECK for fixed MPS.
  const int status =
      glp_read_mps(problem.get(), free_format ? GLP_MPS_FILE : GLP_MPS_DECK, nullptr, path.c_str());
  glp_term_out(was_on);
  if (status != 0) throw std::runtime_error(path + ": GLPK's MPS reader refused the file");
  return model_of(problem.get(), path);
}

// The counts are asserted first because the loops index both models by ours. A failed ASSERT
// leaves only this function; the calling test goes on. Numbers are compared exactly, which also
// works for infinite bounds.
void expect_same_as_glpk(const Model& ours, const Model& glpk, const std::string& name) {
  ASSERT_EQ(ours.column_count(), glpk.column_count()) << name;
  ASSERT_EQ(ours.row_count(), glpk.row_count()) << name;
  EXPECT_EQ(ours.sense, glpk.sense) << name;
  EXPECT_EQ(ours.objective_name, glpk.objective_name) << name;
  EXPECT_EQ(ours.objective_constant, glpk.objective_constant) << name;
  for (int j = 0; j < ours.column_count(); ++j) {
    const std::size_t c = static_cast<std::size_t>(j);
    const std::string what = name + " column " + std::string(ours.column_names[j]);
    ASSERT_EQ(ours.column_names[j], glpk.column_names[j]) << what;
    EXPECT_EQ(ours.column_lower[c], glpk.column_lower[c]) << what;
    EXPECT_EQ(ours.column_upper[c], glpk.column_upper[c]) << what;
    // Only integer or not is compared, since an integer column bounded by 0 and 1 is binary to
    // GLPK but may be a plain integer in ours.
    EXPECT_EQ(mipshell::is_integer_kind(ours.column_kind[c]),
              mipshell::is_integer_kind(glpk.column_kind[c]))
        << what;
    EXPECT_EQ(ours.objective[c], glpk.objective[c]) << what;
  }
  for (int i = 0; i < ours.row_count(); ++i) {
    const std::size_t r = static_cast<std::size_t>(i);
    const std::string what =
        name + " row " + std::to_string(i + 1) + " '" + std::string(ours.row_names[i]) + "'";
    // A row the file left unnamed is compared by its position and content alone, as the two
    // readers may make up different names.
    if (!ours.row_unnamed[r]) {
      ASSERT_EQ(ours.row_names[i], glpk.row_names[i]) << what;
    }
    EXPECT_EQ(ours.row_sense[r], glpk.row_sense[r]) << what;
    EXPECT_EQ(ours.row_lower[r], glpk.row_lower[r]) << what;
    EXPECT_EQ(ours.row_upper[r], glpk.row_upper[r]) << what;
    EXPECT_EQ(sorted_row(ours.rows, i), sorted_row(glpk.rows, i)) << what;
  }
}

}  // namespace mipshell_test
