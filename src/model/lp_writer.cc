#include "min_reaction_damage/model/lp_writer.h"

#include <fstream>

#include "src/common/output_file.h"

namespace mrd {
namespace {

// Objective and constraint rows of the network; they name R1 to R3, C1 to C9,
// ER1 and ER2 whatever the counts are.
constexpr const char* kFixedRows[] = {
    "Min FC1+FC2+FC3+FC4+FC5+FC6+FC7+FC8+FC9",
    "ST",
    "FC4=1",
    "TR1+FC1+FC7+FER1>=1",
    "FR1+TC1>=1",
    "FR1+TC7>=1",
    "FR1+TER1>=1",
    "TR2+FC2+FC3+FER2>=1",
    "FR2+TC2>=1",
    "FR2+FC3>=1",
    "FR2+TER2>=1",
    "TR3+FC6+FER2>=1",
    "FR3+TC6>=1",
    "FR3+TER2>=1",
    "TC2-TR1=0",
    "TC4-TR2=0",
    "TC5-TR2=0",
    "FC7+TR2+TR3>=1",
    "TC7+FR2>=1",
    "TC7+FR3>=1",
    "TC8-TR3=0",
    "TC9-TR3=0",
    "TC1=1",
    "TC3=1",
    "TC6=1",
};

// A family of quantities, the first index it is generated from and the count
// it runs up to. The ER family starts at 2: ER1 gets neither a complement
// equality nor a declaration and so stays continuous.
struct Family {
  const char* letters;
  std::int64_t first;
  std::int32_t count;
};

// The index runs in 64 bits so that a count equal to the largest 32-bit value
// still ends the loop.
template <typename WriteLine>
void for_each_index(const Family& family, WriteLine write_line) {
  for (std::int64_t i = family.first; i <= family.count; ++i) write_line(family.letters, i);
}

}  // namespace

void write_lp_model(std::ostream& out, const std::string& path, std::int32_t reaction_count,
                    std::int32_t compound_count) {
  const Family families[] = {
      {"R", 1, reaction_count}, {"ER", 2, reaction_count}, {"C", 1, compound_count}};

  out << "\\Program name: " << path;
  end_line(out, path);
  for (const char* row : kFixedRows) {
    out << row;
    end_line(out, path);
  }
  for (const Family& family : families) {
    for_each_index(family, [&](const char* letters, std::int64_t i) {
      out << 'T' << letters << i << "+F" << letters << i << "=1";
      end_line(out, path);
    });
  }
  out << "Binary";
  end_line(out, path);
  for (const Family& family : families) {
    for_each_index(family, [&](const char* letters, std::int64_t i) {
      out << 'T' << letters << i;
      end_line(out, path);
      out << 'F' << letters << i;
      end_line(out, path);
    });
  }
  out << "End";
  end_line(out, path);
}

void create_lp(const std::string& path, const std::int32_t& reaction_count,
               const std::int32_t& compound_count) {
  std::ofstream out = open_output_file(path);
  write_lp_model(out, path, reaction_count, compound_count);
  close_output_file(out, path);
}

}  // namespace mrd
