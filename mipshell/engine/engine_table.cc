#include "mipshell/engine/engine_table.h"

#include "mipshell/engine/engine_program.h"
#include "mipshell/engine/glpk/glpk_engine.h"

namespace mipshell {

const std::vector<EngineEntry>& engine_entries() {
  // CBC branches on SOS sets itself; GLPK gets them reformulated; CLP
  // solves LPs alone. CBC and CLP live in programs of their own, so that the
  // shell starts without their libraries on the many models GLPK solves.
  static const std::vector<EngineEntry> entries = {
      {EngineChoice::glpk,
       "glpk",
       "GLPK",
       NativeParts{/*sos=*/false},
       /*integer_columns=*/true,
       solve_with_glpk,
       {}},
      {EngineChoice::cbc,
       "cbc",
       "CBC",
       NativeParts{/*sos=*/true},
       /*integer_columns=*/true,
       {},
       kCbcProgram},
      {EngineChoice::clp,
       "clp",
       "CLP",
       NativeParts{/*sos=*/false},
       /*integer_columns=*/false,
       {},
       kClpProgram},
  };
  return entries;
}

const EngineEntry* engine_entry(EngineChoice engine) {
  for (const EngineEntry& entry : engine_entries()) {
    if (entry.choice == engine) return &entry;
  }
  return nullptr;
}

std::string model_refusal(const EngineEntry& entry, const Model& m) {
  // The CLP engine alone solves quadratic models, integer ones included,
  // with a search of its own (engine/clp/clp_quadratic.h).
  if (has_quadratic_terms(m)) {
    if (entry.choice == EngineChoice::clp) return "";
    return std::string(entry.name) + " does not solve models with " + first_quadratic_part(m) +
           "; the CLP engine does";
  }
  if (entry.integer_columns || !is_mip(m)) return "";
  return std::string(entry.name) + " solves only LPs, and the model is a MIP";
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
