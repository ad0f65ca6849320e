#include "mipshell/solution_xml.h"

#include <glpk.h>

#include <unordered_set>
#include <vector>

#include "mipshell/io/number_format.h"
#include "mipshell/io/xml_escape.h"

namespace mipshell {

namespace {

// Tells whether name could be one that GeneratedRowNames makes: "c" and a
// digit at its start is all it checks, which is enough to keep the set small.
bool may_be_generated_name(const char* name) {
  return name != nullptr && name[0] == 'c' && name[1] >= '0' && name[1] <= '9';
}

// The names of unnamed rows in the solution file, as the header says.
class GeneratedRowNames {
 public:
  // unnamed_row as the model records it for problem.
  GeneratedRowNames(glp_prob* problem, const std::vector<bool>& unnamed_row);

  // Appends the name of row (counted from 1), which must be an unnamed one.
  void append(std::string& out, int row) const;

 private:
  // The names the file gives that have the form of a generated name.
  std::unordered_set<std::string> taken_;
};

GeneratedRowNames::GeneratedRowNames(glp_prob* problem, const std::vector<bool>& unnamed_row) {
  auto note = [this](const char* name) {
    if (may_be_generated_name(name)) taken_.insert(name);
  };
  note(glp_get_obj_name(problem));
  const int rows = glp_get_num_rows(problem);
  for (int i = 1; i <= rows; ++i)
    if (!unnamed_row[static_cast<std::size_t>(i - 1)]) note(glp_get_row_name(problem, i));
  const int columns = glp_get_num_cols(problem);
  for (int j = 1; j <= columns; ++j) note(glp_get_col_name(problem, j));
}

void GeneratedRowNames::append(std::string& out, int row) const {
  const std::size_t start = out.size();
  out += 'c';
  append_integer(out, row);
  if (taken_.empty() || taken_.count(out.substr(start)) == 0) return;
  const std::string stem = out.substr(start) + '_';
  for (int k = 1;; ++k) {
    out.resize(start);
    out += stem;
    append_integer(out, k);
    if (taken_.count(out.substr(start)) == 0) return;
  }
}

// The root element's name belongs to the file format its readers know.
constexpr std::string_view kRootElement = "CPLEXSolution";

const char* status_text(const SolveResult& result) {
  if (!result.mip) return "optimal";
  return result.outcome == SolveOutcome::optimal ? "integer optimal solution"
                                                 : "integer feasible solution";
}

void append_header(std::string& out, const GlpkModel& m, const SolveResult& result) {
  out += "<?xml version = \"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n<";
  out += kRootElement;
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

void append_constraints(BufferedFile& file, const GlpkModel& m, const SolveResult& result) {
  glp_prob* problem = m.problem.get();
  std::string& out = file.buffer();
  out += " <linearConstraints>\n";
  const GeneratedRowNames generated(problem, m.unnamed_row);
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

void append_variables(BufferedFile& file, const GlpkModel& m, const SolveResult& result) {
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
    append_column_value(out, problem, result, j);
    out += "\"/>\n";
    file.flush_if_full();
  }
  out += " </variables>\n";
}

}  // namespace

void write_solution_xml(BufferedFile& out, const GlpkModel& m, const SolveResult& result) {
  append_header(out.buffer(), m, result);
  append_constraints(out, m, result);
  append_variables(out, m, result);
  std::string& tail = out.buffer();
  tail += "</";
  tail += kRootElement;
  tail += ">\n";
  out.flush_if_full();
}

}  // namespace mipshell
