#include "mipshell/solution_xml.h"

#include <glpk.h>

#include <unordered_set>
#include <vector>

#include "mipshell/io/number_format.h"

namespace mipshell {

namespace {

constexpr std::string_view kReplacement = "\xEF\xBF\xBD";  // U+FFFD in UTF-8

bool is_continuation(unsigned char byte) { return (byte & 0xC0) == 0x80; }

// The length of the well-formed UTF-8 sequence of two or more bytes at the
// start of text, or 0 when there is none; then *bad is set to the length of
// its maximal ill-formed part (at least 1), which one U+FFFD replaces.
std::size_t sequence_length(std::string_view text, std::size_t* bad) {
  const unsigned char lead = static_cast<unsigned char>(text[0]);
  std::size_t length;
  unsigned char low = 0x80;  // the range the second byte must lie in
  unsigned char high = 0xBF;
  if (lead >= 0xC2 && lead <= 0xDF) {
    length = 2;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    length = 3;
    if (lead == 0xE0) low = 0xA0;   // no overlong forms
    if (lead == 0xED) high = 0x9F;  // no surrogates
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    length = 4;
    if (lead == 0xF0) low = 0x90;   // no overlong forms
    if (lead == 0xF4) high = 0x8F;  // nothing beyond U+10FFFF
  } else {
    *bad = 1;
    return 0;
  }
  for (std::size_t i = 1; i < length; ++i) {
    const unsigned char byte = i < text.size() ? static_cast<unsigned char>(text[i]) : 0;
    const bool fits = i == 1 ? byte >= low && byte <= high : is_continuation(byte);
    if (!fits) {
      *bad = i;
      return 0;
    }
  }
  return length;
}

// Tells whether the sequence is U+FFFE or U+FFFF, which XML 1.0 does not allow.
bool is_noncharacter(std::string_view sequence) {
  return sequence.size() == 3 && sequence[0] == '\xEF' && sequence[1] == '\xBF' &&
         (sequence[2] == '\xBE' || sequence[2] == '\xBF');
}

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

void append_xml_escaped(std::string& out, std::string_view text) {
  std::size_t plain_start = 0;
  std::size_t i = 0;
  while (i < text.size()) {
    const unsigned char c = static_cast<unsigned char>(text[i]);
    std::string_view substitute;
    std::size_t consumed = 1;
    if (c >= 0x80) {
      std::size_t bad = 0;
      const std::size_t length = sequence_length(text.substr(i), &bad);
      if (length > 0 && !is_noncharacter(text.substr(i, length))) {
        i += length;
        continue;
      }
      substitute = kReplacement;
      consumed = length > 0 ? length : bad;
    } else {
      switch (c) {
        case '&':
          substitute = "&amp;";
          break;
        case '<':
          substitute = "&lt;";
          break;
        case '>':
          substitute = "&gt;";
          break;
        case '"':
          substitute = "&quot;";
          break;
        case '\'':
          substitute = "&apos;";
          break;
        case '\t':
          substitute = "&#9;";
          break;
        case '\n':
          substitute = "&#10;";
          break;
        case '\r':
          substitute = "&#13;";
          break;
        default:
          if (c >= 0x20) {  // DEL too: XML 1.0 allows it
            ++i;
            continue;
          }
          substitute = kReplacement;  // the other C0 controls
          break;
      }
    }
    out.append(text, plain_start, i - plain_start);
    out += substitute;
    i += consumed;
    plain_start = i;
  }
  out.append(text, plain_start, std::string_view::npos);
}

}  // namespace mipshell
