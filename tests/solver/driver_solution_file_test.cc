// The driver's solution file as the solver shell writes it
// (tests/mipshell/data/min_reaction_damage_sol, the shell's golden file) read
// by the tool's three readers: the quality line the shell writes after the
// header leaves what getres, getobj and getsol read as it was in the file
// without it.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "min_reaction_damage/solver/objective_value.h"
#include "min_reaction_damage/solver/solution_variables.h"
#include "tests/support/scratch_dir.h"

namespace {

using mrd::ResultTable;

const std::string kGolden =
    std::string(MRD_TEST_DATA) + "/../mipshell/data/min_reaction_damage_sol";

const char* const kQualityLine =
    " <quality maxBoundViolation=\"0\" maxRowViolation=\"0\" maxIntegralityViolation=\"0\"/>\n";

struct ReadersResult {
  ResultTable reactions;
  ResultTable compounds;
  std::int32_t objective = -1;
  double cell = -1;
  std::string reports;  // what getsol wrote to the error stream
};

ReadersResult read_with_the_tools_readers(const std::string& file) {
  ReadersResult r;
  mrd::getres(file, r.reactions, r.compounds);
  mrd::getobj(file, r.objective);
  mrd::ValueMatrix matrix(2, std::vector<double>(3, -1.0));
  testing::internal::CaptureStderr();
  mrd::getsol(1, 2, matrix, file);
  r.reports = testing::internal::GetCapturedStderr();
  r.cell = matrix[1][2];
  return r;
}

TEST(DriverSolutionFile, TheReadersReadTheShellsFileAsTheyReadItWithoutTheQualityLine) {
  const std::string golden = mrd_test::read_file(kGolden);
  const std::size_t quality = golden.find(kQualityLine);
  ASSERT_NE(quality, std::string::npos) << "the golden file has no quality line";
  // The file as the shell wrote it before the quality line came.
  std::string before = golden;
  before.erase(quality, std::char_traits<char>::length(kQualityLine));
  mrd_test::ScratchDir dir("driver-solution");
  mrd_test::write_file(dir.file("before"), before);

  const ReadersResult now = read_with_the_tools_readers(kGolden);
  const ReadersResult then = read_with_the_tools_readers(dir.file("before"));
  // The driver's optimum: reaction 3 on, objective 3.
  const ResultTable reactions = {{"R1", "0"}, {"R2", "0"}, {"R3", "1"}};
  const ResultTable compounds = {{"C1", "1"}, {"C7", "1"}, {"C2", "0"}, {"C6", "1"}, {"C4", "0"},
                                 {"C5", "0"}, {"C8", "1"}, {"C9", "1"}, {"C3", "1"}};
  for (const ReadersResult* r : {&now, &then}) {
    const char* which = r == &now ? "golden" : "before";
    EXPECT_EQ(r->reactions, reactions) << which;
    EXPECT_EQ(r->compounds, compounds) << which;
    EXPECT_EQ(r->objective, 3) << which;
    EXPECT_EQ(r->cell, 3.0) << which;
    EXPECT_EQ(r->reports, "defend! (1,2) 3\n") << which;
  }
}

}  // namespace
