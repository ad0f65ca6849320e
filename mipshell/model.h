// The model the shell holds: the GLPK problem read from an LP file, the file
// name as the user gave it, and which constraint rows were left unnamed in
// the file (the solution file names those c1, c2, ... by position).
#ifndef MIPSHELL_MODEL_H
#define MIPSHELL_MODEL_H

#include <memory>
#include <string>
#include <vector>

struct glp_prob;

namespace mipshell {

struct glp_prob_deleter {
  void operator()(glp_prob* problem) const;
};

using problem_ptr = std::unique_ptr<glp_prob, glp_prob_deleter>;

struct model {
  problem_ptr problem;
  std::string file_name;
  // unnamed_row[i] is true when row i + 1 of the problem had no name in the file.
  std::vector<bool> unnamed_row;
};

// Returns a new empty GLPK problem. Never fails short of running out of memory.
problem_ptr make_problem();

}  // namespace mipshell

#endif
