#include "mipshell/engine/cbc/cbc_arguments.h"

#include <cstdio>

namespace mipshell {

namespace {

std::string seconds_text(double seconds) {
  char text[32];
  std::snprintf(text, sizeof text, "%.3f", seconds);
  return text;
}

// A number as CBC's command line reads it back unchanged.
std::string number_text(double value) {
  char text[32];
  std::snprintf(text, sizeof text, "%.17g", value);
  return text;
}

}  // namespace

std::vector<std::string> cbc_arguments(const SolveSettings& settings, double seconds_left,
                                       bool sets) {
  std::vector<std::string> arguments = {"mipshell", "-log", "0", "-slog", "0"};
  if (seconds_left > 0) {
    for (const char* word : {"-timeMode", "elapsed", "-seconds"}) arguments.emplace_back(word);
    arguments.push_back(seconds_text(seconds_left));
  }
  // Above 100 CBC's parallel search is its deterministic one.
  if (settings.threads > 1) {
    arguments.emplace_back("-threads");
    arguments.push_back(std::to_string(100 + settings.threads));
  }
  if (settings.seed > 0) {
    for (const char* word : {"-randomSeed", "-randomCbcSeed"}) {
      arguments.emplace_back(word);
      arguments.push_back(std::to_string(settings.seed));
    }
  }
  if (!settings.presolve) {
    for (const char* word : {"-preprocess", "off", "-presolve", "off"}) {
      arguments.emplace_back(word);
    }
  } else if (sets) {
    // CBC's preprocessing of a model with sets fixes columns outside them
    // and loses what they add to the objective, and can miss the optimum:
    // with max x1 + 2 x2 + 3 x3 + y, an SOS1 of the x and an integer y it
    // leaves y at 0 where 4 is best. Each of its modes does (on, sos, equal:
    // 12 where 16 is best, with every column at most 4), so it stays off.
    for (const char* word : {"-preprocess", "off"}) arguments.emplace_back(word);
  } else if (!settings.start.empty()) {
    // CBC's solver program maps a MIP start onto the preprocessed model
    // wrongly: on rout it asks for the name of column 556 of 556 and ends,
    // and with `-preprocess on` it takes the start of cost 1315.84 for one
    // of -1059.41. So a search from a start goes without preprocessing.
    for (const char* word : {"-preprocess", "off"}) arguments.emplace_back(word);
  }
  if (settings.strict) {
    for (const char* word : {"-integerTolerance", "-primalTolerance"}) {
      arguments.emplace_back(word);
      arguments.push_back(number_text(kStrictTolerance));
    }
  }
  if (settings.node_limit > 0) {
    arguments.emplace_back("-maxNodes");
    arguments.push_back(std::to_string(settings.node_limit));
  }
  if (settings.mip_gap > 0) {
    arguments.emplace_back("-ratioGap");
    arguments.push_back(number_text(settings.mip_gap));
  }
  arguments.emplace_back("-solve");
  arguments.emplace_back("-quit");
  return arguments;
}

}  // namespace mipshell
