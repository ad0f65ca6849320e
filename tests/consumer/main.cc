// Calls one operation of each installed header and checks its answer; exits
// non-zero on the first wrong one.
#include <min_reaction_damage/common/types.h>
#include <min_reaction_damage/main/command_script.h>
#include <min_reaction_damage/model/lp_writer.h>
#include <min_reaction_damage/results/result_tables.h>
#include <min_reaction_damage/results/vector_helpers.h>
#include <min_reaction_damage/solver/objective_value.h>
#include <min_reaction_damage/solver/solution_variables.h>

#include <cstdio>
#include <fstream>
#include <string>

namespace {

int failures = 0;

// A failed check is printed and counted but does not stop the program, so one run reports every
// wrong answer.
void check(bool ok, const char* what) {
  if (!ok) {
    std::fprintf(stderr, "consumer: %s is wrong\n", what);
    ++failures;
  }
}

}  // namespace

int main() {
  mrd::create_lp("consumer.lp", 3, 9);
  std::ifstream model("consumer.lp");
  std::string first_line;
  std::getline(model, first_line);
  check(first_line == "\\Program name: consumer.lp", "create_lp");

  mrd::createbatchfile("consumer_script", "consumer.lp", "consumer_sol");
  std::ifstream script("consumer_script");
  // If the script cannot be opened, first_line keeps the model's line, which still fails the check
  // below.
  std::getline(script, first_line);
  check(first_line == "read consumer.lp", "createbatchfile");

  // The unnamed stream is destroyed at the end of this statement, which flushes and closes the
  // file before getres and getobj read it.
  std::ofstream("consumer_sol") << " objectiveValue=\"3\"\n"
                                << "  <variable name=\"TR3\" index=\"0\" value=\"1\"/>\n";
  mrd::ResultTable reactions;
  mrd::ResultTable compounds;
  mrd::getres("consumer_sol", reactions, compounds);
  // The variable TR3 with value 1 must come back as the row R3, 1, without its leading T.
  check(reactions == mrd::ResultTable{{"R3", "1"}}, "getres");

  // Starts at a value other than the expected 3, so a getobj that stores nothing fails.
  std::int32_t objective = 0;
  mrd::getobj("consumer_sol", objective);
  check(objective == 3, "getobj");

  mrd::IntListCollection c1, c2, c3, c4, c5, c6;
  // Needs the tables that getres filled above.
  mrd::get_pre({}, {}, reactions, compounds, {}, {}, c1, c2, c3, c4, c5, c6);
  check(c3 == mrd::IntListCollection{{1}}, "get_pre");

  check(mrd::isdiff({1, 2}, {1, 2, 3}) == 0, "isdiff");
  check(mrd::find_nonzero({0.0, 4.0}) == 1, "find_nonzero");
  return failures == 0 ? 0 : 1;
}
