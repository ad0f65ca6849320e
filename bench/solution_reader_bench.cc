// The solution reader: getres on solution files of 10^3 to 10^6 variable
// lines against a bare std::getline loop over the same file, the floor of any
// reader that goes through a stream line by line.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <fstream>
#include <string>

#include "min_reaction_damage/common/types.h"
#include "min_reaction_damage/solver/solution_variables.h"
#include "tests/support/scratch_dir.h"

namespace {

// A solution file as the solver shell writes it: TC<k> and FC<k> in turn with
// values 1 and 0, so every second line gives a row.
std::string solution_text(std::int64_t variable_lines) {
  std::string text =
      "<?xml version = \"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n<solution>\n"
      " <header\n   objectiveValue=\"3\"/>\n <variables>\n";
  for (std::int64_t i = 0; i < variable_lines; ++i) {
    const bool holds = i % 2 == 0;
    text += std::string("  <variable name=\"") + (holds ? "TC" : "FC") + std::to_string(i / 2 + 1) +
            "\" index=\"" + std::to_string(i) + "\" value=\"" + (holds ? "1" : "0") + "\"/>\n";
  }
  return text + " </variables>\n</solution>\n";
}

// Runs `read` on a fresh solution file with state.range(0) variable lines.
template <typename Read>
void time_reader(benchmark::State& state, Read read) {
  const mrd_test::ScratchDir dir("mrd-bench");
  const std::string path = dir.file("solution");
  mrd_test::write_file(path, solution_text(state.range(0)));
  for (auto _ : state) read(path);
  state.counters["lines/s"] = benchmark::Counter(static_cast<double>(state.range(0)),
                                                 benchmark::Counter::kIsIterationInvariantRate);
}

void BM_getres(benchmark::State& state) {
  time_reader(state, [&state](const std::string& path) {
    mrd::ResultTable reactions, compounds;
    mrd::getres(path, reactions, compounds);
    if (compounds.size() != static_cast<std::size_t>(state.range(0) + 1) / 2) {
      state.SkipWithError("getres read the wrong number of compound rows");
    }
  });
}

void BM_getline_loop(benchmark::State& state) {
  time_reader(state, [](const std::string& path) {
    std::ifstream in(path);
    std::string line;
    std::int64_t lines = 0;
    while (std::getline(in, line)) ++lines;
    benchmark::DoNotOptimize(lines);
  });
}

void variable_lines(benchmark::internal::Benchmark* b) {
  b->ArgName("lines")->RangeMultiplier(100)->Range(1000, 1000000)->Unit(benchmark::kMillisecond);
}

BENCHMARK(BM_getline_loop)->Apply(variable_lines);
BENCHMARK(BM_getres)->Apply(variable_lines);

}  // namespace
