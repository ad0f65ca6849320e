// Recognising constraint rows that the LP file left unnamed, and the names
// the solution file gives them. GLPK's LP reader names such a row "r.N", N
// being the line on which the row starts; a file may also name a row that way
// itself. A row counts as named by the file when its name stands in the file
// directly before a colon, outside a comment.
#ifndef MIPSHELL_ROW_NAMES_H
#define MIPSHELL_ROW_NAMES_H

#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

struct glp_prob;

namespace mipshell {

// Tells whether name has the reader's generated form: "r." and decimal digits.
bool is_generated_row_name(std::string_view name);

// For each row of problem, read from lp_text, tells whether the file left it
// unnamed. A generated-looking name given explicitly in the file is kept for
// the first row that carries it; the objective's own name is discounted.
// Takes time linear in the size of lp_text.
std::vector<bool> find_unnamed_rows(glp_prob* problem, std::string_view lp_text);

// The names of unnamed rows in the solution file: "c" and the row's position
// counted from 1 (c1, c2, ...), unless the file gives that name itself to a
// row, a column or the objective; then the first of "cN_1", "cN_2", ... that
// the file does not give. No two rows get the same generated name.
class generated_row_names {
 public:
  // unnamed_row as find_unnamed_rows returns it for problem.
  generated_row_names(glp_prob* problem, const std::vector<bool>& unnamed_row);

  // Appends the name of row (counted from 1), which must be an unnamed one.
  void append(std::string& out, int row) const;

 private:
  // The names the file gives that have the form of a generated name.
  std::unordered_set<std::string> taken;
};

}  // namespace mipshell

#endif
