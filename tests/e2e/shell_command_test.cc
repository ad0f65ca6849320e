// The safety of the command line through which the tool starts the solver,
// and of what the solver shell writes. The tool runs from folders whose names
// hold characters that the command shell would otherwise act on, beside a
// stand-in solver that records how it was started, and beside decoys that
// would run if the name were split or expanded. The real solver shell then
// writes names that XML must escape, writes nothing outside the path it is
// given, not even a temporary file when writing fails, and refuses models
// whose coefficients would make GLPK abort the whole process.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "src/solver/outside_solver.h"
#include "tests/support/run_command.h"
#include "tests/support/scratch_dir.h"

namespace {

namespace fs = std::filesystem;

// A short solution that the stand-in solver hands back, and its report.
const std::string kSmallSolution =
    " <variables>\n"
    "  <variable name=\"TR1\" index=\"0\" value=\"1\"/>\n"
    "  <variable name=\"TC1\" index=\"1\" value=\"0\"/>\n"
    " </variables>\n";
const std::vector<std::string> kSmallReport{"getsol 0row: R11", "getsol 0row: C10"};

// A decoy leaves "<its path>.ran" when it runs.
const char* const kDecoy = "#!/bin/sh\n: > \"$0.ran\"\n";

void install_program(const fs::path& path, const std::string& text) {
  fs::create_directories(path.parent_path());
  mrd_test::write_file(path.string(), text);
  fs::permissions(path, fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec |
                            fs::perms::others_read | fs::perms::others_exec);
}

// Every file below `root`, as paths relative to it.
std::set<std::string> files_below(const fs::path& root) {
  std::set<std::string> files;
  for (const auto& entry : fs::recursive_directory_iterator(root)) {
    if (!entry.is_directory()) files.insert(entry.path().lexically_relative(root).string());
  }
  return files;
}

struct FolderName {
  const char* name;
  // Programs that a command line split or expanded at the wrong place would
  // run, relative to the scratch root; "@" stands for the folder itself and
  // "~" for the value of HOME.
  std::vector<std::string> decoys;
};

// Replaces "@" by `folder` and "~" by the value of HOME.
std::string expand(const std::string& pattern, const std::string& folder) {
  const char* home = std::getenv("HOME");
  std::string path;
  for (const char c : pattern) {
    if (c == '@') {
      path += folder;
    } else if (c == '~') {
      path += home ? home : "";
    } else {
      path += c;
    }
  }
  return path;
}

TEST(SolverCommand, RunsExactlyTheSolverBesideTheTool) {
  static const FolderName cases[] = {
      {"a b'c\"d;e$HOME", {"a", "@/e~/mipshell", "@/e$HOME/mipshell", "@/e/mipshell"}},
      {"x$(touch subst)`touch tick`", {}},
      {"new\nline;touch broken", {"new"}},
  };
  for (const auto& c : cases) {
    mrd_test::ScratchDir scratch("mrd-quote");
    const fs::path folder = scratch.path() / c.name;
    fs::create_directory(folder);
    fs::copy_file(TOOL_EXE, folder / "min_reaction_damage");
    install_program(folder / "mipshell", mrd_test::read_file(STAND_IN_SOLVER));
    mrd_test::write_file((folder / "solution").string(), kSmallSolution);
    std::set<std::string> expected_files;
    for (const std::string& decoy : c.decoys) {
      const std::string path = expand(decoy, c.name);
      install_program(scratch.path() / path, kDecoy);
      expected_files.insert(path);
    }

    const auto result = mrd_test::run_in(
        folder.string(), mrd::shell_quote((folder / "min_reaction_damage").string()));

    EXPECT_EQ(result.exit_status, 0) << c.name << "\n" << result.err;
    EXPECT_EQ(result.err, "") << c.name;
    std::vector<std::string> lines = mrd_test::split_lines(result.out);
    if (!lines.empty()) lines.pop_back();  // the timing line
    EXPECT_EQ(lines, kSmallReport) << c.name << "\n" << result.out;

    // The stand-in ran once, without arguments, with the script on its
    // standard input and its standard output in the log.
    const std::string here = folder.string() + "/";
    EXPECT_EQ(mrd_test::read_file(here + "solver_argv"), "") << c.name;
    EXPECT_EQ(mrd_test::read_file(here + "solver_stdin"), mrd_test::read_file(here + "cplexcomp"))
        << c.name;
    EXPECT_EQ(mrd_test::read_file(here + "cplexlog"), "stand-in solver ran\n") << c.name;

    // Nothing else ran: no decoy left its mark and no other file appeared.
    for (const char* name : {"min_reaction_damage", "mipshell", "solution", "solver_ran",
                             "solver_argv", "solver_stdin", "min_reaction_damage.lp", "cplexcomp",
                             "cplexlog", "min_reaction_damage_sol"}) {
      expected_files.insert(std::string(c.name) + "/" + name);
    }
    EXPECT_EQ(files_below(scratch.path()), expected_files) << c.name;
  }
}

// A model whose names hold characters that XML escapes, in rows as well as
// in columns, as far as the LP format allows them in names.
const char* const kNamesModel =
    "Minimize\n"
    " o&bj: x&y + 2 a'b + c\"d\n"
    "Subject To\n"
    " r&1: x&y + a'b >= 1\n"
    " q\"'!#$%(){}|~@?;,./: c\"d + a'b >= 1\n"
    "Binary\n"
    " x&y a'b c\"d\n"
    "End\n";

// `command` grouped, so that the input and output it sets up stay in force
// when run_in adds its own redirections after it.
std::string grouped(const std::string& command) { return "{ " + command + "; }"; }

// The command line that runs the solver shell on the file "script".
std::string solver_shell_on_script() {
  return grouped(mrd::shell_quote(MIPSHELL_EXE) + " < script");
}

// The solver shell run on `script` in `folder`, its log captured.
mrd_test::CommandResult run_solver_shell(const fs::path& folder, const std::string& script) {
  mrd_test::write_file((folder / "script").string(), script);
  return mrd_test::run_in(folder.string(), solver_shell_on_script());
}

TEST(SolverShell, EscapesRowAndColumnNamesInTheSolution) {
  mrd_test::ScratchDir work("mrd-names");
  mrd_test::write_file(work.file("names.lp"), kNamesModel);
  const auto result = run_solver_shell(work.path(), "read names.lp\nopt\nwrite sol sol\nquit\n");
  ASSERT_EQ(result.exit_status, 0) << result.out;
  const std::vector<std::string> lines = mrd_test::read_lines(work.file("sol"));
  std::vector<std::string> names;
  for (const std::string& line : lines) {
    const auto start = line.find(" name=\"");
    if (start == std::string::npos) continue;
    const auto end = line.find('"', start + 7);
    names.push_back(line.substr(start + 7, end - start - 7));
  }
  EXPECT_EQ(names, (std::vector<std::string>{"r&amp;1", "q&quot;&apos;!#$%(){}|~@?;,./", "x&amp;y",
                                             "a&apos;b", "c&quot;d"}));
  for (const std::string& line : lines) {
    EXPECT_EQ(line.find("&&"), std::string::npos) << line;
  }
}

TEST(SolverShell, WritesOnlyThePathItIsGiven) {
  static const struct {
    const char* name;
    const char* target;
    // The shell's command line, run with the folder as working folder.
    const char* command;
    const char* log_line;  // a line the log must hold
    std::set<std::string> files_after;
  } cases[] = {
      {"through a folder and back",
       "sub/../x",
       nullptr,
       "Solution written to 'sub/../x'.",
       {"names.lp", "script", "link", "x", "sub/keep"}},
      // The link itself is replaced; the file it led to keeps its content.
      {"over a link to a file outside",
       "link",
       nullptr,
       "Solution written to 'link'.",
       {"names.lp", "script", "link", "sub/keep"}},
      // A file size limit makes the writing itself fail half-way; SIGXFSZ is
      // ignored so that write() reports it, and the log goes through a pipe,
      // which the limit does not touch.
      {"when writing fails half-way",
       "x",
       "(trap '' XFSZ; ulimit -f 1; exec {mipshell} < script) | cat",
       "Error: cannot write 'x': File too large",
       {"names.lp", "script", "link", "sub/keep"}},
  };
  for (const auto& c : cases) {
    mrd_test::ScratchDir scratch("mrd-write");
    const fs::path work = scratch.path() / "work";
    fs::create_directories(work / "sub");
    mrd_test::write_file((work / "sub" / "keep").string(), "");
    mrd_test::write_file(work.string() + "/names.lp", kNamesModel);
    const std::string outside = scratch.file("outside");
    mrd_test::write_file(outside, "outside\n");
    fs::create_symlink("../outside", work / "link");

    mrd_test::write_file((work / "script").string(),
                         "read names.lp\nopt\nwrite " + std::string(c.target) + " sol\ny\nquit\n");
    std::string command = solver_shell_on_script();
    if (c.command != nullptr) {
      std::string line = c.command;
      line.replace(line.find("{mipshell}"), 10, mrd::shell_quote(MIPSHELL_EXE));
      command = grouped(line);
    }
    const auto result = mrd_test::run_in(work.string(), command);

    EXPECT_NE(result.out.find(std::string(c.log_line) + "\n"), std::string::npos) << c.name << "\n"
                                                                                  << result.out;
    std::set<std::string> files_after{"outside"};
    for (const std::string& file : c.files_after) files_after.insert("work/" + file);
    EXPECT_EQ(files_below(scratch.path()), files_after) << c.name;
    EXPECT_EQ(mrd_test::read_file(outside), "outside\n") << c.name;
  }
}

// A model whose row "big" has the given coefficient of x1.
std::string model_with_coefficient(const std::string& coefficient) {
  return "Minimize\n obj: x1 + x2\nSubject To\n c1: x1 + x2 >= 1\n big: " + coefficient +
         " x1 + x2 <= 10\nEnd\n";
}

TEST(SolverShell, RefusesCoefficientsTheSolverCannotScale) {
  static const struct {
    std::string model;
    const char* log_line;  // a line the log must hold
    int exit_status;
  } cases[] = {
      // This model made GLPK's scaling end the process ("invalid scale
      // factor") before the reader refused such coefficients.
      {"Minimize\n obj: x1 - 1e-300 x2\nSubject To\n c1: x1 >= 1e300\n"
       " c2: -1e+307 x1 + x2 <= 12345678901234567890\nEnd",
       "Error: cannot read 'm.lp': coefficient -1e+307 of 'x1' in row 'c2' lies outside the "
       "range the solver handles (1e-100 to 1e+100 in magnitude)",
       1},
      {model_with_coefficient("1e-300"),
       "Error: cannot read 'm.lp': coefficient 1e-300 of 'x1' in row 'big' lies outside the "
       "range the solver handles (1e-100 to 1e+100 in magnitude)",
       1},
      // The bounds of the range are read and solved. (How accurate GLPK's
      // answer is on a matrix this badly scaled is another matter.)
      {model_with_coefficient("-1e+100"), "Read 'm.lp': 2 rows, 2 columns (0 integer).", 0},
      {model_with_coefficient("1e-100"), "Read 'm.lp': 2 rows, 2 columns (0 integer).", 0},
  };
  for (const auto& c : cases) {
    mrd_test::ScratchDir work("mrd-scale");
    mrd_test::write_file(work.file("m.lp"), c.model);
    const auto result = run_solver_shell(work.path(), "read m.lp\nopt\nquit\n");
    EXPECT_EQ(result.exit_status, c.exit_status) << c.model << "\n" << result.out;
    EXPECT_NE(result.out.find(std::string(c.log_line) + "\n"), std::string::npos) << c.model << "\n"
                                                                                  << result.out;
  }
}

}  // namespace
