// The engines of the solver shell, one row each: the word that `set engine`
// takes and `display settings` shows, the name the log gives it, what it
// takes as it stands and how a solve starts it. The setting's parse and
// display, the help, automatic's choice and the front of a solve (solve.h)
// read the rows, so that another engine is a row here and a folder of its
// own beside engine/glpk/, engine/cbc/ and engine/clp/.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "mipshell/engine/engine.h"
#include "mipshell/engine/reformulation.h"
#include "mipshell/model/model.h"

namespace mipshell {

struct EngineEntry {
  EngineChoice choice;
  const char* word;  // what `set engine` takes, in any case, and `display settings` shows
  const char* name;  // what the log and the usage text call it
  // What it takes as it stands; the front reformulates the rest of a model
  // into what it takes (reformulation.h).
  NativeParts native;
  // Whether it takes integer columns, and so the binaries the reformulation
  // adds: whether it solves a MIP (is_mip) at all, or only LPs.
  bool integer_columns;
  // The engine, called in this process or in a forked child; empty for an
  // engine that lives in a program of its own.
  Engine in_process;
  // That program's name (engine_program.h); empty for an engine in process.
  std::string_view program;
};

// The engines, in the order the texts of the settings and the usage list
// them and the front tries them again in (solve.h).
const std::vector<EngineEntry>& engine_entries();

// The row of `engine`; nullptr for automatic, which is a choice among the
// rows and no engine of its own.
const EngineEntry* engine_entry(EngineChoice engine);

// Why the engine of `entry` cannot solve `m` at all: "CLP solves only LPs,
// and the model is a MIP", "GLPK does not solve models with a
// quadratic objective; the CLP engine does"; "" when it can. The front neither gives such a
// model to it nor tries it again with it (solve.h).
std::string model_refusal(const EngineEntry& entry, const Model& m);

// What `set engine` takes and `display settings` shows for automatic.
constexpr const char* kAutomaticWord = "auto";

// The name of the row of `engine` ("GLPK", "CBC", "CLP"); "auto" for
// automatic.
const char* engine_name(EngineChoice engine);

// The word of the row of `engine` ("glpk", "cbc", "clp"); kAutomaticWord
// for automatic.
const char* engine_word(EngineChoice engine);

}  // namespace mipshell
