#include "mipshell/io/solution_xml.h"

#include <cmath>
#include <string>
#include <string_view>
#include <vector>

#include "mipshell/io/number_format.h"
#include "mipshell/io/value_text.h"
#include "mipshell/io/xml_escape.h"

namespace mipshell {

namespace {

// The root element's name belongs to the file format its readers know.
constexpr std::string_view kRootElement = "CPLEXSolution";

const char* status_text(const Solution& solution) {
  if (!solution.mip) return "optimal";
  return solution.outcome == SolveOutcome::optimal ? "integer optimal solution"
                                                   : "integer feasible solution";
}

void append_header(std::string& out, const Model& m, const Solution& solution) {
  out += "<?xml version = \"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n<";
  out += kRootElement;
  out += " version=\"1.2\">\n <header\n   problemName=\"";
  append_xml_escaped(out, m.file_name);
  out += "\"\n   solutionName=\"incumbent\"\n   objectiveValue=\"";
  append_objective(out, solution);
  out += "\"\n   solutionStatusString=\"";
  out += status_text(solution);
  out += "\"\n   solutionMethodString=\"";
  out += solution.mip ? "mip" : "primal";
  out += "\"\n   primalFeasible=\"1\"\n   writeLevel=\"1\"/>\n";
}

// The quality line: no word of it is one that a reader searches for. The
// figures are SolutionQuality's, each on the scale the check holds it to
// (solution.h): a bound's violation relative to the bound, a row's relative
// to the larger of its bound and its largest term at the point, and an
// integer column's distance to an integer as it is; the attributes keep
// their names for the readers of the format.
void append_quality(std::string& out, const SolutionQuality& quality) {
  out += " <quality maxBoundViolation=\"";
  append_number(out, quality.max_bound_violation);
  out += "\" maxRowViolation=\"";
  append_number(out, quality.max_row_violation);
  out += "\" maxIntegralityViolation=\"";
  append_number(out, quality.max_integrality_violation);
  // Measured only for a continuous model with quadratic terms, so that an
  // LP's line stays as it was.
  if (!std::isnan(quality.max_dual_residual)) {
    out += "\" maxDualResidual=\"";
    append_number(out, quality.max_dual_residual);
  }
  out += "\"/>\n";
}

const char* status_word(BasisStatus status) {
  switch (status) {
    case BasisStatus::basic:
      return "BS";
    case BasisStatus::at_lower:
      return "LL";
    case BasisStatus::at_upper:
      return "UL";
    case BasisStatus::free:
      return "FR";
    case BasisStatus::fixed:
      return "FX";
  }
  return "FR";
}

// Appends ` <name>="<value>" status="<word>"` for the LP's item at `index`,
// when the solution has them.
void append_basis(std::string& out, const char* name, const std::vector<double>& values,
                  const std::vector<BasisStatus>& statuses, std::size_t index) {
  if (index >= values.size() || index >= statuses.size()) return;
  out += ' ';
  out += name;
  out += "=\"";
  append_number(out, values[index]);
  out += "\" status=\"";
  out += status_word(statuses[index]);
  out += '"';
}

// Appends `name` escaped for XML, with the first letter of each "name",
// "index" or "value" in it written as a character reference, so that no
// line of the objectives holds a word that the readers of the file search
// for (the variables' and the header's).
void append_label(std::string& out, std::string_view name) {
  std::string escaped;
  append_xml_escaped(escaped, name);
  for (std::size_t k = 0; k < escaped.size(); ++k) {
    const std::string_view rest = std::string_view(escaped).substr(k);
    if (rest.substr(0, 4) == "name" || rest.substr(0, 5) == "index" ||
        rest.substr(0, 5) == "value") {
      out += "&#";
      out += std::to_string(static_cast<int>(escaped[k]));
      out += ';';
    } else {
      out += escaped[k];
    }
  }
}

// One element per objective of a model of several, with its name and its
// value at the point: `<objective label="cost" result="12"/>`.
void append_objectives(std::string& out, const Model& m, const Solution& solution) {
  if (solution.objective_values.size() != static_cast<std::size_t>(m.objective_count()) ||
      m.more_objectives.empty()) {
    return;
  }
  out += " <objectives>\n";
  for (int k = 0; k < m.objective_count(); ++k) {
    out += "  <objective label=\"";
    append_label(
        out, k == 0 ? std::string_view(m.objective_name)
                    : std::string_view(m.more_objectives[static_cast<std::size_t>(k) - 1].name));
    out += "\" result=\"";
    append_number(out, solution.objective_values[static_cast<std::size_t>(k)]);
    out += "\"/>\n";
  }
  out += " </objectives>\n";
}

void append_constraints(BufferedFile& file, const Model& m, const Solution& solution) {
  std::string& out = file.buffer();
  out += " <linearConstraints>\n";
  const int rows = m.row_count();
  for (int i = 0; i < rows; ++i) {
    out += "  <constraint name=\"";
    append_xml_escaped(out, m.row_names[i]);
    out += "\" index=\"";
    append_rounded(out, i);
    out += "\" slack=\"";
    append_number(out, row_slack(m, i, solution.row_activity[static_cast<std::size_t>(i)]));
    out += '"';
    append_basis(out, "dual", solution.row_dual, solution.row_status, static_cast<std::size_t>(i));
    out += "/>\n";
    file.flush_if_full();
  }
  out += " </linearConstraints>\n";
}

void append_variables(BufferedFile& file, const Model& m, const Solution& solution) {
  std::string& out = file.buffer();
  out += " <variables>\n";
  const int columns = m.column_count();
  for (int j = 0; j < columns; ++j) {
    out += "  <variable name=\"";
    append_xml_escaped(out, m.column_names[j]);
    out += "\" index=\"";
    append_rounded(out, j);
    out += "\" value=\"";
    append_column_value(out, m, solution, j);
    out += '"';
    append_basis(out, "reducedCost", solution.column_reduced_cost, solution.column_status,
                 static_cast<std::size_t>(j));
    out += "/>\n";
    file.flush_if_full();
  }
  out += " </variables>\n";
}

}  // namespace

void write_solution_xml(BufferedFile& out, const Model& m, const Solution& solution) {
  append_header(out.buffer(), m, solution);
  append_quality(out.buffer(), solution.quality);
  append_objectives(out.buffer(), m, solution);
  append_constraints(out, m, solution);
  append_variables(out, m, solution);
  std::string& tail = out.buffer();
  tail += "</";
  tail += kRootElement;
  tail += ">\n";
  out.flush_if_full();
}

}  // namespace mipshell
