#include "solution_xml.h"

#include <glpk.h>

#include <string_view>

#include "number_format.h"
#include "row_names.h"
#include "xml_escape.h"

namespace mipshell {

namespace {

// The root element's name belongs to the file format its readers know.
constexpr std::string_view root_element = "CPLEXSolution";

const char* status_text(const solve_result& result) {
  if (!result.mip) return "optimal";
  return result.outcome == solve_outcome::optimal ? "integer optimal solution"
                                                  : "integer feasible solution";
}

void append_header(std::string& out, const model& m, const solve_result& result) {
  out += "<?xml version = \"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n<";
  out += root_element;
  out += " version=\"1.2\">\n <header\n   problemName=\"";
  append_xml_escaped(out, m.file_name);
  out += "\"\n   solutionName=\"incumbent\"\n   objectiveValue=\"";
  append_objective(out, result);
  out += "\"\n   solutionStatusString=\"";
  out += status_text(result);
  out += "\"\n   solutionMethodString=\"";
  out += result.mip ? "mip" : "primal";
  out += "\"\n   primalFeasible=\"1\"\n   writeLevel=\"1\"/>\n";
}

// The slack on the side of the row's right-hand side: bound minus activity
// for a <= row, activity minus bound for a >= row, 0 for an equality. A
// ranged row is measured from its upper bound, a free row has none.
double row_slack(glp_prob* problem, int row, double activity) {
  switch (glp_get_row_type(problem, row)) {
    case GLP_LO:
      return activity - glp_get_row_lb(problem, row);
    case GLP_UP:
    case GLP_DB:
      return glp_get_row_ub(problem, row) - activity;
    default:
      return 0.0;
  }
}

void append_constraints(buffered_file& file, const model& m, const solve_result& result) {
  glp_prob* problem = m.problem.get();
  std::string& out = file.buffer();
  out += " <linearConstraints>\n";
  const generated_row_names generated(problem, m.unnamed_row);
  const int rows = glp_get_num_rows(problem);
  for (int i = 1; i <= rows; ++i) {
    out += "  <constraint name=\"";
    if (m.unnamed_row[static_cast<std::size_t>(i - 1)]) {
      generated.append(out, i);
    } else {
      append_xml_escaped(out, glp_get_row_name(problem, i));
    }
    out += "\" index=\"";
    append_integer(out, i - 1);
    out += "\" slack=\"";
    const double activity = result.mip ? glp_mip_row_val(problem, i) : glp_get_row_prim(problem, i);
    append_number(out, row_slack(problem, i, activity));
    out += "\"/>\n";
    file.flush_if_full();
  }
  out += " </linearConstraints>\n";
}

void append_variables(buffered_file& file, const model& m, const solve_result& result) {
  glp_prob* problem = m.problem.get();
  std::string& out = file.buffer();
  out += " <variables>\n";
  const int columns = glp_get_num_cols(problem);
  for (int j = 1; j <= columns; ++j) {
    out += "  <variable name=\"";
    if (const char* name = glp_get_col_name(problem, j)) append_xml_escaped(out, name);
    out += "\" index=\"";
    append_integer(out, j - 1);
    out += "\" value=\"";
    if (result.mip) {
      const double value = glp_mip_col_val(problem, j);
      if (glp_get_col_kind(problem, j) == GLP_CV)
        append_number(out, value);
      else
        append_integer(out, value);
    } else {
      append_number(out, glp_get_col_prim(problem, j));
    }
    out += "\"/>\n";
    file.flush_if_full();
  }
  out += " </variables>\n";
}

}  // namespace

void write_solution_xml(buffered_file& out, const model& m, const solve_result& result) {
  append_header(out.buffer(), m, result);
  append_constraints(out, m, result);
  append_variables(out, m, result);
  std::string& tail = out.buffer();
  tail += "</";
  tail += root_element;
  tail += ">\n";
  out.flush_if_full();
}

}  // namespace mipshell
