// Scale of the LP model writer: create_lp for 10^3 to 10^6 compounds, and the
// same model written into other sinks to show what the per-line flush costs.
// The file variants write the same bytes; only how often they reach the
// system differs.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <string>

#include "bench_folder.h"
#include "file_stats.h"
#include "model/lp_writer.h"
#include "null_stream.h"

namespace {

using mrd_bench::FileStats;

// The tool's own count of reactions.
constexpr std::int32_t kReactions = 3;

void set_counters(benchmark::State& state, const FileStats& stats) {
  using benchmark::Counter;
  const double lines = static_cast<double>(stats.lines);
  const double bytes = static_cast<double>(stats.bytes);
  state.counters["lines/s"] = Counter(lines, Counter::kIsIterationInvariantRate);
  state.counters["bytes/s"] = Counter(bytes, Counter::kIsIterationInvariantRate);
  state.counters["s/line"] = Counter(lines, Counter::kIsIterationInvariantRate | Counter::kInvert);
  state.counters["lines"] = lines;
}

std::int32_t compounds(const benchmark::State& state) {
  return static_cast<std::int32_t>(state.range(0));
}

// What the tool does: open, write with a flush after every line, close.
void BM_create_lp(benchmark::State& state) {
  const std::string path = mrd_bench::bench_file("create_lp.lp");
  for (auto _ : state) mrd::create_lp(path, kReactions, compounds(state));
  set_counters(state, mrd_bench::file_stats(path));
}

// The writer into an open file stream: every line flushed, one write each.
void BM_write_lp_model_file_flushed(benchmark::State& state) {
  const std::string path = mrd_bench::bench_file("flushed.lp");
  for (auto _ : state) {
    std::ofstream out(path, std::ios::out | std::ios::trunc);
    mrd::write_lp_model(out, path, kReactions, compounds(state));
  }
  set_counters(state, mrd_bench::file_stats(path));
}

// The writer into memory, then the whole text written to the file at once:
// the same file without the per-line flushes.
void BM_write_lp_model_file_one_write(benchmark::State& state) {
  const std::string path = mrd_bench::bench_file("one_write.lp");
  for (auto _ : state) {
    std::ostringstream text;
    mrd::write_lp_model(text, path, kReactions, compounds(state));
    const std::string whole = text.str();
    std::ofstream out(path, std::ios::out | std::ios::trunc);
    out.write(whole.data(), static_cast<std::streamsize>(whole.size()));
    out.close();
    if (out.fail()) throw std::runtime_error(path + ": cannot write");
  }
  set_counters(state, mrd_bench::file_stats(path));
}

// The writer into memory alone.
void BM_write_lp_model_ostringstream(benchmark::State& state) {
  std::string kept;
  for (auto _ : state) {
    std::ostringstream out;
    mrd::write_lp_model(out, "memory.lp", kReactions, compounds(state));
    kept = out.str();
    benchmark::DoNotOptimize(kept.data());
  }
  set_counters(state, {static_cast<std::int64_t>(kept.size()), mrd_bench::count_lines(kept)});
}

// The formatting alone: a stream that drops what it gets.
void BM_write_lp_model_null(benchmark::State& state) {
  for (auto _ : state) {
    mrd_bench::NullStream out;
    mrd::write_lp_model(out, "memory.lp", kReactions, compounds(state));
  }
  std::ostringstream reference;
  mrd::write_lp_model(reference, "memory.lp", kReactions, compounds(state));
  const std::string text = reference.str();
  set_counters(state, {static_cast<std::int64_t>(text.size()), mrd_bench::count_lines(text)});
}

void compound_counts(benchmark::internal::Benchmark* b) {
  b->ArgName("compounds")->RangeMultiplier(10)->Range(1000, 1000000)->Unit(benchmark::kMillisecond);
}

BENCHMARK(BM_create_lp)->Apply(compound_counts);
BENCHMARK(BM_write_lp_model_file_flushed)->Apply(compound_counts);
BENCHMARK(BM_write_lp_model_file_one_write)->Apply(compound_counts);
BENCHMARK(BM_write_lp_model_ostringstream)->Apply(compound_counts);
BENCHMARK(BM_write_lp_model_null)->Apply(compound_counts);

}  // namespace
