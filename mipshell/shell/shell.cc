#include "mipshell/shell/shell.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <istream>
#include <optional>
#include <ostream>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "mipshell/engine/conflict.h"
#include "mipshell/engine/engine_table.h"
#include "mipshell/engine/mip_start.h"
#include "mipshell/engine/solve.h"
#include "mipshell/io/ascii_case.h"
#include "mipshell/io/file_error.h"
#include "mipshell/io/model_file.h"
#include "mipshell/io/number_format.h"
#include "mipshell/io/solution_xml.h"
#include "mipshell/io/start_file.h"
#include "mipshell/io/whole_write.h"
#include "mipshell/model/model.h"
#include "mipshell/model/relaxation.h"
#include "mipshell/model/solution.h"
#include "mipshell/model/solution_check.h"
#include "mipshell/shell/command_line.h"
#include "mipshell/shell/display.h"
#include "mipshell/shell/interrupt.h"
#include "mipshell/shell/manual_entry.h"
#include "mipshell/shell/nearest_name.h"
#include "mipshell/shell/outcome_text.h"
#include "mipshell/shell/settings.h"

namespace mipshell {

namespace {

constexpr const char* kPrompt = "mipshell> ";

struct ShellState {
  std::istream& in;
  std::ostream& log;
  ShellOptions options;
  std::optional<Model> current;
  std::optional<Solution> solution;  // set only by an opt that found one
  ShellSettings settings;
  std::optional<Conflict> conflict;  // set only by a conflict that found one
  std::size_t startup_taken = 0;     // the startup lines run or read as answers
  // A line read as the answer to a write's question that is none, to be run
  // as the command it is.
  std::optional<std::string> not_an_answer;
  // The MIP start that opt starts from: set by `read FILE sol`, dropped by
  // the read of a model (or of another start).
  std::optional<MipStart> start;
};

std::string counted(int count, const char* noun) {
  return std::to_string(count) + ' ' + noun + (count == 1 ? "" : "s");
}

// The file name of a read or write, and its type word if given; a usage
// error for too few or too many words.
void check_file_arguments(const Command& c, const char* usage) {
  if (c.args.empty() || c.args.size() > 2) {
    throw std::invalid_argument(std::string("usage: ") + usage);
  }
  // The system would see the name only up to its first NUL, another file.
  if (c.args[0].find('\0') != std::string::npos) {
    throw std::invalid_argument("a file name cannot hold a NUL character");
  }
}

void read_model_file(ShellState& s, const Command& c) {
  check_file_arguments(c, "read FILE [lp|mps|sol]");
  // The type word, else the name's extension; a file of any other name is
  // read as LP text, as always.
  ModelFormat format = format_from_name(c.args[0]).value_or(ModelFormat::lp);
  if (c.args.size() == 2) {
    const std::optional<ModelFormat> named = format_from_word(c.args[1]);
    if (!named) {
      throw std::invalid_argument("unknown file type '" + c.args[1] +
                                  "' for read; 'lp', 'mps' and 'sol' are known");
    }
    format = *named;
  }
  std::vector<std::string> warnings;
  Model loaded = read_model(c.args[0], format, &warnings);
  for (const std::string& warning : warnings) {
    s.log << "Warning: '" << loaded.file_name << "': " << warning << '\n';
  }
  s.log << "Read '" << loaded.file_name << "': " << counted(loaded.row_count(), "row") << ", "
        << counted(loaded.column_count(), "column") << " (" << integer_column_count(loaded)
        << " integer).\n";
  s.current = std::move(loaded);
}

// `read FILE sol`: the MIP start of FILE taken onto the loaded model,
// repaired or dropped as mip_start.h says. A start that cannot be read
// leaves none; the model and its solution stay either way.
void read_start_file(ShellState& s, const Command& c) {
  check_file_arguments(c, "read FILE [lp|mps|sol]");
  if (!s.current) throw std::runtime_error("no model loaded; use 'read FILE' first");
  s.start.reset();
  if (!is_mip(*s.current)) {
    throw std::runtime_error("the model is an LP; a MIP start is only for a MIP");
  }
  const std::string& path = c.args[0];
  std::vector<StartEntry> entries;
  try {
    entries = read_start(path);
  } catch (const std::exception& e) {
    throw std::runtime_error(std::string(e.what()) + "; no MIP start now");
  }
  // The repair is a solve, which Ctrl-C stops as it stops opt.
  const InterruptCatcher catcher(s.options.interactive);
  SolveMonitor monitor;
  monitor.stop = catcher.flag();
  const StartVerdict verdict = take_start(*s.current, entries, path, s.settings.solve, monitor);
  if (const std::string warning = unknown_names_warning(verdict.unknown_names); !warning.empty()) {
    s.log << "Warning: '" << path << "': " << warning << '\n';
  }
  s.log << start_line(verdict, path) << '\n';
  if (verdict.start) s.start = verdict.start;
}

// "objective 12, from 's.sol'", as the log and display problem name a start.
std::string start_text(const MipStart& start) {
  std::string text = "objective ";
  append_readable_number(text, start.objective);
  return text + ", from '" + start.file + "'";
}

// What the engine made of the start, from the first incumbent it reported.
std::string first_incumbent_line(const MipStart& start, const Solution& result) {
  const double first = result.first_incumbent;
  if (std::isnan(first)) return "The engine reported no incumbent; the MIP start was not taken.";
  if (std::fabs(first - start.objective) <=
      kCheckTolerance * std::max(1.0, std::fabs(start.objective))) {
    return "The engine took the MIP start as its first incumbent.";
  }
  std::string line = "The engine's first incumbent has objective ";
  append_readable_number(line, first);
  line += ", not the MIP start's ";
  append_readable_number(line, start.objective);
  return line + ".";
}

void do_read(ShellState& s, const Command& c) {
  if (c.args.size() == 2 && equals_ignoring_case(c.args[1], "sol")) {
    read_start_file(s, c);
    return;
  }
  // A read that fails leaves no model, so that no later command works on
  // the one before it unawares.
  s.current.reset();
  s.solution.reset();
  s.conflict.reset();
  s.start.reset();
  try {
    read_model_file(s, c);
  } catch (const std::exception& e) {
    throw std::runtime_error(std::string(e.what()) + "; no model loaded now");
  }
}

void do_opt(ShellState& s, const Command& c) {
  const bool relaxation = c.args.size() == 1 && c.args[0] == "relaxation";
  if (!c.args.empty() && !relaxation) {
    throw std::invalid_argument("usage: " + c.name + " [relaxation]");
  }
  if (!s.current) throw std::runtime_error("no model loaded; use 'read FILE' first");
  if (relaxation && !s.current->general_constraints.empty()) {
    throw std::runtime_error(
        "opt relaxation takes no general constraints, which stand for integer columns of their "
        "own ('" +
        s.current->general_constraints.front().name + "')");
  }
  s.solution.reset();
  // The relaxation is solved as a model of its own, the model read staying
  // as it is; its answer is an LP's, with duals (and ranges, if asked for).
  std::optional<Model> relaxed;
  if (relaxation) relaxed = lp_relaxation(*s.current);
  const Model& solved = relaxed ? *relaxed : *s.current;
  const InterruptCatcher catcher(s.options.interactive);
  if (s.settings.solve.engine == EngineChoice::automatic) {
    s.log << automatic_engine_line(solved) << '\n';
  }
  if (s.options.interactive && is_mip(solved)) s.log << "Solving; Ctrl-C stops the search.\n";
  s.log.flush();  // what the log holds so far shows while a long solve runs
  SolveMonitor monitor;
  monitor.stop = catcher.flag();
  monitor.progress = [&s](const SolveProgress& progress) {
    s.log << progress_line(progress) << '\n' << std::flush;
  };
  monitor.note = [&s](const std::string& line) { s.log << line << '\n' << std::flush; };
  SolveSettings settings = s.settings.solve;
  // A MIP start is for the model itself, not for its relaxation.
  const bool started = s.start && !relaxation;
  if (started) {
    settings.start = s.start->point;
    s.log << "MIP start: " << start_text(*s.start) << ".\n";
  }
  Solution result = solve(solved, settings, monitor);
  // The terminal has echoed ^C where the cursor stood.
  if (s.options.interactive && result.stop == SolveStop::interrupted) s.log << '\n';
  const std::string of_what = relaxation ? "LP relaxation: " : "";
  if (result.outcome == SolveOutcome::error) {
    throw std::runtime_error(of_what + outcome_line(result));
  }
  if (started) s.log << first_incumbent_line(*s.start, result) << '\n';
  s.log << of_what << outcome_line(result) << '\n' << summary_line(result) << '\n';
  if (has_solution(result)) s.solution = std::move(result);
}

std::string members(const Conflict& c) {
  return counted(static_cast<int>(c.rows.size()), "row") + " and " +
         counted(static_cast<int>(c.lower_bounds.size() + c.upper_bounds.size()), "bound");
}

// The largest of a point's figures, each on the scale the check holds it
// to, in two digits ("3.2e-07").
std::string largest_violation(const SolutionQuality& q) {
  const double largest =
      std::max({q.max_bound_violation, q.max_row_violation, q.max_integrality_violation});
  char figure[32];
  std::snprintf(figure, sizeof figure, "%.2g", largest);
  return figure;
}

// The line that says what conflict found.
void log_conflict_verdict(ShellState& s, const Conflict& found) {
  if (found.feasible) {
    s.log << "The model is feasible; there is no conflict.\n";
    return;
  }
  if (found.within_tolerance) {
    s.log << "Solved as 'opt' solves it, the model has no point, but solved for a point alone it "
             "has one that the check passes (largest violation "
          << largest_violation(found.quality)
          << "): it is infeasible only within the tolerances; no conflict.\n";
    return;
  }
  if (!found.proven) {
    s.log << (found.stop == SolveStop::interrupted ? "Search interrupted" : "Time limit reached")
          << " before the model was shown infeasible; no conflict.\n";
    return;
  }
  const char* of_what = found.needs_integrality ? " of the integer model" : "";
  if (found.complete) {
    s.log << "Conflict" << of_what << " found: " << members(found)
          << " that cannot hold together; 'display conflict' lists them.\n";
  } else {
    // Members left undecided by the limit, the stop or a solve that failed.
    const std::string why = found.stop == SolveStop::interrupted ? "search interrupted"
                            : found.stop == SolveStop::time_limit
                                ? "time limit reached"
                                : "a solve failed: " + found.detail;
    s.log << "Conflict" << of_what << " found, perhaps not the smallest (" << why
          << "): " << members(found) << "; 'display conflict' lists them.\n";
  }
}

void do_conflict(ShellState& s, const Command& c) {
  if (!c.args.empty()) throw std::invalid_argument("usage: conflict");
  if (!s.current) throw std::runtime_error("no model loaded; use 'read FILE' first");
  s.conflict.reset();
  const InterruptCatcher catcher(s.options.interactive);
  s.log.flush();
  SolveMonitor monitor;
  monitor.stop = catcher.flag();
  monitor.note = [&s](const std::string& line) { s.log << line << '\n' << std::flush; };
  Conflict found = find_conflict(*s.current, s.settings.solve, monitor);
  log_conflict_verdict(s, found);
  s.log << conflict_summary_line(found) << '\n';
  if (!found.feasible && !found.within_tolerance && found.proven) s.conflict = std::move(found);
}

void do_set(ShellState& s, const Command& c) {
  const std::vector<SettingEntry>& entries = setting_entries();
  const SettingEntry* entry = nullptr;
  if (!c.args.empty()) {
    std::vector<std::string_view> names;
    std::vector<int> meanings;
    for (const SettingEntry& e : entries) {
      names.push_back(e.name);
      meanings.push_back(static_cast<int>(meanings.size()));
    }
    const std::optional<std::string_view> named =
        resolve_prefix(c.args[0], names, meanings, "setting");
    for (const SettingEntry& e : entries) {
      if (named && e.name == *named) entry = &e;
    }
  }
  if (c.args.size() != 2 || entry == nullptr) {
    if (entry != nullptr) throw std::invalid_argument("usage: " + std::string(entry->usage));
    if (c.args.size() == 2) {
      std::vector<std::string_view> names;
      for (const SettingEntry& e : entries) names.push_back(e.name);
      throw std::invalid_argument(with_suggestion(
          "unknown setting '" + c.args[0] + "'; 'help' lists the settings", c.args[0], names));
    }
    std::string usage = "usage: ";
    for (const SettingEntry& e : entries) {
      if (&e != &entries.front()) usage += " | ";
      usage += e.usage;
    }
    throw std::invalid_argument(usage);
  }
  if (const std::string refusal = entry->apply(c.args[1], s.settings); !refusal.empty()) {
    throw std::invalid_argument(refusal);
  }
  show_setting(s.log, *entry, s.settings);
}

void do_display(ShellState& s, const Command& c) {
  const char* usage =
      "usage: display settings | display problem | display conflict | display solution "
      "objective | display solution variables [PATTERN] [all] | display solution constraints "
      "[PATTERN] [all] | display solution quality | display sensitivity [PATTERN]";
  const std::size_t n = c.args.size();
  if (n == 0) throw std::invalid_argument(usage);
  const std::vector<std::string_view>& topics = display_topics();
  const std::vector<std::string_view>& parts = solution_parts();
  // A prefix of settings and solution alike ("d s v") means solution when
  // a part of the solution follows it, as settings takes no word after it.
  const bool solution_part_follows =
      n >= 2 && resolve_prefix(c.args[1], parts, {0, 1, 2, 3}, "part of the solution");
  const std::optional<std::string_view> topic =
      solution_part_follows && std::string_view("solution").rfind(c.args[0], 0) == 0
          ? std::optional<std::string_view>("solution")
          : resolve_prefix(c.args[0], topics, {0, 1, 2, 3, 4}, "topic");
  if (!topic) throw std::invalid_argument(with_suggestion(usage, c.args[0], topics));
  if (topic == "settings" && n == 1) {
    show_settings(s.log, s.settings);
    return;
  }
  if (topic == "conflict" && n == 1) {
    if (!s.conflict) {
      throw std::runtime_error("no conflict to display; 'conflict' has not found one");
    }
    for (const std::string& line : conflict_lines(*s.current, *s.conflict)) s.log << line << '\n';
    return;
  }
  if (topic == "problem" && n == 1) {
    if (!s.current) throw std::runtime_error("no model loaded; use 'read FILE' first");
    show_problem(s.log, *s.current);
    if (s.start) s.log << "  MIP start     " << start_text(*s.start) << '\n';
    return;
  }
  if (topic == "sensitivity" && n <= 2) {
    if (!s.solution) throw std::runtime_error("no solution to display; 'opt' has not found one");
    if (s.solution->mip) {
      throw std::runtime_error(
          "sensitivity ranges exist only for an LP; 'opt relaxation' solves this MIP's LP "
          "relaxation, which has them");
    }
    if (has_quadratic_terms(*s.current)) {
      throw std::runtime_error("sensitivity ranges exist only for an LP, and the model has " +
                               first_quadratic_part(*s.current));
    }
    if (s.solution->column_cost_lower.empty() && s.solution->row_rhs_lower.empty()) {
      throw std::runtime_error(
          "the last solution has no sensitivity ranges; 'set ranges on' before 'opt' computes "
          "them");
    }
    show_sensitivity(s.log, *s.current, *s.solution, n == 2 ? c.args[1] : "");
    return;
  }
  std::optional<std::string_view> part;
  if (topic == "solution" && n >= 2 && n <= 4) {
    part = resolve_prefix(c.args[1], parts, {0, 1, 2, 3}, "part of the solution");
    if (!part) throw std::invalid_argument(with_suggestion(usage, c.args[1], parts));
  }
  // A table takes a pattern, `all`, or both in that order.
  TableChoice choice;
  const bool table = part == "variables" || part == "constraints";
  std::size_t words = n > 2 ? n - 2 : 0;
  if (table && words > 0 && c.args[n - 1] == "all") {
    choice.all = true;
    --words;
  }
  if (table && words == 1) choice.pattern = c.args[2];
  const bool single = n == 2 && (part == "objective" || part == "quality");
  if (!single && !(table && words <= 1)) throw std::invalid_argument(usage);
  if (!s.solution) throw std::runtime_error("no solution to display; 'opt' has not found one");
  if (part == "objective") {
    show_objective(s.log, *s.solution);
    show_objectives(s.log, *s.current, *s.solution);
  } else if (part == "quality") {
    show_quality(s.log, *s.solution);
  } else if (part == "variables") {
    show_variables(s.log, *s.current, *s.solution, choice);
  } else {
    show_constraints(s.log, *s.current, *s.solution, choice);
  }
}

// Reads one line of input into `line`; false at the end of input. Throws when
// the input cannot be read at all.
bool next_input_line(std::istream& in, std::string& line) {
  errno = 0;
  if (std::getline(in, line)) return true;
  if (in.bad()) {
    const int error = errno != 0 ? errno : EIO;
    throw std::runtime_error(std::string("cannot read the commands from standard input: ") +
                             std::strerror(error));
  }
  return false;
}

// Reads the line after a question into `line`: the next startup line while
// any is left, else the next input line, shown after the question as a
// command is after the prompt. False at the end of input.
bool next_answer_line(ShellState& s, std::string& line) {
  if (s.startup_taken < s.options.startup_lines.size()) {
    line = s.options.startup_lines[s.startup_taken++];
    s.log << trim(line) << '\n';
    return true;
  }
  if (!s.options.read_input || !next_input_line(s.in, line)) return false;
  if (s.options.echo) s.log << trim(line) << '\n';
  return true;
}

// Asks on the log and reads the answer from the next line: y or yes agrees,
// n or no declines, in any case. The end of input or any other line throws,
// so the old file is kept and the write counts as failed; a line that is
// not an answer is kept to run as the command it is.
bool confirm_overwrite(ShellState& s, const std::string& path) {
  s.log << "File '" << path << "' exists; overwrite? (y/n) ";
  std::string answer;
  if (!next_answer_line(s, answer)) {
    s.log << '\n';
    throw std::runtime_error("no answer at the end of input; '" + path + "' kept");
  }
  const std::string_view reply = trim(answer);
  if (equals_ignoring_case(reply, "y") || equals_ignoring_case(reply, "yes")) return true;
  if (equals_ignoring_case(reply, "n") || equals_ignoring_case(reply, "no")) return false;
  // A line that cannot be split is no blank line nor comment: it runs, to
  // fail as the command it is.
  bool command = true;
  try {
    command = !parse_command(reply).name.empty();
  } catch (const std::invalid_argument&) {
  }
  if (command) s.not_an_answer = std::string(reply);
  throw std::runtime_error("answer '" + std::string(reply) + "' is neither y nor n; '" + path +
                           "' kept");
}

void do_write(ShellState& s, const Command& c) {
  check_file_arguments(c, "write FILE [sol|lp|mps]");
  const std::string& path = c.args[0];
  // The type word, else the name's extension: a model file for .lp and
  // .mps, the solution for any other name, as always.
  std::optional<ModelFormat> model_format = format_from_name(path);
  if (c.args.size() == 2) {
    model_format = format_from_word(c.args[1]);
    if (!model_format && c.args[1] != "sol") {
      throw std::invalid_argument("unknown file type '" + c.args[1] +
                                  "' for write; 'sol', 'lp' and 'mps' are known");
    }
  }
  if (model_format && !s.current) {
    throw std::runtime_error("no model loaded; use 'read FILE' first");
  }
  if (!model_format && !s.solution) {
    throw std::runtime_error("no solution to write; 'opt' has not found one");
  }
  // `-` is standard output: the text goes into the log between the command
  // and the line that says it was written, with nothing to ask about.
  const bool to_log = path == "-";
  const std::string where = to_log ? "standard output" : "'" + path + "'";
  std::vector<std::string> warnings;
  const auto fill = [&s, &model_format, &path, &warnings](BufferedFile& out) {
    if (!model_format) {
      write_solution_xml(out, *s.current, *s.solution);
      return;
    }
    try {
      write_model(out, *s.current, *model_format, &warnings);
    } catch (const std::runtime_error& e) {
      // The writers say what the format cannot hold without naming the
      // file; a failed write names it already.
      if (std::string_view(e.what()).rfind(path + ": ", 0) == 0) throw;
      throw file_error("cannot write", path, e.what());
    }
  };
  if (to_log) {
    BufferedFile out(s.log, "standard output");
    fill(out);
    out.flush();
  } else {
    // What is asked about is what gets written: the write refuses should the
    // file have been changed while the question waited.
    const WriteTarget target = inspect_write_target(path);
    if (target.exists && !confirm_overwrite(s, path)) {
      s.log << "File '" << path << "' kept.\n";
      return;
    }
    write_file_atomically(target, fill);
  }
  for (const std::string& warning : warnings) {
    s.log << "Warning: " << where << ": " << warning << '\n';
  }
  s.log << (model_format ? "Model" : "Solution") << " written to " << where << ".\n";
}

void do_help(ShellState& s, const Command& c);

// The commands, in the order help lists them, each with its lines of help.
struct CommandInfo {
  const char* name;
  int meaning;  // the same for the names of one command
  void (*run)(ShellState&, const Command&);
  const char* help;
};

const CommandInfo kCommands[] = {
    {"read", 0, do_read,
     "  read FILE [lp|mps|sol]\n"
     "                     load the model file FILE, LP text or MPS (fixed or free);\n"
     "                     without a type word, by its extension (.mps), else LP;\n"
     "                     with sol, a MIP start for the loaded model: a solution\n"
     "                     file as write writes it, or lines 'name value'; opt\n"
     "                     starts from it until the next model is read\n"},
    {"opt", 1, do_opt,
     "  opt, optimize      solve the loaded model; at a terminal, Ctrl-C stops the\n"
     "                     search and keeps the best integer solution found so far;\n"
     "                     a last line gives the time, nodes, iterations and a\n"
     "                     MIP's bound and gap\n"
     "  opt relaxation     solve the LP relaxation of the loaded model (integrality,\n"
     "                     semi-continuity, SOS sets and indicators dropped), the\n"
     "                     model unchanged; its solution is an LP's, with duals\n"},
    {"optimize", 1, do_opt, nullptr},
    {"write", 2, do_write,
     "  write FILE [sol|lp|mps]\n"
     "                     write the last solution to FILE as XML, or the model as\n"
     "                     LP text or free MPS (by the type word, else by the\n"
     "                     extension .lp or .mps); asks before replacing an\n"
     "                     existing FILE and reads the answer (y/n) from the next line;\n"
     "                     FILE - writes to standard output (./- names a file)\n"},
    {"conflict", 7, do_conflict,
     "  conflict           find rows and bounds of an infeasible model that cannot\n"
     "                     hold together (within the time limit)\n"},
    // Its lines are those of the settings' table.
    {"set", 3, do_set, ""},
    {"display", 4, do_display,
     "  display settings   show the settings\n"
     "  display problem    show the size of the loaded model and the range of its\n"
     "                     coefficients\n"
     "  display conflict   list the rows and bounds that conflict found\n"
     "  display solution objective\n"
     "                     show the objective value of the last solution (and of\n"
     "                     each of several objectives)\n"
     "  display solution variables [PATTERN] [all]\n"
     "                     show the values of the variables (for an LP with their\n"
     "                     reduced costs) whose names PATTERN picks: with * (any\n"
     "                     characters) or ? (any one) the whole name, else its\n"
     "                     beginning; those at 0 are left out and counted, unless all\n"
     "  display solution constraints [PATTERN] [all]\n"
     "                     show the activity and slack of the constraints (for an\n"
     "                     LP with their duals), picked as above; those of\n"
     "                     activity 0 are left out and counted, unless all\n"
     "  display solution quality\n"
     "                     show how closely the last solution meets the model\n"
     "  display sensitivity [PATTERN]\n"
     "                     show an LP's ranges of objective coefficients and\n"
     "                     right-hand sides over which its basis stays optimal\n"
     "                     (after set ranges on), for the names PATTERN picks\n"},
    {"help", 5, do_help, "  help [COMMAND]     list the commands, or explain one\n"},
    {"quit", 6, nullptr, "  quit               leave the shell; the end of input does the same\n"},
};

// The lines of help of `info`; none for a second name of a command.
void print_help(std::ostream& out, const CommandInfo& info) {
  if (info.help == nullptr) return;
  out << info.help;
  if (info.run == do_set) {
    for (const SettingEntry& entry : setting_entries()) out << entry.help;
  }
}

// The names of the commands, aliases too.
std::vector<std::string_view> all_command_names() {
  std::vector<std::string_view> names;
  for (const CommandInfo& info : kCommands) names.push_back(info.name);
  return names;
}

// The error for a word that names no command.
std::invalid_argument unknown_command(const std::string& word) {
  return std::invalid_argument(with_suggestion(
      "unknown command '" + word + "'; 'help' lists the commands", word, all_command_names()));
}

// The command that `word` names, whole or by a unique prefix; nullptr when
// none does. Throws for a prefix of several commands.
const CommandInfo* find_command(std::string_view word) {
  std::vector<int> meanings;
  for (const CommandInfo& info : kCommands) meanings.push_back(info.meaning);
  const std::optional<std::string_view> name =
      resolve_prefix(word, all_command_names(), meanings, "command");
  if (!name) return nullptr;
  for (const CommandInfo& info : kCommands) {
    if (info.name == *name) return &info;
  }
  return nullptr;
}

void do_help(ShellState& s, const Command& c) {
  if (c.args.size() > 1) throw std::invalid_argument("usage: help [COMMAND]");
  if (c.args.empty()) {
    print_commands(s.log);
    return;
  }
  const CommandInfo* info = find_command(c.args[0]);
  if (info == nullptr) {
    throw unknown_command(c.args[0]);
  }
  const CommandInfo* first = nullptr;
  for (const CommandInfo& other : kCommands) {
    if (other.meaning != info->meaning) continue;
    if (first == nullptr) first = &other;
    print_help(s.log, other);
  }
  // Then what the manual page says of it.
  const std::string entries = manual_entries(built_in_manual(), first->name);
  if (!entries.empty()) s.log << '\n' << entries;
}

// Runs one command line; returns false for quit.
bool execute(ShellState& s, const Command& c) {
  if (c.name == "y" || c.name == "n") {
    // A script's answer to a question that was not asked (the file was new).
    if (s.options.interactive) {
      s.log << "Note: no question pending; '" << c.name << "' passed over.\n";
    }
    return true;
  }
  const CommandInfo* info = find_command(c.name);
  if (info == nullptr) {
    throw unknown_command(c.name);
  }
  if (info->run == nullptr) return false;
  Command named = c;
  named.name = info->name;
  info->run(s, named);
  return true;
}

// Reads the next command line into `line` and shows it after the prompt:
// a line that answered no question, else the next startup line, else the
// next input line. False at the end of input, after an empty prompt.
bool next_command_line(ShellState& s, std::string& line) {
  // Those two are shown as if typed, whatever the echo.
  if (s.not_an_answer) {
    line = *s.not_an_answer;
    s.not_an_answer.reset();
    s.log << kPrompt << line << '\n';
    return true;
  }
  if (s.startup_taken < s.options.startup_lines.size()) {
    line = s.options.startup_lines[s.startup_taken++];
    s.log << kPrompt << line << '\n';
    return true;
  }
  bool got_line = false;
  if (s.options.read_line && s.options.read_input) {
    s.log.flush();
    got_line = s.options.read_line(kPrompt, line);
  } else {
    s.log << kPrompt;
    got_line = s.options.read_input && next_input_line(s.in, line);
  }
  if (!got_line) {
    s.log << '\n';
    return false;
  }
  if (s.options.echo) s.log << trim(line) << '\n';
  return true;
}

}  // namespace

std::vector<std::string_view> command_names() { return all_command_names(); }

std::optional<std::string_view> command_named(std::string_view word) {
  try {
    if (const CommandInfo* info = find_command(word)) return info->name;
  } catch (const std::invalid_argument&) {
  }
  return std::nullopt;
}

const std::vector<std::string_view>& display_topics() {
  static const std::vector<std::string_view> topics = {"settings", "problem", "solution",
                                                       "conflict", "sensitivity"};
  return topics;
}

const std::vector<std::string_view>& solution_parts() {
  static const std::vector<std::string_view> parts = {"objective", "variables", "constraints",
                                                      "quality"};
  return parts;
}

int run_shell(std::istream& in, std::ostream& log, const ShellOptions& options) {
  ShellState s{in, log,          options, std::nullopt, std::nullopt,
               {}, std::nullopt, 0,       std::nullopt, std::nullopt};
  s.settings.stop_on_error = options.stop_on_error;
  bool failed = false;
  std::string line;
  while (next_command_line(s, line)) {
    bool going_on = true;
    try {
      const Command c = parse_command(line);
      if (c.name.empty()) continue;
      going_on = execute(s, c);
    } catch (const std::exception& e) {
      log << "Error: " << e.what() << '\n';
      failed = true;
      if (s.settings.stop_on_error) {
        log << "Stopped at the failed command (onerror stop).\n";
        break;
      }
    }
    if (!going_on) break;
  }
  log.flush();
  return failed ? 1 : 0;
}

void print_usage(std::ostream& out) {
  // The engines by name, "GLPK, CBC or CLP".
  std::string engines;
  const std::vector<EngineEntry>& entries = engine_entries();
  for (std::size_t k = 0; k < entries.size(); ++k) {
    if (k > 0) engines += k + 1 == entries.size() ? " or " : ", ";
    engines += entries[k].name;
  }
  out << "Usage: mipshell [FILE [COMMAND]...] | --help | --version\n"
         "Reads commands from standard input, one per line, solves LP and MPS models\n"
         "with "
      << engines
      << " and writes a prompt and its messages to standard output.\n"
         "With FILE, reads that model first. With COMMANDs too, runs them in order,\n"
         "one per argument, in place of standard input, and stops at the first that\n"
         "fails. A command may be given by any prefix of its name that no other\n"
         "command shares; a line that begins with # is a comment.\n\n";
  print_commands(out);
}

void print_commands(std::ostream& out) {
  out << "Commands:\n";
  for (const CommandInfo& info : kCommands) print_help(out, info);
}

}  // namespace mipshell
