// mrd_write_model PATH COMPOUNDS: writes the tool's LP model with COMPOUNDS
// compounds to PATH, for the benchmarks' corpus.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <exception>

#include "min_reaction_damage/model/lp_writer.h"

int main(int argc, char** argv) {
  const long compounds = argc == 3 ? std::atol(argv[2]) : 0;
  if (compounds < 1 || compounds > 100000000) {
    std::fputs("usage: mrd_write_model PATH COMPOUNDS (1 to 10^8)\n", stderr);
    return 2;
  }
  try {
    mrd::create_lp(argv[1], 3, static_cast<std::int32_t>(compounds));
  } catch (const std::exception& error) {
    std::fprintf(stderr, "mrd_write_model: %s\n", error.what());
    return 1;
  }
  return 0;
}
