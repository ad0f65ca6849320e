// Entry point of min_reaction_damage: solves the built-in model once in the
// current directory. Arguments are ignored.
#include <exception>
#include <iostream>

#include "src/main/pipeline.h"
#include "src/main/process.h"
#include "src/solver/outside_solver.h"

int main() {
  mrd::fill_closed_standard_descriptors();
  try {
    const mrd::RunOutcome outcome = mrd::run_pipeline(mrd::locate_solver());
    if (outcome.end_signal != 0) mrd::end_by_signal(outcome.end_signal);
    return outcome.exit_status;
  } catch (const std::exception& error) {
    std::cerr << "min_reaction_damage: " << error.what() << std::endl;
    return 1;
  }
}
