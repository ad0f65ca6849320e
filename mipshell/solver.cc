#include "solver.h"

#include <glpk.h>

#include "glpk_capture.h"
#include "number_format.h"

namespace mipshell {

namespace {

std::string failure_reason(int code) {
  switch (code) {
    case GLP_EBADB:
      return "the initial basis is invalid";
    case GLP_ESING:
      return "the basis matrix is singular";
    case GLP_ECOND:
      return "the basis matrix is ill-conditioned";
    case GLP_EBOUND:
      return "a variable has incorrect bounds";
    case GLP_EFAIL:
      return "the solver failed";
    case GLP_EROOT:
      return "no optimal basis for the LP relaxation";
    case GLP_EITLIM:
      return "the iteration limit was reached";
    case GLP_ETMLIM:
      return "the time limit was reached";
    default:
      return "the solver returned code " + std::to_string(code);
  }
}

// The simplex method on the model as it stands. The library's presolvers
// end the whole process on some models (assertions on bounds they derive),
// so neither the LP nor the MIP presolver is used.
solve_result solve_lp(glp_prob* problem) {
  solve_result result;
  // Scaling and a crash basis in place of the presolver's work: without
  // them the simplex method starts from the all-slack basis and needs a
  // pass over every row of a large model.
  glp_scale_prob(problem, GLP_SF_AUTO);
  glp_adv_basis(problem, 0);
  glp_smcp parameters;
  glp_init_smcp(&parameters);
  parameters.msg_lev = GLP_MSG_OFF;
  const int code = glp_simplex(problem, &parameters);
  if (code == 0) {
    switch (glp_get_status(problem)) {
      case GLP_OPT:
        result.outcome = solve_outcome::optimal;
        break;
      case GLP_NOFEAS:
        result.outcome = solve_outcome::infeasible;
        break;
      case GLP_UNBND:
        result.outcome = solve_outcome::unbounded;
        break;
      default:
        result.outcome = solve_outcome::no_solution;
        break;
    }
    result.objective = glp_get_obj_val(problem);
  } else {
    result.detail = failure_reason(code);
  }
  return result;
}

// The LP relaxation first, then branch and cut from its optimal basis.
solve_result solve_mip(glp_prob* problem) {
  solve_result result = solve_lp(problem);
  result.mip = true;
  if (result.outcome != solve_outcome::optimal) return result;
  glp_iocp parameters;
  glp_init_iocp(&parameters);
  parameters.msg_lev = GLP_MSG_OFF;
  const int code = glp_intopt(problem, &parameters);
  if (code == 0 || code == GLP_ETMLIM || code == GLP_EMIPGAP || code == GLP_ESTOP) {
    switch (glp_mip_status(problem)) {
      case GLP_OPT:
        result.outcome = solve_outcome::optimal;
        break;
      case GLP_FEAS:
        result.outcome = solve_outcome::feasible;
        break;
      case GLP_NOFEAS:
        result.outcome = solve_outcome::integer_infeasible;
        break;
      default:
        result.outcome = solve_outcome::no_solution;
        break;
    }
    result.objective = glp_mip_obj_val(problem);
  } else {
    result.outcome = solve_outcome::error;
    result.detail = failure_reason(code);
  }
  return result;
}

}  // namespace

solve_result solve(const model& m) {
  glpk_capture capture;  // keeps any library message off the real output
  glp_prob* problem = m.problem.get();
  return glp_get_num_int(problem) > 0 ? solve_mip(problem) : solve_lp(problem);
}

bool has_solution(const solve_result& result) {
  return result.outcome == solve_outcome::optimal || result.outcome == solve_outcome::feasible;
}

void append_objective(std::string& out, const solve_result& result) {
  if (result.mip && is_near_integer(result.objective))
    append_integer(out, result.objective);
  else
    append_number(out, result.objective);
}

std::string describe(const solve_result& result) {
  std::string objective;
  append_objective(objective, result);
  switch (result.outcome) {
    case solve_outcome::optimal:
      return std::string(result.mip ? "Integer optimal" : "Optimal") +
             " solution found; objective " + objective + ".";
    case solve_outcome::feasible:
      return "Integer feasible solution found, optimality not proven; objective " + objective + ".";
    case solve_outcome::infeasible:
      return "Model is infeasible; no solution.";
    case solve_outcome::integer_infeasible:
      return "Model is integer infeasible; no solution.";
    case solve_outcome::unbounded:
      return "Model is unbounded; no solution.";
    case solve_outcome::no_solution:
      return "No feasible solution found.";
    case solve_outcome::error:
      break;
  }
  return "solver failed: " + result.detail;
}

}  // namespace mipshell
