// The LP model writer from 10^3 to 10^6 compounds: create_lp as the tool
// calls it (a file, flushed after every line) and the same text formatted
// into memory, which leaves out the flushes' system calls.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdint>
#include <sstream>
#include <string>

#include "min_reaction_damage/model/lp_writer.h"
#include "tests/support/scratch_dir.h"

namespace {

constexpr std::int32_t kReactions = 3;  // the tool's own count

// Lines per second and time per line, from the text that one iteration wrote.
void count_lines(benchmark::State& state, const std::string& text) {
  const auto lines = static_cast<double>(std::count(text.begin(), text.end(), '\n'));
  state.counters["lines/s"] =
      benchmark::Counter(lines, benchmark::Counter::kIsIterationInvariantRate);
  state.counters["s/line"] = benchmark::Counter(
      lines, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

void BM_create_lp(benchmark::State& state) {
  const mrd_test::ScratchDir dir("mrd-bench");
  const std::string path = dir.file("model.lp");
  const auto compounds = static_cast<std::int32_t>(state.range(0));
  for (auto _ : state) mrd::create_lp(path, kReactions, compounds);
  count_lines(state, mrd_test::read_file(path));
}

void BM_write_lp_model_to_memory(benchmark::State& state) {
  std::string text;
  for (auto _ : state) {
    std::ostringstream out;
    mrd::write_lp_model(out, "model.lp", kReactions, static_cast<std::int32_t>(state.range(0)));
    text = out.str();
    benchmark::DoNotOptimize(text.data());
  }
  count_lines(state, text);
}

void compound_counts(benchmark::internal::Benchmark* b) {
  b->ArgName("compounds")
      ->RangeMultiplier(100)
      ->Range(1000, 1000000)
      ->Unit(benchmark::kMillisecond);
}

BENCHMARK(BM_create_lp)->Apply(compound_counts);
BENCHMARK(BM_write_lp_model_to_memory)->Apply(compound_counts);

}  // namespace
