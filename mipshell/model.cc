#include "model.h"

#include <glpk.h>

namespace mipshell {

void glp_prob_deleter::operator()(glp_prob* problem) const { glp_delete_prob(problem); }

problem_ptr make_problem() { return problem_ptr(glp_create_prob()); }

}  // namespace mipshell
