// mrd_run_timer: times one command, or several in turn (A B C A B C ...),
// each started directly with fork and exec, after a few untimed warm-up
// rounds. Prints the median, smallest and largest wall time of each and the
// median of the per-round ratios of each command to the last one; one
// "result" line per command repeats the figures as key=value words for
// scripts.
//
//   mrd_run_timer [--runs N] [--warmup N] COMMAND [--vs COMMAND]...
//   COMMAND: [--name NAME] [--cwd DIR] [--fresh-cwd] [--stdin FILE] PROGRAM [ARG...]
//
// --fresh-cwd runs every time in a new empty folder made under --cwd (or the
// current folder) and removed afterwards, outside the timed span.
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <stdexcept>
#include <string>
#include <vector>

#include "sample_stats.h"
#include "timed_command.h"

namespace {

using mrd_bench::TimedCommand;

struct Options {
  int runs = 30;
  int warmup = 3;
  std::vector<TimedCommand> commands;
};

int parse_count(const std::string& flag, const char* text) {
  char* end = nullptr;
  const long value = std::strtol(text, &end, 10);
  if (*text == '\0' || *end != '\0' || value < 1 || value > 1000000) {
    throw std::invalid_argument(flag + " needs a whole number from 1 to 1000000, not '" + text +
                                "'");
  }
  return static_cast<int>(value);
}

Options parse_options(int argc, char** argv) {
  Options options;
  int i = 1;
  auto value_of = [&](const std::string& flag) -> const char* {
    if (i + 1 >= argc) throw std::invalid_argument(flag + " needs a value");
    return argv[++i];
  };
  for (; i < argc && std::string(argv[i]).rfind("--", 0) == 0; ++i) {
    const std::string flag = argv[i];
    if (flag == "--runs") {
      options.runs = parse_count(flag, value_of(flag));
    } else if (flag == "--warmup") {
      options.warmup = parse_count(flag, value_of(flag));
    } else {
      break;
    }
  }
  while (i < argc) {
    TimedCommand command;
    for (; i < argc && std::string(argv[i]).rfind("--", 0) == 0; ++i) {
      const std::string flag = argv[i];
      if (flag == "--name") {
        command.name = value_of(flag);
      } else if (flag == "--cwd") {
        command.cwd = value_of(flag);
      } else if (flag == "--fresh-cwd") {
        command.fresh_cwd = true;
      } else if (flag == "--stdin") {
        command.stdin_file = value_of(flag);
      } else {
        throw std::invalid_argument("unknown option " + flag);
      }
    }
    for (; i < argc && std::string(argv[i]) != "--vs"; ++i) command.argv.push_back(argv[i]);
    if (command.argv.empty()) throw std::invalid_argument("a command has no program");
    if (command.name.empty()) command.name = command.argv[0];
    if (command.fresh_cwd && command.cwd.empty()) command.cwd = ".";
    options.commands.push_back(std::move(command));
    if (i < argc) ++i;  // the --vs
  }
  if (options.commands.empty()) throw std::invalid_argument("no command to time");
  return options;
}

void print_summary(char label, const TimedCommand& command, const std::vector<double>& seconds,
                   const std::vector<double>& last) {
  const mrd_bench::Summary s = mrd_bench::summarize(seconds);
  std::printf("%c %-28s median %9.3f ms   min %9.3f ms   max %9.3f ms   ratio to last %7.3f\n",
              label, command.name.c_str(), s.median * 1e3, s.min * 1e3, s.max * 1e3,
              mrd_bench::median_ratio(seconds, last));
}

}  // namespace

int main(int argc, char** argv) {
  try {
    const Options options = parse_options(argc, argv);
    mrd_bench::check_null_device();
    const std::size_t n = options.commands.size();
    for (int w = 0; w < options.warmup; ++w) {
      for (const TimedCommand& command : options.commands) mrd_bench::run_once(command);
    }
    std::vector<std::vector<double>> seconds(n);
    for (int r = 0; r < options.runs; ++r) {
      for (std::size_t c = 0; c < n; ++c)
        seconds[c].push_back(mrd_bench::run_once(options.commands[c]));
    }
    std::printf("%d rounds after %d warm-up rounds; medians, and medians of per-round ratios\n",
                options.runs, options.warmup);
    for (std::size_t c = 0; c < n; ++c) {
      print_summary(static_cast<char>('A' + c % 26), options.commands[c], seconds[c],
                    seconds.back());
    }
    for (std::size_t c = 0; c < n; ++c) {
      std::printf("result name=%s median_ms=%.4f ratio_to_last=%.4f\n",
                  options.commands[c].name.c_str(), mrd_bench::median(seconds[c]) * 1e3,
                  mrd_bench::median_ratio(seconds[c], seconds.back()));
    }
    return 0;
  } catch (const std::exception& error) {
    std::fprintf(stderr, "mrd_run_timer: %s\n", error.what());
    return 1;
  }
}
