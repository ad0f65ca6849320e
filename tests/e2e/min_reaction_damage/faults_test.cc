// Faults of a whole run of the tool, as one table. Each row says what it
// sets up (the solver beside the tool and how it ends, what stands in the
// working folder, where standard output goes, how the tool is started) and
// what it expects: what the tool prints on standard output and standard
// error, how it ends, whether the solver ran, and what the solution file
// holds afterwards. Every row runs a copy of the tool in a scratch folder,
// in a working folder that holds a solution left by an earlier run, which
// must never be reported as the run's own. After every row the working
// folder holds none but the run's own files (no temporary file) and none of
// them holds the report. Of what was planted in the place of one of them, a
// hard link has been replaced by a plain file, a symbolic link has been
// followed and the file it leads to replaced (the link stays), and
// everything else (a FIFO, a device node, a link to a device or into a
// missing folder, a link in the place of the log or the solution) stayed as
// it was and stopped the run; what a link led to is untouched unless the
// link was followed.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <csignal>
#include <cstring>
#include <filesystem>
#include <ostream>
#include <random>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "min_reaction_damage/main/command_script.h"
#include "min_reaction_damage/model/lp_writer.h"
#include "src/main/run_files.h"
#include "src/solver/outside_solver.h"
#include "tests/support/optimal_report.h"
#include "tests/support/run_command.h"
#include "tests/support/scratch_dir.h"
#include "tests/support/tool_copy.h"

namespace {

namespace fs = std::filesystem;
using mrd::kLogFile;
using mrd::kModelFile;
using mrd::kScriptFile;
using mrd::kSolutionFile;
using mrd_test::Output;

// Lines that the command shell itself writes to standard error (such as its
// "not found" or "Segmentation fault"), which are not the tool's.
const std::string kShellLines = "(?:(?!min_reaction_damage:)[^\n]*\n)*";

// What the stand-in ending with SIGSEGV or SIGINT makes the tool say. Which
// of the two depends on whether the command shell runs the solver as a
// child or in its own place.
std::string signal_line(int signal, const std::string& name) {
  const std::string number = std::to_string(signal);
  return "min_reaction_damage: the solver (?:was ended by signal " + number + " \\(" + name +
         "\\)|failed with exit status " + std::to_string(128 + signal) + " \\(as after signal " +
         number + ", " + name + "\\)); its log is in cplexlog\n";
}
const std::string kCrashLine = signal_line(SIGSEGV, "Segmentation fault");
const std::string kInterruptLine = signal_line(SIGINT, "Interrupt");

const std::string kExit1Line =
    "min_reaction_damage: the solver failed with exit status 1; its log is in cplexlog\n";

std::string report_failure_line(const std::string& reason) {
  return "min_reaction_damage: cannot write the report to standard output: " + reason + "\n";
}

// The solution of an earlier run: rows that must never be reported.
const std::string kStaleSolution =
    "  <variable name=\"TRstale\" index=\"0\" value=\"9\"/>\n"
    "  <variable name=\"TCstale\" index=\"1\" value=\"9\"/>\n";

// A solution cut off in the middle of its third variable line.
const std::string kTruncatedSolution =
    " <variables>\n"
    "  <variable name=\"TR1\" index=\"0\" value=\"0\"/>\n"
    "  <variable name=\"TC1\" index=\"1\" value=\"1\"/>\n"
    "  <variable name=\"TR2\" index=\"2\" val";

// What a file outside the working folder holds; planted links lead to it.
const std::string kOutsideText = "outside\n";

// Random bytes, NUL bytes included, around one line that gives a compound
// row; the file has no final line terminator.
std::string garbage_solution() {
  std::mt19937 bits(20240611u);
  const auto random_bytes = [&bits](std::size_t count) {
    std::string bytes;
    for (std::size_t i = 0; i < count; ++i) bytes += static_cast<char>(bits() & 0xffu);
    return bytes;
  };
  return random_bytes(2048) + "\n" + std::string("\0\0", 2) +
         "<variable name=\"TC5\" index=\"0\" value=\"1\"/>" + std::string("\0\xfe\n", 3) +
         random_bytes(2048);
}

// The program beside the tool: none, the stand-in, the stand-in without
// permission to execute it, or the real solver shell.
enum class Solver { none, stand_in, not_executable, real };
enum class Payload { none, empty, truncated, garbage };

std::string payload_text(Payload payload) {
  switch (payload) {
    case Payload::truncated:
      return kTruncatedSolution;
    case Payload::garbage:
      return garbage_solution();
    default:
      return "";
  }
}

// What stands under one of the run's names in the working folder before the
// run: a symbolic or hard link to the file outside, a FIFO, a device node
// (of /dev/null's numbers), a link to /dev/full, or a link into a folder
// that does not exist.
enum class Planted {
  nothing,
  symlink,
  hard_link,
  fifo,
  device_node,
  link_to_full_device,
  dangling_link
};

// What stands under that name after the run: a plain file of one name, the
// planted link still leading to the outside file that now holds the run's
// file, or what was planted, as it was.
enum class PlantedAfter { replaced, followed, kept };

// What the run writes under `name`, as the library's writers give it.
std::string run_file_text(const std::string& name) {
  std::ostringstream text;
  if (name == kModelFile) {
    mrd::write_lp_model(text, name, mrd::kReactionCount, mrd::kCompoundCount);
  } else {
    mrd::write_command_script(text, name, kModelFile, kSolutionFile);
  }
  return text.str();
}

// The folders of one row: the tool's (with the solver beside it) and the
// working folder in which it runs, and a file outside both.
struct Layout {
  mrd_test::ScratchDir scratch{"mrd-fault"};
  mrd_test::ToolCopy copy;  // in scratch/bin, made when the row is laid out
  fs::path work = scratch.path() / "work";
  fs::path outside = scratch.path() / "outside";

  std::string in_work(const std::string& name) const { return (work / name).string(); }
};

// What a row's fault maker hands back: a reason to skip the row, or the
// shell command that runs the tool when it is not run plainly.
struct Prepared {
  std::string skip_reason;
  std::string command;
};

Prepared make_nothing(const Layout&) { return {}; }

Prepared model_is_a_folder(const Layout& at) {
  fs::create_directory(at.in_work(kModelFile));
  return {};
}

Prepared script_is_a_folder(const Layout& at) {
  fs::create_directory(at.in_work(kScriptFile));
  return {};
}

Prepared log_is_a_folder(const Layout& at) {
  fs::create_directories(at.in_work(kLogFile) + "/kept");
  return {};
}

// unlink() refuses a folder, empty or not, whoever runs it.
Prepared old_solution_is_a_folder(const Layout& at) {
  fs::create_directories(at.in_work(kSolutionFile) + "/kept");
  return {};
}

// A file size limit of 512 bytes, below the model's 610, makes writing the
// model fail; SIGXFSZ is ignored so that write() reports it.
Prepared file_size_limit_below_the_model(const Layout& at) {
  return {"", "trap '' XFSZ; ulimit -f 1; exec " + mrd::shell_quote(at.copy.tool)};
}

// The tool run by a calling script that goes on after it.
Prepared run_by_a_calling_script(const Layout& at) {
  return {"", "exec bash -c '\"$0\"; echo after' " + mrd::shell_quote(at.copy.tool)};
}

// Runs `script` as `sh -c` in a private mount namespace, with $0 and $1 set.
std::string in_own_mounts(const std::string& script, const std::string& zero,
                          const std::string& one) {
  return "unshare -m sh -c " + mrd::shell_quote(script) + " " + mrd::shell_quote(zero) + " " +
         mrd::shell_quote(one);
}

const char* const kReadOnlyMount = "mount --bind \"$1\" \"$1\" && mount -o remount,bind,ro \"$1\"";

// Permission bits do not stop root, so as root the working folder becomes a
// read-only bind mount of itself, in a mount namespace of the run's own that
// ends with it. Anyone else gets a folder without write permission.
Prepared working_folder_is_read_only(const Layout& at) {
  if (::geteuid() != 0) {
    fs::permissions(at.work, fs::perms::owner_read | fs::perms::owner_exec);
    return {};
  }
  const std::string probe = std::string(kReadOnlyMount) + " && ! (: >\"$1/probe\") 2>/dev/null";
  const auto probed =
      mrd_test::run_in(at.scratch.path(), in_own_mounts(probe, "probe", at.work.string()));
  if (probed.exit_status != 0) {
    return {"read-only bind mounts are not available here (" + probed.err +
                "), and as root permission bits cannot make a folder read-only",
            ""};
  }
  const std::string run = std::string(kReadOnlyMount) + " && cd \"$1\" && exec \"$0\"";
  return {"", in_own_mounts(run, at.copy.tool, at.work.string())};
}

// `script` run by sh with the tool as $0, subject to permission bits: as
// root, without the capabilities that override them.
Prepared bound_by_permissions(const Layout& at, const std::string& script) {
  std::string command = "sh -c " + mrd::shell_quote(script) + " " + mrd::shell_quote(at.copy.tool);
  if (::geteuid() != 0) return {"", command};
  const char* const kNoOverride =
      "setpriv --inh-caps=-dac_override,-dac_read_search "
      "--bounding-set=-dac_override,-dac_read_search -- ";
  const auto probed = mrd_test::run_in(at.scratch.path(), std::string(kNoOverride) + "true");
  if (probed.exit_status != 0) {
    return {
        "as root, permission bits bind only without the capabilities that override them, "
        "and setpriv cannot drop those here (" +
            probed.err + ")",
        ""};
  }
  return {"", kNoOverride + command};
}

// The tool makes its files without any permission, so that the command
// shell cannot open the script for the solver's input. The log of an
// earlier run is there, and must not be taken for this run's.
Prepared shell_cannot_read_the_script(const Layout& at) {
  mrd_test::write_file(at.in_work(kLogFile), "log of an earlier run\n");
  return bound_by_permissions(at, "umask 777 && exec \"$0\"");
}

// A folder that can be entered and written but not read cannot be opened,
// so it cannot be locked.
Prepared working_folder_cannot_be_opened(const Layout& at) {
  fs::permissions(at.work, fs::perms::owner_write | fs::perms::owner_exec);
  return bound_by_permissions(at, "exec \"$0\"");
}

// What a row sets up; each setter names what it changes from the plain run
// (the stand-in exits 0 without writing a solution, output is captured).
struct RunSetup {
  Solver solver = Solver::stand_in;
  std::string end_with = "0";       // how the stand-in ends: an exit status, "segv" or "interrupt"
  Payload payload = Payload::none;  // the solution file that the stand-in writes
  Planted planted = Planted::nothing;
  std::string planted_name;  // the run's file in whose place `planted` stands
  Prepared (*make)(const Layout&) = make_nothing;
  Output output = Output::captured;
  bool sigpipe_ignored = false;
  bool stale_solution = true;  // whether the old solution is laid out as a file

  RunSetup& with(Solver value) {
    solver = value;
    return *this;
  }
  RunSetup& ending_with(const char* value) {
    end_with = value;
    return *this;
  }
  RunSetup& writing(Payload value) {
    payload = value;
    return *this;
  }
  RunSetup& plant(Planted value, const char* name) {
    planted = value;
    planted_name = name;
    return *this;
  }
  RunSetup& made_by(Prepared (*value)(const Layout&)) {
    make = value;
    return *this;
  }
  RunSetup& output_to(Output value) {
    output = value;
    return *this;
  }
  RunSetup& ignoring_sigpipe() {
    sigpipe_ignored = true;
    return *this;
  }
  RunSetup& without_stale_solution() {
    stale_solution = false;
    return *this;
  }
};

// What the working folder's solution file must hold after the run: nothing,
// what the stand-in wrote, the old one, the old folder, a new one from the
// real solver, or what was planted there (checked as planted).
enum class SolutionAfter { absent, payload, stale, untouched, solved, planted };

// What a row expects; each setter names what differs from a run that ends
// with exit status 0, no line on standard error and the solver's solution.
struct Expect {
  std::vector<std::string> report;  // the lines before the timing line
  bool timing_line = true;
  std::string err;  // a regular expression for the whole of standard error
  int exit_status = 0;
  int signal = 0;  // the signal that ends the run, or 0
  bool solver_runs = true;
  SolutionAfter solution_after = SolutionAfter::payload;
  PlantedAfter planted_after = PlantedAfter::replaced;

  Expect& reporting(const std::vector<std::string>& value) {
    report = value;
    return *this;
  }
  Expect& without_timing_line() {
    timing_line = false;
    return *this;
  }
  Expect& saying(const std::string& value) {
    err = value;
    return *this;
  }
  Expect& exiting_with(int value) {
    exit_status = value;
    return *this;
  }
  Expect& ended_by(int value) {
    signal = value;
    exit_status = -1;
    return *this;
  }
  Expect& solver_not_run() {
    solver_runs = false;
    return *this;
  }
  Expect& leaving(SolutionAfter value) {
    solution_after = value;
    return *this;
  }
  Expect& writing_through_the_link() {
    planted_after = PlantedAfter::followed;
    return *this;
  }
  Expect& keeping_what_was_planted() {
    planted_after = PlantedAfter::kept;
    return *this;
  }
};

// The run stops with `err` before it starts the solver.
Expect stopped_before_the_solver(const std::string& err) {
  return Expect().without_timing_line().saying(err).exiting_with(1).solver_not_run().leaving(
      SolutionAfter::stale);
}

// The real solver shell solved the model and the whole report was printed.
Expect solved() {
  return Expect().reporting(mrd_test::kOptimalReport).leaving(SolutionAfter::solved);
}

// The run stops before the solver with `err`, leaving what was planted.
Expect refused(const std::string& err) {
  return stopped_before_the_solver(err).keeping_what_was_planted();
}

// The refusal of the planted `kind` under the model's or the script's name.
std::string not_replaced(const std::string& name, const std::string& kind) {
  return "min_reaction_damage: " + name + ": cannot replace: it " + kind +
         "; only a regular file is replaced\n";
}

// The refusal of the planted `kind` under the log's or the solution's name.
std::string not_removed(const std::string& name, const std::string& what, const std::string& kind) {
  return "min_reaction_damage: " + name + ": cannot remove the " + what +
         " of an earlier run: it is " + kind + "; only a regular file is removed\n";
}

// The report could not be written for `reason`; everything else went well.
Expect report_lost(const std::string& reason) {
  return Expect().without_timing_line().saying(report_failure_line(reason)).exiting_with(1);
}

struct Fault {
  const char* name;
  RunSetup setup;
  Expect expect;
};

void PrintTo(const Fault& fault, std::ostream* out) { *out << fault.name; }

const std::vector<std::string> kNoSolution{"cannot open cplexres"};
const std::vector<std::string> kTruncatedRows{"getsol 0row: R10", "getsol 0row: C11"};
const std::vector<std::string> kGarbageRows{"getsol 0row: C51"};

const Fault kFaults[] = {
    // Files that cannot be written or put in place stop the run.
    {"ModelFileIsAFolder", RunSetup().made_by(model_is_a_folder),
     stopped_before_the_solver(not_replaced("min_reaction_damage\\.lp", "is a folder"))},
    {"ModelCannotBeWrittenWhole", RunSetup().made_by(file_size_limit_below_the_model),
     stopped_before_the_solver(
         "min_reaction_damage: min_reaction_damage\\.lp: cannot write: File too large\n")},
    {"WorkingFolderIsReadOnly", RunSetup().made_by(working_folder_is_read_only),
     stopped_before_the_solver("min_reaction_damage: min_reaction_damage\\.lp: cannot open for "
                               "writing: (?:Read-only file system|Permission denied)\n")},
    {"ScriptFileIsAFolder", RunSetup().made_by(script_is_a_folder),
     stopped_before_the_solver(not_replaced("cplexcomp", "is a folder"))},
    {"LogIsAFolder", RunSetup().made_by(log_is_a_folder),
     stopped_before_the_solver(not_removed("cplexlog", "log", "a folder"))},
    {"OldSolutionCannotBeRemoved",
     RunSetup().made_by(old_solution_is_a_folder).without_stale_solution(),
     stopped_before_the_solver(not_removed("min_reaction_damage_sol", "solution", "a folder"))
         .leaving(SolutionAfter::untouched)},

    // Under the model's and the script's names a hard link is replaced, a
    // symbolic link is followed and the regular file it leads to replaced;
    // anything else stops the run and stays as it was.
    {"ModelFileIsASymbolicLink", RunSetup().with(Solver::real).plant(Planted::symlink, kModelFile),
     solved().writing_through_the_link()},
    {"ModelFileIsAHardLink", RunSetup().with(Solver::real).plant(Planted::hard_link, kModelFile),
     solved()},
    {"ModelFileIsAFifo", RunSetup().plant(Planted::fifo, kModelFile),
     refused(not_replaced("min_reaction_damage\\.lp", "is a FIFO"))},
    {"ModelFileIsADeviceNode", RunSetup().plant(Planted::device_node, kModelFile),
     refused(not_replaced("min_reaction_damage\\.lp", "is a character device"))},
    {"ModelFileLeadsToAFullDevice", RunSetup().plant(Planted::link_to_full_device, kModelFile),
     refused(not_replaced("min_reaction_damage\\.lp", "leads to /dev/full, a character device"))},
    {"ModelFileIsALinkIntoAMissingFolder", RunSetup().plant(Planted::dangling_link, kModelFile),
     refused("min_reaction_damage: min_reaction_damage\\.lp: cannot open for writing: No such "
             "file or directory\n")},
    {"ScriptFileIsASymbolicLink",
     RunSetup().with(Solver::real).plant(Planted::symlink, kScriptFile),
     solved().writing_through_the_link()},
    {"ScriptFileIsAHardLink", RunSetup().with(Solver::real).plant(Planted::hard_link, kScriptFile),
     solved()},
    {"ScriptFileIsAFifo", RunSetup().plant(Planted::fifo, kScriptFile),
     refused(not_replaced("cplexcomp", "is a FIFO"))},
    {"ScriptFileLeadsToAFullDevice", RunSetup().plant(Planted::link_to_full_device, kScriptFile),
     refused(not_replaced("cplexcomp", "leads to /dev/full, a character device"))},

    // Under the log's and the solution's names only a regular file is
    // removed (a hard link's other name keeps its content).
    {"LogIsAHardLink", RunSetup().with(Solver::real).plant(Planted::hard_link, kLogFile), solved()},
    {"LogIsASymbolicLink", RunSetup().plant(Planted::symlink, kLogFile),
     refused(not_removed("cplexlog", "log", "a symbolic link"))},
    {"LogIsAFifo", RunSetup().plant(Planted::fifo, kLogFile),
     refused(not_removed("cplexlog", "log", "a FIFO"))},
    {"LogIsADeviceNode", RunSetup().plant(Planted::device_node, kLogFile),
     refused(not_removed("cplexlog", "log", "a character device"))},
    {"OldSolutionIsASymbolicLink",
     RunSetup().plant(Planted::symlink, kSolutionFile).without_stale_solution(),
     refused(not_removed("min_reaction_damage_sol", "solution", "a symbolic link"))
         .leaving(SolutionAfter::planted)},
    {"OldSolutionIsAFifo", RunSetup().plant(Planted::fifo, kSolutionFile).without_stale_solution(),
     refused(not_removed("min_reaction_damage_sol", "solution", "a FIFO"))
         .leaving(SolutionAfter::planted)},

    // A folder that cannot be locked is worked in all the same.
    {"WorkingFolderCannotBeLocked",
     RunSetup().writing(Payload::truncated).made_by(working_folder_cannot_be_opened),
     Expect()
         .reporting(kTruncatedRows)
         .saying("min_reaction_damage: cannot lock this folder "
                 "\\(Permission denied\\); going on without the "
                 "lock\n")},

    // The solver cannot be started, fails or gives no usable solution.
    {"NoSolverBesideTheTool", RunSetup().with(Solver::none),
     Expect()
         .reporting(kNoSolution)
         .saying(kShellLines +
                 "min_reaction_damage: the solver could not be started \\(exit status 127\\)\n")
         .exiting_with(1)
         .leaving(SolutionAfter::absent)},
    {"SolverIsNotExecutable", RunSetup().with(Solver::not_executable),
     Expect()
         .reporting(kNoSolution)
         .saying(kShellLines +
                 "min_reaction_damage: the solver could not be started \\(exit status 126\\)\n")
         .exiting_with(1)
         .solver_not_run()
         .leaving(SolutionAfter::absent)},
    {"ShellCannotOpenTheScript", RunSetup().made_by(shell_cannot_read_the_script),
     Expect()
         .reporting(kNoSolution)
         .saying(kShellLines +
                 "min_reaction_damage: the command shell could not set up the solver's command "
                 "\\(exit status \\d+\\); the solver may not have run\n")
         .exiting_with(1)
         .solver_not_run()
         .leaving(SolutionAfter::absent)},
    {"SolverCrashes", RunSetup().ending_with("segv"),
     Expect()
         .reporting(kNoSolution)
         .saying(kShellLines + kCrashLine)
         .exiting_with(1)
         .leaving(SolutionAfter::absent)},
    {"SolverCrashesAfterATruncatedSolution",
     RunSetup().ending_with("segv").writing(Payload::truncated),
     Expect().reporting(kTruncatedRows).saying(kShellLines + kCrashLine).exiting_with(1)},
    {"SolverExits1", RunSetup().ending_with("1"),
     Expect()
         .reporting(kNoSolution)
         .saying(kExit1Line)
         .exiting_with(1)
         .leaving(SolutionAfter::absent)},
    {"SolverExits0WithoutASolution", RunSetup(),
     Expect()
         .reporting(kNoSolution)
         .saying("min_reaction_damage: the solver ended, but there is no solution file "
                 "min_reaction_damage_sol\n")
         .exiting_with(1)
         .leaving(SolutionAfter::absent)},
    {"SolverWritesAnEmptySolutionAndExits0", RunSetup().writing(Payload::empty), Expect()},
    {"SolverWritesAnEmptySolutionAndExits1", RunSetup().ending_with("1").writing(Payload::empty),
     Expect().saying(kExit1Line).exiting_with(1)},
    {"SolverWritesATruncatedSolutionAndExits0", RunSetup().writing(Payload::truncated),
     Expect().reporting(kTruncatedRows)},
    {"SolverWritesATruncatedSolutionAndExits1",
     RunSetup().ending_with("1").writing(Payload::truncated),
     Expect().reporting(kTruncatedRows).saying(kExit1Line).exiting_with(1)},
    {"SolverWritesGarbageAndExits0", RunSetup().writing(Payload::garbage),
     Expect().reporting(kGarbageRows)},
    {"SolverWritesGarbageAndExits1", RunSetup().ending_with("1").writing(Payload::garbage),
     Expect().reporting(kGarbageRows).saying(kExit1Line).exiting_with(1)},

    // Ctrl-C while the solver runs: the tool reports what it has, then ends
    // by SIGINT, so that a calling script stops too instead of going on.
    {"SolverInterruptedEndsTheToolBySigint",
     RunSetup().ending_with("interrupt").writing(Payload::truncated),
     Expect().reporting(kTruncatedRows).saying(kShellLines + kInterruptLine).ended_by(SIGINT)},
    {"SolverInterruptedStopsTheCallingScript",
     RunSetup()
         .ending_with("interrupt")
         .writing(Payload::truncated)
         .made_by(run_by_a_calling_script),
     Expect().reporting(kTruncatedRows).saying(kShellLines + kInterruptLine).ended_by(SIGINT)},

    // A report that does not reach standard output is a failed run.
    {"ReportToAFullDevice", RunSetup().writing(Payload::truncated).output_to(Output::full_device),
     report_lost("No space left on device")},
    {"ReportToAClosedDescriptor", RunSetup().writing(Payload::truncated).output_to(Output::closed),
     report_lost("Bad file descriptor")},
    {"ReportToABrokenPipeWithSigpipeIgnored",
     RunSetup().writing(Payload::truncated).output_to(Output::broken_pipe).ignoring_sigpipe(),
     report_lost("Broken pipe")},
    {"ReportToABrokenPipeEndsTheToolBySigpipe",
     RunSetup().writing(Payload::truncated).output_to(Output::broken_pipe),
     Expect().without_timing_line().ended_by(SIGPIPE)},
};

class Faults : public ::testing::TestWithParam<Fault> {
 protected:
  // Lays out the folders: a copy of the tool, the solver with the stand-in's
  // orders beside it, the old solution and what is planted in the working
  // folder, and the file outside.
  void lay_out(const RunSetup& setup) {
    const fs::path bin = at_.scratch.path() / "bin";
    switch (setup.solver) {
      case Solver::none:
        at_.copy = mrd_test::copy_tool(TOOL_EXE, bin);
        break;
      case Solver::real:
        at_.copy = mrd_test::copy_tool(TOOL_EXE, bin, MIPSHELL_EXE, mrd_test::Placed::linked);
        break;
      case Solver::stand_in:
      case Solver::not_executable:
        at_.copy = mrd_test::copy_tool(TOOL_EXE, bin, STAND_IN_SOLVER);
        if (setup.solver == Solver::not_executable) {
          fs::permissions(at_.copy.beside(mrd_test::kSolverName),
                          fs::perms::owner_read | fs::perms::owner_write);
        }
        mrd_test::write_file(at_.copy.beside("end_with"), setup.end_with);
        if (setup.payload != Payload::none) {
          mrd_test::write_file(at_.copy.beside("solution"), payload_text(setup.payload));
        }
        break;
    }
    fs::create_directory(at_.work);
    mrd_test::write_file(at_.outside.string(), kOutsideText);
    if (setup.stale_solution) mrd_test::write_file(at_.in_work(kSolutionFile), kStaleSolution);
    const std::string planted = at_.in_work(setup.planted_name);
    switch (setup.planted) {
      case Planted::nothing:
        break;
      case Planted::symlink:
        fs::create_symlink("../outside", planted);
        break;
      case Planted::hard_link:
        fs::create_hard_link(at_.outside, planted);
        break;
      case Planted::fifo:
        ASSERT_EQ(::mkfifo(planted.c_str(), 0644), 0) << planted;
        break;
      case Planted::device_node:
        if (::mknod(planted.c_str(), S_IFCHR | 0666, makedev(1, 3)) != 0) {
          skip_reason_ =
              "a device node cannot be made here (mknod: " + std::string(std::strerror(errno)) +
              "); it needs root outside a user namespace";
        }
        break;
      case Planted::link_to_full_device:
        fs::create_symlink("/dev/full", planted);
        break;
      case Planted::dangling_link:
        fs::create_symlink("missing/" + setup.planted_name, planted);
        break;
    }
  }

  Layout at_;
  std::string skip_reason_;
};

TEST_P(Faults, RunEndsAsTheTableSays) {
  const RunSetup& setup = GetParam().setup;
  const Expect& expect = GetParam().expect;
  lay_out(setup);
  if (HasFatalFailure()) return;
  if (!skip_reason_.empty()) GTEST_SKIP() << skip_reason_;
  struct stat planted_before = {};
  ::lstat(at_.in_work(setup.planted_name).c_str(), &planted_before);
  const Prepared prepared = setup.make(at_);
  if (!prepared.skip_reason.empty()) GTEST_SKIP() << prepared.skip_reason;

  mrd_test::ProgramOptions options;
  options.output = setup.output;
  options.sigpipe_ignored = setup.sigpipe_ignored;
  const std::vector<std::string> argv =
      prepared.command.empty() ? std::vector<std::string>{at_.copy.tool}
                               : std::vector<std::string>{"/bin/sh", "-c", prepared.command};
  const auto result = mrd_test::run_program(at_.work.string(), argv, options);

  ASSERT_FALSE(result.timed_out) << result.err;
  EXPECT_EQ(result.signal, expect.signal) << result.err;
  EXPECT_EQ(result.exit_status, expect.exit_status) << result.err;
  EXPECT_TRUE(std::regex_match(result.err, std::regex(expect.err))) << result.err;
  std::vector<std::string> lines = mrd_test::split_lines(result.out);
  if (expect.timing_line) {
    ASSERT_FALSE(lines.empty()) << result.out;
    EXPECT_TRUE(std::regex_match(lines.back(), mrd_test::kTimingLine)) << lines.back();
    lines.pop_back();
  }
  EXPECT_EQ(lines, expect.report) << result.out;
  EXPECT_EQ(result.out.find("stale"), std::string::npos) << result.out;

  if (setup.solver == Solver::stand_in || setup.solver == Solver::not_executable) {
    EXPECT_EQ(fs::exists(at_.copy.beside("solver_ran")), expect.solver_runs);
  }
  const std::string solution = at_.in_work(kSolutionFile);
  switch (expect.solution_after) {
    case SolutionAfter::absent:
      EXPECT_FALSE(fs::exists(solution));
      break;
    case SolutionAfter::payload:
      EXPECT_EQ(mrd_test::read_file(solution), payload_text(setup.payload));
      break;
    case SolutionAfter::stale:
      EXPECT_EQ(mrd_test::read_file(solution), kStaleSolution);
      break;
    case SolutionAfter::untouched:
      EXPECT_TRUE(fs::exists(solution + "/kept"));
      break;
    case SolutionAfter::solved:
      EXPECT_NE(mrd_test::read_file(solution).find("<variable name=\"TR3\""), std::string::npos);
      break;
    case SolutionAfter::planted:
      break;
  }

  // What was planted is replaced, followed or kept, and what it led to is
  // untouched unless the link to it was followed.
  bool outside_written = false;
  if (setup.planted != Planted::nothing) {
    struct stat entry;
    ASSERT_EQ(::lstat(at_.in_work(setup.planted_name).c_str(), &entry), 0);
    switch (expect.planted_after) {
      case PlantedAfter::replaced:
        EXPECT_TRUE(S_ISREG(entry.st_mode)) << setup.planted_name;
        EXPECT_EQ(entry.st_nlink, 1u) << setup.planted_name;
        break;
      case PlantedAfter::followed:
        EXPECT_TRUE(S_ISLNK(entry.st_mode)) << setup.planted_name;
        EXPECT_EQ(entry.st_ino, planted_before.st_ino) << setup.planted_name;
        EXPECT_EQ(mrd_test::read_file(at_.outside.string()), run_file_text(setup.planted_name));
        outside_written = true;
        break;
      case PlantedAfter::kept:
        EXPECT_EQ(entry.st_mode, planted_before.st_mode) << setup.planted_name;
        EXPECT_EQ(entry.st_ino, planted_before.st_ino) << setup.planted_name;
        EXPECT_EQ(entry.st_rdev, planted_before.st_rdev) << setup.planted_name;
        break;
    }
  }
  if (!outside_written) {
    EXPECT_EQ(mrd_test::read_file(at_.outside.string()), kOutsideText);
  }
  EXPECT_EQ(fs::hard_link_count(at_.outside), 1u);

  // Only the run's own files are left, and none of them took the report.
  fs::permissions(at_.work, fs::perms::owner_all, fs::perm_options::add);
  const std::set<std::string> run_files{kModelFile, kScriptFile, kLogFile, kSolutionFile};
  for (const auto& entry : fs::directory_iterator(at_.work)) {
    const std::string name = entry.path().filename().string();
    EXPECT_EQ(run_files.count(name), 1u) << name;
    if (!entry.is_regular_file() || ::access(entry.path().c_str(), R_OK) != 0) continue;
    const std::string text = mrd_test::read_file(entry.path().string());
    EXPECT_EQ(text.find("getsol "), std::string::npos) << name;
    EXPECT_EQ(text.find("It took me"), std::string::npos) << name;
  }
}

INSTANTIATE_TEST_SUITE_P(Run, Faults, ::testing::ValuesIn(kFaults),
                         [](const ::testing::TestParamInfo<Fault>& info) {
                           return std::string(info.param.name);
                         });

}  // namespace
