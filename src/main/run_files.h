// The names of the four files that a run of the tool works with in the
// current folder, and the two counts of the built-in model that it writes:
// the one home of both, for the pipeline and for every test, benchmark and
// fuzz target that means the run's own files.
#pragma once

#include <cstdint>

namespace mrd {

// The model, written by the run and read by the solver.
inline constexpr char kModelFile[] = "min_reaction_damage.lp";
// The command script, written by the run and given to the solver on its
// standard input.
inline constexpr char kScriptFile[] = "cplexcomp";
// The solver's log, its standard output as the command shell redirects it.
inline constexpr char kLogFile[] = "cplexlog";
// The solution, written by the solver and read back by the run.
inline constexpr char kSolutionFile[] = "min_reaction_damage_sol";

// The reactions and the compounds of the model that a run writes.
inline constexpr std::int32_t kReactionCount = 3;
inline constexpr std::int32_t kCompoundCount = 9;

}  // namespace mrd
