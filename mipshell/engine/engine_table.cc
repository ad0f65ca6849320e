#include "mipshell/engine/engine_table.h"

#include "mipshell/engine/engine_program.h"
#include "mipshell/engine/glpk/glpk_engine.h"

namespace mipshell {

const std::vector<EngineEntry>& engine_entries() {
  // CBC branches on SOS sets itself; GLPK gets them reformulated. CBC lives
  // in a program of its own, so that the shell starts without its libraries
  // on the many models GLPK solves.
  static const std::vector<EngineEntry> entries = {
      {EngineChoice::glpk, "glpk", "GLPK", NativeParts{/*sos=*/false}, solve_with_glpk, {}},
      {EngineChoice::cbc, "cbc", "CBC", NativeParts{/*sos=*/true}, {}, kCbcProgram},
  };
  return entries;
}

const EngineEntry* engine_entry(EngineChoice engine) {
  for (const EngineEntry& entry : engine_entries()) {
    if (entry.choice == engine) return &entry;
  }
  return nullptr;
}

const char* engine_name(EngineChoice engine) {
  const EngineEntry* entry = engine_entry(engine);
  return entry != nullptr ? entry->name : kAutomaticWord;
}

const char* engine_word(EngineChoice engine) {
  const EngineEntry* entry = engine_entry(engine);
  return entry != nullptr ? entry->word : kAutomaticWord;
}

}  // namespace mipshell
