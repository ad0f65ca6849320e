// Solving: the presolvers and the path without them give the same solution
// file, a presolver that ends in the library's error is survived, numbers
// that overflow are refused when read or when solved, and a long search
// reports its progress in the objective's own terms.
#include "mipshell/solver.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <regex>
#include <string>
#include <vector>

#include "mipshell/io/files.h"
#include "mipshell/model.h"
#include "mipshell/solution_xml.h"
#include "tests/mipshell/test_support.h"

namespace {

using Solve = mipshell_test::ShellFilesTest;

using mipshell::SolveOutcome;
using mipshell_test::contains;
using mipshell_test::count;
using mipshell_test::fixture;
using mipshell_test::run_script;
using mrd_test::read_file;
using mrd_test::write_file;

// Solves the model at path with or without the presolvers and returns the
// solution file's text, or "" when there is no solution.
std::string solution_text(const std::string& path, bool presolve, const mrd_test::ScratchDir& dir) {
  mipshell::GlpkModel m = mipshell::read_lp_glpk(path);
  mipshell::GlpkSettings settings;
  settings.presolve = presolve;
  const mipshell::SolveResult result = mipshell::solve(m, settings);
  if (!mipshell::has_solution(result)) return "";
  const std::string target = dir.file(presolve ? "presolved" : "plain");
  mipshell::write_file_atomically(
      target, [&](mipshell::BufferedFile& out) { mipshell::write_solution_xml(out, m, result); });
  return read_file(target);
}

TEST_F(Solve, SameSolutionFileWithAndWithoutPresolvers) {
  // LPs and MIPs with one optimum each, so that both paths must meet it.
  for (const char* file : {"min_reaction_damage.lp", "continuous.lp", "names.lp", "row_names.lp",
                           "general_integers.lp"}) {
    const mrd_test::ScratchDir& dir = new_scratch_dir();
    const std::string presolved = solution_text(fixture(file), true, dir);
    const std::string plain = solution_text(fixture(file), false, dir);
    EXPECT_NE(presolved, "") << file;
    EXPECT_EQ(presolved, plain) << file;
  }
}

TEST_F(Solve, OutcomesAgreeWithAndWithoutPresolvers) {
  static const struct {
    const char* file;
    SolveOutcome outcome;
  } cases[] = {
      {"infeasible.lp", SolveOutcome::infeasible},
      {"integer_infeasible.lp", SolveOutcome::integer_infeasible},
      {"relaxation_infeasible.lp", SolveOutcome::infeasible},
      {"unbounded.lp", SolveOutcome::unbounded},
      {"mip_presolver_abort.lp", SolveOutcome::infeasible},
      {"min_reaction_damage.lp", SolveOutcome::optimal},
  };
  for (const auto& c : cases) {
    for (const bool presolve : {true, false}) {
      mipshell::GlpkModel m = mipshell::read_lp_glpk(fixture(c.file));
      mipshell::GlpkSettings settings;
      settings.presolve = presolve;
      const auto result = mipshell::solve(m, settings);
      EXPECT_EQ(result.outcome, c.outcome) << c.file << " presolve " << presolve;
      EXPECT_EQ(result.stop, mipshell::SolveStop::none) << c.file;
    }
  }
}

TEST_F(Solve, SurvivesThePresolverEndingInAnErrorAndGoesOn) {
  const auto run = run_script("read " + fixture("mip_presolver_abort.lp") + "\nopt\nopt\nread " +
                              fixture("min_reaction_damage.lp") + "\nopt\n");
  EXPECT_EQ(run.status, 0) << run.log;
  // Both opts fall back and give the answer of the path without presolvers.
  EXPECT_EQ(count(run.log,
                  "The presolver failed (Assertion failed: q->lb < q->ub; Error detected in file "),
            2u)
      << run.log;
  EXPECT_EQ(count(run.log, "); solving without presolvers.\nModel is infeasible; no solution.\n"),
            2u)
      << run.log;
  // The library works after its environment was freed.
  EXPECT_TRUE(contains(run.log, "Integer optimal solution found; objective 3.\n")) << run.log;
}

TEST_F(Solve, FallbackFailsWhenTheModelFileIsGoneAndTheShellGoesOn) {
  const mrd_test::ScratchDir& dir = new_scratch_dir();
  const std::string path = dir.file("model.lp");
  write_file(path, read_file(fixture("mip_presolver_abort.lp")));
  mipshell::GlpkModel m = mipshell::read_lp_glpk(path);
  std::remove(path.c_str());
  const auto result = mipshell::solve(m);
  EXPECT_EQ(result.outcome, SolveOutcome::error);
  EXPECT_TRUE(contains(result.detail, "Assertion failed: q->lb < q->ub")) << result.detail;
  EXPECT_TRUE(contains(result.detail, "reading the model again: " + path + ": cannot open: "))
      << result.detail;
  EXPECT_EQ(m.problem, nullptr);

  // The shell drops the model it can no longer hold and goes on.
  write_file(path, read_file(fixture("mip_presolver_abort.lp")));
  const auto run = run_script("read " + path + "\nopt\n");
  EXPECT_TRUE(contains(run.log, "Model is infeasible")) << run.log;
}

TEST_F(Solve, NumbersThatOverflowAreNeverASolution) {
  static const struct {
    const char* file;
    std::string message;
  } cases[] = {
      // Refused when read: the bound itself lies beyond the checked range.
      {"bound_overflow.lp",
       "Error: " + fixture("bound_overflow.lp") +
           ": cannot read: upper bound 1e+308 of column 'x' lies outside the range the "
           "solver handles (1e-100 to 1e+100 in magnitude)\n"},
      // Every number is in range; the optimum is not.
      {"value_overflow.lp",
       "Error: solver failed: numerical failure: the solution holds values that are not "
       "finite\n"},
  };
  for (const auto& c : cases) {
    const mrd_test::ScratchDir& dir = new_scratch_dir();
    const std::string target = dir.file("solution");
    const auto run = run_script("read " + fixture(c.file) + "\nopt\nwrite " + target + "\n");
    EXPECT_EQ(run.status, 1) << c.file;
    EXPECT_TRUE(contains(run.log, c.message)) << c.file << run.log;
    EXPECT_FALSE(contains(run.log, "objective inf")) << c.file << run.log;
    EXPECT_FALSE(contains(run.log, "solution found")) << c.file << run.log;
    EXPECT_TRUE(dir.entries().empty()) << c.file;
  }
}

TEST(ReadLp, RefusesBoundsRightHandSidesAndObjectiveCoefficientsOutOfRange) {
  static const struct {
    const char* text;    // the model between "Minimize" and "End"
    const char* reason;  // "" when the file reads
  } cases[] = {
      {" obj: x\nSubject To\n c: x >= 1e+308\n", "right-hand side 1e+308 of row 'c'"},
      {" obj: x\nSubject To\n c: x <= -1e+101\n", "right-hand side -1e+101 of row 'c'"},
      {" obj: x\nSubject To\n c: x = 1e-200\n", "right-hand side 1e-200 of row 'c'"},
      {" obj: x\nSubject To\n c: x >= 1\nBounds\n x >= -1e+300\n",
       "lower bound -1e+300 of column 'x'"},
      {" obj: x\nSubject To\n c: x >= 1\nBounds\n x <= 1e+300\n",
       "upper bound 1e+300 of column 'x'"},
      {" obj: x\nSubject To\n c: x >= 1\nBounds\n x = 1e+300\n",
       "lower bound 1e+300 of column 'x'"},
      {" obj: 1e+150 x\nSubject To\n c: x >= 1\n", "objective coefficient 1e+150 of column 'x'"},
      {" obj: x + 1e-150 y\nSubject To\n c: x + y >= 1\n",
       "objective coefficient 1e-150 of column 'y'"},
      // Within range, zero, or infinite (no bound at all to the library).
      {" obj: 1e+100 x\nSubject To\n c: x >= 1e-100\n d: x <= 1e+100\n", ""},
      {" obj: x\nSubject To\n c: x >= 0\nBounds\n -1e+100 <= x <= 0\n", ""},
      {" obj: x\nSubject To\n c: x >= 1\nBounds\n -inf <= x <= +inf\n", ""},
      {" obj: x\nSubject To\n c: x >= 1\nBounds\n x <= +infinity\n", ""},
  };
  for (const auto& c : cases) {
    const mrd_test::ScratchDir dir("mipshell-test");
    const std::string path = dir.file("m.lp");
    write_file(path, std::string("Minimize\n") + c.text + "End\n");
    std::string error;
    try {
      mipshell::read_lp_glpk(path);
    } catch (const std::exception& e) {
      error = e.what();
    }
    if (*c.reason == '\0') {
      EXPECT_EQ(error, "") << c.text;
    } else {
      EXPECT_EQ(error, path + ": cannot read: " + c.reason +
                           " lies outside the range the solver handles (1e-100 to 1e+100 in "
                           "magnitude)")
          << c.text;
    }
  }
}

// The figures of one progress line; nan for those the line leaves out.
struct Progress {
  double seconds, explored, open, best, bound, gap;
};

std::vector<Progress> parse_progress(const std::vector<std::string>& lines) {
  const std::regex layout(
      "Search: ([0-9]+) s, ([0-9]+) nodes? explored, ([0-9]+) open; "
      "(?:no integer solution yet|best integer (-?[0-9.e+-]+))(?:, bound (-?[0-9.e+-]+))?"
      "(?:, gap ([0-9.]+)%)?\\.");
  std::vector<Progress> parsed;
  for (const std::string& line : lines) {
    std::smatch m;
    if (!std::regex_match(line, m, layout)) {
      ADD_FAILURE() << "badly laid out progress line: " << line;
      continue;
    }
    const auto number = [&m](int i) { return m[i].matched ? std::stod(m[i]) : NAN; };
    parsed.push_back({number(1), number(2), number(3), number(4), number(5), number(6)});
  }
  return parsed;
}

TEST_F(Solve, ReportsTheSearchsProgressInTheObjectivesTerms) {
  // The slow search minimised, and maximised with the objective negated:
  // the best integer value and the bound keep the sign and order of each.
  const std::string minimise = read_file(fixture("slow_search.lp"));
  std::string maximise =
      std::regex_replace(minimise, std::regex("Minimize\n obj: "), "Maximize\n obj: - ");
  maximise = std::regex_replace(maximise, std::regex(" \\+ ([pq][0-9])"), " - $1");
  ASSERT_NE(maximise, minimise);
  for (const bool maximising : {false, true}) {
    const mrd_test::ScratchDir& dir = new_scratch_dir();
    const std::string path = dir.file("m.lp");
    write_file(path, maximising ? maximise : minimise);
    mipshell::GlpkModel m = mipshell::read_lp_glpk(path);
    mipshell::GlpkSettings settings;
    settings.time_limit = 1.5;
    std::vector<std::string> lines;
    mipshell::GlpkMonitor monitor;
    monitor.log = [&lines](const std::string& line) { lines.push_back(line); };
    monitor.progress_interval = 0.25;
    const auto result = mipshell::solve(m, settings, monitor);
    ASSERT_EQ(result.outcome, SolveOutcome::feasible) << maximising;
    EXPECT_EQ(result.stop, mipshell::SolveStop::time_limit);
    const auto reports = parse_progress(lines);
    ASSERT_GE(reports.size(), 3u) << maximising;
    for (std::size_t i = 1; i < reports.size(); ++i) {
      EXPECT_GE(reports[i].explored, reports[i - 1].explored) << maximising << i;
      EXPECT_GE(reports[i].seconds, reports[i - 1].seconds) << maximising << i;
    }
    const Progress& last = reports.back();
    ASSERT_FALSE(std::isnan(last.best)) << lines.back();
    ASSERT_FALSE(std::isnan(last.bound)) << lines.back();
    EXPECT_GT(last.explored, 0) << lines.back();
    // The sum of slacks is at least 0: the bound lies between 0 and the
    // best integer value, with the objective's sign.
    const double sign = maximising ? -1 : 1;
    EXPECT_GE(sign * last.best, 0) << lines.back();
    EXPECT_GE(sign * last.bound, 0) << lines.back();
    EXPECT_LE(sign * last.bound, sign * last.best) << lines.back();
    // The search's last incumbent is at most as good as the solution kept.
    EXPECT_LE(sign * result.objective, sign * last.best) << lines.back();
  }
}

}  // namespace
