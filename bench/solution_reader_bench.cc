// Throughput of the solution reader: getres on solution files of 10^3 to
// 10^6 variable lines against a bare std::getline loop over the same file,
// the floor for any line-by-line reader of a stream.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <fstream>
#include <map>
#include <stdexcept>
#include <string>

#include "bench_folder.h"
#include "common/types.h"
#include "file_stats.h"
#include "solution_file.h"
#include "solver/solution_variables.h"

namespace {

using mrd_bench::FileStats;

struct SolutionFile {
  std::string path;
  FileStats stats;
};

// One file per size, made on first use and kept for the program's lifetime,
// so both readers see the very same bytes.
const SolutionFile& solution_file(std::int64_t variable_lines) {
  static std::map<std::int64_t, SolutionFile> files;
  auto found = files.find(variable_lines);
  if (found == files.end()) {
    SolutionFile file;
    file.path = mrd_bench::bench_file("solution_" + std::to_string(variable_lines));
    mrd_bench::write_solution_file(file.path, variable_lines);
    file.stats = mrd_bench::file_stats(file.path);
    found = files.emplace(variable_lines, file).first;
  }
  return found->second;
}

void set_counters(benchmark::State& state, const FileStats& stats) {
  using benchmark::Counter;
  state.counters["lines/s"] =
      Counter(static_cast<double>(stats.lines), Counter::kIsIterationInvariantRate);
  state.counters["bytes/s"] =
      Counter(static_cast<double>(stats.bytes), Counter::kIsIterationInvariantRate);
  state.counters["lines"] = static_cast<double>(stats.lines);
}

void BM_getres(benchmark::State& state) {
  const SolutionFile& file = solution_file(state.range(0));
  mrd::ResultTable reactions;
  mrd::ResultTable compounds;
  for (auto _ : state) {
    mrd::getres(file.path, reactions, compounds);
    benchmark::DoNotOptimize(compounds.data());
    // getres appends to the compound table; emptying it is not the reader's work.
    state.PauseTiming();
    if (compounds.size() != static_cast<std::size_t>((state.range(0) + 1) / 2)) {
      state.SkipWithError("getres read the wrong number of compound rows");
      break;
    }
    compounds.clear();
    state.ResumeTiming();
  }
  set_counters(state, file.stats);
}

void BM_getline_loop(benchmark::State& state) {
  const SolutionFile& file = solution_file(state.range(0));
  for (auto _ : state) {
    std::ifstream in(file.path);
    if (!in.is_open()) throw std::runtime_error(file.path + ": cannot open for reading");
    std::string line;
    std::int64_t lines = 0;
    while (std::getline(in, line)) ++lines;
    benchmark::DoNotOptimize(lines);
  }
  set_counters(state, file.stats);
}

void variable_lines(benchmark::internal::Benchmark* b) {
  b->ArgName("lines")->RangeMultiplier(10)->Range(1000, 1000000)->Unit(benchmark::kMillisecond);
}

BENCHMARK(BM_getline_loop)->Apply(variable_lines);
BENCHMARK(BM_getres)->Apply(variable_lines);

}  // namespace
