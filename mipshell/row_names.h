// Recognising constraint rows that the LP file left unnamed. GLPK's LP reader
// names such a row "r.N", N being the line on which the row starts; a file
// may also name a row that way itself. A row counts as named by the file when
// its name stands in the file directly before a colon, outside a comment.
#ifndef MIPSHELL_ROW_NAMES_H
#define MIPSHELL_ROW_NAMES_H

#include <string_view>
#include <vector>

struct glp_prob;

namespace mipshell {

// Tells whether name has the reader's generated form: "r." and decimal digits.
bool is_generated_row_name(std::string_view name);

// For each row of problem, read from lp_text, tells whether the file left it
// unnamed. A generated-looking name given explicitly in the file is kept for
// the first row that carries it; the objective's own name is discounted.
std::vector<bool> find_unnamed_rows(glp_prob* problem, std::string_view lp_text);

}  // namespace mipshell

#endif
