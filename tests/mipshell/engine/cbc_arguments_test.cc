// The command line of CBC's solver program for each setting of a solve, and
// for all of them at once in their order, without running CBC.
#include "mipshell/engine/cbc/cbc_arguments.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using mipshell::SolveSettings;
using Arguments = std::vector<std::string>;

// Applies one change to default settings, so a case states only what differs from them. The
// parameter is a plain function pointer, which a lambda converts to only if it captures nothing.
SolveSettings with(void (*change)(SolveSettings&)) {
  SolveSettings settings;
  change(settings);
  return settings;
}

// Each case compares the whole argument list, so an extra, missing, repeated or reordered option
// fails it, and the defaults case shows that untouched settings add no option.
TEST(CbcArguments, EachSettingAsTheProgramsOptions) {
  // What every command line begins and ends with.
  const Arguments head = {"mipshell", "-log", "0", "-slog", "0"};
  const Arguments tail = {"-solve", "-quit"};
  static const struct {
    const char* name;
    SolveSettings settings;
    // Handed over apart from the settings, whose own time limit stays unset here; 0 gives no time
    // options, and other values are written with three decimals, so 12.3456 becomes "12.346".
    double seconds_left;
    // When true, preprocessing goes off even with presolve left on; "-presolve off" still depends
    // on the setting alone.
    bool sets;
    Arguments options;  // between head and tail
  } cases[] = {
      {"defaults", {}, 0, false, {}},
      {"a time limit, to the millisecond",
       {},
       12.3456,
       false,
       {"-timeMode", "elapsed", "-seconds", "12.346"}},
      {"the last millisecond of a limit",
       {},
       0.001,
       false,
       {"-timeMode", "elapsed", "-seconds", "0.001"}},
      {"threads, deterministic",
       with([](SolveSettings& s) { s.threads = 4; }),
       0,
       false,
       {"-threads", "104"}},
      {"a seed, for both of CBC's",
       with([](SolveSettings& s) { s.seed = 7; }),
       0,
       false,
       {"-randomSeed", "7", "-randomCbcSeed", "7"}},
      {"without presolvers",
       with([](SolveSettings& s) { s.presolve = false; }),
       0,
       false,
       {"-preprocess", "off", "-presolve", "off"}},
      {"without presolvers, with sets",
       with([](SolveSettings& s) { s.presolve = false; }),
       0,
       true,
       {"-preprocess", "off", "-presolve", "off"}},
      {"sets turn preprocessing off", {}, 0, true, {"-preprocess", "off"}},
      {"a MIP start turns preprocessing off",
       with([](SolveSettings& s) {
         // Only the preprocessing option shows that there is a start: its values appear nowhere
         // among the arguments.
         s.start = {1, 0};
       }),
       0,
       false,
       {"-preprocess", "off"}},
      {"a MIP start without presolvers",
       with([](SolveSettings& s) {
         // The start and the presolve setting both turn preprocessing off, yet the option must
         // appear once.
         s.start = {1, 0};
         s.presolve = false;
       }),
       0,
       false,
       {"-preprocess", "off", "-presolve", "off"}},
      {"strict tolerances",
       with([](SolveSettings& s) { s.strict = true; }),
       0,
       false,
       {"-integerTolerance", "1.0000000000000001e-09", "-primalTolerance",
        "1.0000000000000001e-09"}},
      {"a node limit",
       with([](SolveSettings& s) { s.node_limit = 500; }),
       0,
       false,
       {"-maxNodes", "500"}},
      {"a MIP gap, read back unchanged",
       with([](SolveSettings& s) { s.mip_gap = 0.1; }),
       0,
       false,
       {"-ratioGap", "0.10000000000000001"}},
      {"everything at once",
       with([](SolveSettings& s) {
         // Deterministic threads are passed as 100 plus the count, so 2 becomes "102".
         s.threads = 2;
         s.presolve = false;
         s.strict = true;
         s.node_limit = 7;
         // 0.25 is exact in binary and prints short, whereas 0.1 above needs 17 significant digits
         // to read back as the same double.
         s.mip_gap = 0.25;
       }),
       3,
       true,
       {"-timeMode", "elapsed", "-seconds", "3.000", "-threads", "102", "-preprocess", "off",
        "-presolve", "off", "-integerTolerance", "1.0000000000000001e-09", "-primalTolerance",
        "1.0000000000000001e-09", "-maxNodes", "7", "-ratioGap", "0.25"}},
  };
  for (const auto& c : cases) {
    // A fresh copy for each case, since the options and the tail are appended to it.
    Arguments expected = head;
    expected.insert(expected.end(), c.options.begin(), c.options.end());
    expected.insert(expected.end(), tail.begin(), tail.end());
    EXPECT_EQ(mipshell::cbc_arguments(c.settings, c.seconds_left, c.sets), expected) << c.name;
  }
}

}  // namespace
