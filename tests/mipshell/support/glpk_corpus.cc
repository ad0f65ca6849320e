/*
 * Builds a set of model files by running glpsol over GLPK's installed examples and keeping
 * whatever it manages to write. A caller first asks glpk_corpus_missing, since listing an absent
 * examples folder throws; glpk_corpus then tries each output format by itself, so one failed
 * translation leaves only its own path empty.
 */
#include "tests/mipshell/support/glpk_corpus.h"

#include <filesystem>

#include "tests/support/run_command.h"

namespace mipshell_test {

namespace {

const char kExamples[] = "/usr/share/doc/glpk-utils/examples";

// Runs glpsol on source (read with format) and tells whether it wrote out
// with the flag write.
bool translate(const std::string& work, const std::string& format, const std::string& source,
               const std::string& write, const std::string& out) {
  // --check makes glpsol translate without solving, and timeout ends a run after 20 seconds. Paths
  // stand in single quotes and so must not contain one. Success also needs the output file to
  // exist and the model not to be empty.
  const auto run = mrd_test::run_in(work, "timeout 20 glpsol --check " + format + " '" + source +
                                              "' " + write + " '" + out + "' 2>&1");
  return run.exit_status == 0 && run.out.find("problem has no rows/columns") == std::string::npos &&
         std::filesystem::exists(out);
}

}  // namespace

std::string glpk_corpus_missing() {
  if (mrd_test::run_in(".", "command -v glpsol >/dev/null 2>&1").exit_status != 0) {
    return "glpsol is missing (scripts/install-deps installs glpk-utils)";
  }
  if (!std::filesystem::is_directory(kExamples)) {
    return "GLPK's examples are missing (scripts/install-deps installs glpk-utils)";
  }
  return "";
}

std::vector<CorpusModel> glpk_corpus(const std::string& folder) {
  const std::string work = folder + "/work";
  std::filesystem::create_directories(work);
  std::vector<CorpusModel> corpus;
  // The order of a directory listing is unspecified, so the corpus has no fixed order.
  for (const auto& entry : std::filesystem::directory_iterator(kExamples)) {
    const std::string source = entry.path().string();
    const std::string extension = entry.path().extension().string();
    if (extension != ".mod" && extension != ".mps") continue;
    const std::string stem = folder + "/" + entry.path().stem().string();
    CorpusModel model;
    model.source = source;
    std::string format = "-m";
    if (extension == ".mps") {
      // An MPS source serves as its own fixed MPS file, which is why --wmps runs for .mod sources
      // only.
      model.fixed_mps = source;
      format = "--mps";
    }
    if (translate(work, format, source, "--wlp", stem + ".lp")) model.lp = stem + ".lp";
    if (extension == ".mod" && translate(work, format, source, "--wmps", stem + ".mps")) {
      model.fixed_mps = stem + ".mps";
    }
    if (translate(work, format, source, "--wfreemps", stem + ".free.mps")) {
      model.free_mps = stem + ".free.mps";
    }
    // Drops examples with no usable file; an MPS source always has one.
    if (!model.lp.empty() || !model.fixed_mps.empty() || !model.free_mps.empty()) {
      corpus.push_back(model);
    }
  }
  return corpus;
}

}  // namespace mipshell_test
