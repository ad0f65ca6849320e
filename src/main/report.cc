/*
 * Prints a run's results, first the rows of both tables through a C++ stream, then the elapsed
 * time through a C FILE.
 */
#include "src/main/report.h"

#include <cstddef>

namespace mrd {
namespace {

void write_table(std::ostream& out, const ResultTable& table) {
  for (std::size_t i = 0; i < table.size(); ++i) {
    // A row without strings still prints its prefix; strings are joined without a separator.
    out << "getsol " << static_cast<std::int32_t>(i) << "row: ";
    for (const std::string& text : table[i]) out << text;
    out << std::endl;
  }
}

}  // namespace

void write_report(std::ostream& out, const ResultTable& reaction_table,
                  const ResultTable& compound_table) {
  write_table(out, reaction_table);
  write_table(out, compound_table);
}

void write_timing_line(std::FILE* out, std::int32_t clicks) {
  // 1500 clicks print as 1.500000 seconds.
  const float seconds = static_cast<float>(clicks) / 1000.0f;
  std::fprintf(out, "It took me %d clicks (%f seconds).\n", static_cast<int>(clicks),
               static_cast<double>(seconds));
}

}  // namespace mrd
