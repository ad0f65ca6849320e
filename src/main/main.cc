// Entry point of min_reaction_damage: solves the built-in model once in the
// current directory. Arguments are ignored.
#include <exception>
#include <iostream>

#include "main/pipeline.h"
#include "main/solver_command.h"

int main() {
  try {
    return mrd::run_pipeline(mrd::locate_solver());
  } catch (const std::exception& error) {
    std::cerr << "min_reaction_damage: " << error.what() << std::endl;
    return 1;
  }
}
