/*
 * Writes a synthetic solution XML, a fixed header and then generated variable lines, checking the
 * stream at open and again after close.
 */
#include "solution_file.h"

#include <fstream>
#include <stdexcept>

namespace mrd_bench {

void write_solution_file(const std::string& path, std::int64_t variable_lines) {
  std::ofstream out(path, std::ios::out | std::ios::trunc);
  if (!out.is_open()) throw std::runtime_error(path + ": cannot open for writing");
  out << "<?xml version = \"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n"
         "<solution version=\"1.2\">\n"
         " <header\n"
         "   problemName=\"min_reaction_damage.lp\"\n"
         "   solutionName=\"incumbent\"\n"
         "   objectiveValue=\"3\"\n"
         "   solutionStatusString=\"integer optimal solution\"\n"
         "   solutionMethodString=\"mip\"\n"
         "   primalFeasible=\"1\"\n"
         "   writeLevel=\"1\"/>\n"
         " <variables>\n";
  for (std::int64_t i = 0; i < variable_lines; ++i) {
    // Two consecutive lines share one number: i = 4 gives TC3 with value 1, i = 5 gives FC3 with
    // value 0. An odd count ends on a TC line without its FC.
    const bool holds = i % 2 == 0;
    out << "  <variable name=\"" << (holds ? 'T' : 'F') << 'C' << i / 2 + 1 << "\" index=\"" << i
        << "\" value=\"" << (holds ? '1' : '0') << "\"/>\n";
  }
  out << " </variables>\n</solution>\n";
  // Closing flushes the buffer, so the check below also sees a failure of the last write.
  out.close();
  if (out.fail()) throw std::runtime_error(path + ": cannot write");
}

}  // namespace mrd_bench
