// The benchmark corpus of the readers' tests: GLPK's example models, each
// translated by glpsol into the LP, fixed MPS and free MPS formats in a
// scratch folder, and the MPS files GLPK ships.
#pragma once

#include <string>
#include <vector>

namespace mipshell_test {

// One example: its source and the files glpsol wrote from it (empty where
// the translation failed or the example is already of that format).
struct CorpusModel {
  std::string source;
  std::string lp;
  std::string fixed_mps;
  std::string free_mps;
};

// Why the corpus cannot be built (glpsol or the examples are missing), or
// empty when it can.
std::string glpk_corpus_missing();

// Translates every example that glpsol reads on its own (models needing a
// data file are left out) into folder, with --wlp, --wmps and --wfreemps;
// GLPK's own MPS files come as they are, as fixed_mps. glpsol runs in a
// folder below folder, as some examples write files.
std::vector<CorpusModel> glpk_corpus(const std::string& folder);

}  // namespace mipshell_test
