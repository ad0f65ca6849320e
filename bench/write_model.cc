// mrd_write_model PATH COMPOUNDS: writes the tool's LP model with the given
// number of compounds to PATH, for timing the solver shell on large models.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <string>

#include "model/lp_writer.h"

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: mrd_write_model PATH COMPOUNDS\n");
    return 2;
  }
  char* end = nullptr;
  const long long compounds = std::strtoll(argv[2], &end, 10);
  if (*argv[2] == '\0' || *end != '\0' || compounds < 1 || compounds > INT32_MAX) {
    std::fprintf(stderr, "mrd_write_model: COMPOUNDS must be a whole number from 1 to %d\n",
                 INT32_MAX);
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
