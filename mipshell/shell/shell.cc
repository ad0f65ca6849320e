#include "mipshell/shell/shell.h"

#include <cerrno>
#include <cstring>
#include <istream>
#include <optional>
#include <ostream>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "mipshell/engine/solve.h"
#include "mipshell/io/files.h"
#include "mipshell/io/lp_reader.h"
#include "mipshell/io/solution_xml.h"
#include "mipshell/model/model.h"
#include "mipshell/model/solution.h"
#include "mipshell/shell/command_line.h"
#include "mipshell/shell/display.h"
#include "mipshell/shell/interrupt.h"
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
  SolveSettings settings;
};

std::string counted(int count, const char* noun) {
  return std::to_string(count) + ' ' + noun + (count == 1 ? "" : "s");
}

void check_arguments(const Command& c, std::size_t most, const char* type_word, const char* usage) {
  if (c.args.empty() || c.args.size() > most)
    throw std::invalid_argument(std::string("usage: ") + usage);
  if (c.args.size() == 2 && c.args[1] != type_word)
    throw std::invalid_argument("unknown file type '" + c.args[1] + "' for " + c.name + "; only '" +
                                type_word + "' is known");
  // The system would see the name only up to its first NUL, another file.
  if (c.args[0].find('\0') != std::string::npos)
    throw std::invalid_argument("a file name cannot hold a NUL character");
}

void do_read(ShellState& s, const Command& c) {
  check_arguments(c, 2, "lp", "read FILE [lp]");
  std::vector<std::string> warnings;
  Model loaded = read_lp(c.args[0], &warnings);
  for (const std::string& warning : warnings)
    s.log << "Warning: '" << loaded.file_name << "': " << warning << '\n';
  s.log << "Read '" << loaded.file_name << "': " << counted(loaded.row_count(), "row") << ", "
        << counted(loaded.column_count(), "column") << " (" << integer_column_count(loaded)
        << " integer).\n";
  s.current = std::move(loaded);
  s.solution.reset();
}

void do_opt(ShellState& s, const Command& c) {
  if (!c.args.empty()) throw std::invalid_argument("usage: " + c.name);
  if (!s.current) throw std::runtime_error("no model loaded; use 'read FILE' first");
  s.solution.reset();
  const InterruptCatcher catcher(s.options.interactive);
  if (s.options.interactive && is_mip(*s.current)) s.log << "Solving; Ctrl-C stops the search.\n";
  s.log.flush();  // what the log holds so far shows while a long solve runs
  SolveMonitor monitor;
  monitor.stop = catcher.flag();
  monitor.progress = [&s](const SolveProgress& progress) {
    s.log << progress_line(progress) << '\n' << std::flush;
  };
  monitor.note = [&s](const std::string& line) { s.log << line << '\n' << std::flush; };
  Solution result = solve(*s.current, s.settings, monitor);
  // The terminal has echoed ^C where the cursor stood.
  if (s.options.interactive && result.stop == SolveStop::interrupted) s.log << '\n';
  if (result.outcome == SolveOutcome::error) throw std::runtime_error(describe(result));
  s.log << describe(result) << '\n';
  if (has_solution(result)) s.solution = std::move(result);
}

void do_set(ShellState& s, const Command& c) {
  const std::string setting = c.args.empty() ? "" : c.args[0];
  const char* usage = setting == "timelimit" ? "usage: set timelimit SECONDS|none"
                      : setting == "engine"  ? "usage: set engine auto|glpk|cbc"
                      : setting == "threads" ? "usage: set threads N"
                                             : "usage: set timelimit SECONDS|none | set engine "
                                               "auto|glpk|cbc | set threads N";
  if (c.args.size() != 2) throw std::invalid_argument(usage);
  const std::string& value = c.args[1];
  if (setting == "timelimit") {
    const std::optional<double> seconds = parse_time_limit(value);
    if (!seconds)
      throw std::invalid_argument("time limit '" + value +
                                  "' is neither a number of seconds nor 'none'");
    s.settings.time_limit = *seconds;
  } else if (setting == "engine") {
    const std::optional<EngineChoice> engine = parse_engine(value);
    if (!engine)
      throw std::invalid_argument("engine '" + value + "' is none of auto, glpk and cbc");
    s.settings.engine = *engine;
  } else if (setting == "threads") {
    const std::optional<int> threads = parse_threads(value);
    if (!threads)
      throw std::invalid_argument("threads '" + value + "' is not a whole number from 1 to " +
                                  std::to_string(kMostThreads));
    s.settings.threads = *threads;
  } else {
    throw std::invalid_argument("unknown setting '" + setting + "'; 'help' lists the settings");
  }
  show_settings(s.log, s.settings);
}

void do_display(ShellState& s, const Command& c) {
  const char* usage =
      "usage: display settings | display solution objective | display solution variables "
      "[NAME-PREFIX]";
  const std::size_t n = c.args.size();
  if (n == 1 && c.args[0] == "settings") {
    show_settings(s.log, s.settings);
    return;
  }
  const bool objective = n == 2 && c.args[0] == "solution" && c.args[1] == "objective";
  const bool variables = (n == 2 || n == 3) && c.args[0] == "solution" && c.args[1] == "variables";
  if (!objective && !variables) throw std::invalid_argument(usage);
  if (!s.solution) throw std::runtime_error("no solution to display; 'opt' has not found one");
  if (objective) {
    show_objective(s.log, *s.solution);
  } else {
    show_variables(s.log, *s.current, *s.solution, n == 3 ? c.args[2] : "");
  }
}

// Reads one line of input into line; false at the end of input. Throws when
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

// Asks on the log and reads the answer from the next input line: y or yes
// agrees, n or no declines, in any case. The end of input or any other answer
// throws, so the old file is kept and the write counts as failed.
bool confirm_overwrite(ShellState& s, const std::string& path) {
  s.log << "File '" << path << "' exists; overwrite? (y/n) ";
  std::string answer;
  if (!next_input_line(s.in, answer)) {
    s.log << '\n';
    throw std::runtime_error("no answer at the end of input; '" + path + "' kept");
  }
  const std::string_view reply = trim(answer);
  if (s.options.echo) s.log << reply << '\n';
  if (equals_ignoring_case(reply, "y") || equals_ignoring_case(reply, "yes")) return true;
  if (equals_ignoring_case(reply, "n") || equals_ignoring_case(reply, "no")) return false;
  throw std::runtime_error("answer '" + std::string(reply) + "' is neither y nor n; '" + path +
                           "' kept");
}

void do_write(ShellState& s, const Command& c) {
  check_arguments(c, 2, "sol", "write FILE [sol]");
  if (!s.solution) throw std::runtime_error("no solution to write; 'opt' has not found one");
  const std::string& path = c.args[0];
  // What is asked about is what gets written: the write refuses should the
  // file have been changed while the question waited.
  const WriteTarget target = inspect_write_target(path);
  if (target.exists && !confirm_overwrite(s, path)) {
    s.log << "File '" << path << "' kept.\n";
    return;
  }
  write_file_atomically(
      target, [&s](BufferedFile& out) { write_solution_xml(out, *s.current, *s.solution); });
  s.log << "Solution written to '" << path << "'.\n";
}

void execute(ShellState& s, const Command& c) {
  if (c.name == "read") {
    do_read(s, c);
  } else if (c.name == "opt" || c.name == "optimize") {
    do_opt(s, c);
  } else if (c.name == "write") {
    do_write(s, c);
  } else if (c.name == "set") {
    do_set(s, c);
  } else if (c.name == "display") {
    do_display(s, c);
  } else if (c.name == "help") {
    print_commands(s.log);
  } else if (c.name == "y" || c.name == "n") {
    // A script's answer to a question that was not asked (the file was new).
    if (s.options.interactive)
      s.log << "Note: no question pending; '" << c.name << "' passed over.\n";
  } else {
    throw std::invalid_argument("unknown command '" + c.name + "'; 'help' lists the commands");
  }
}

}  // namespace

int run_shell(std::istream& in, std::ostream& log, const ShellOptions& options) {
  ShellState s{in, log, options, std::nullopt, std::nullopt, {}};
  bool failed = false;
  std::string line;
  for (;;) {
    bool got_line;
    if (options.read_line) {
      log.flush();
      got_line = options.read_line(kPrompt, line);
    } else {
      log << kPrompt;
      got_line = next_input_line(in, line);
    }
    if (!got_line) {
      log << '\n';
      break;
    }
    if (options.echo) log << trim(line) << '\n';
    const Command c = parse_command(line);
    if (c.name.empty()) continue;
    if (c.name == "quit") break;
    try {
      execute(s, c);
    } catch (const std::exception& e) {
      log << "Error: " << e.what() << '\n';
      failed = true;
    }
  }
  log.flush();
  return failed ? 1 : 0;
}

void print_usage(std::ostream& out) {
  out << "Usage: mipshell [--help]\n"
         "Reads commands from standard input, one per line, solves LP models with\n"
         "GLPK or CBC and writes a prompt and its messages to standard output.\n\n";
  print_commands(out);
}

void print_commands(std::ostream& out) {
  out << "Commands:\n"
         "  read FILE [lp]     load the LP model file FILE\n"
         "  opt, optimize      solve the loaded model; at a terminal, Ctrl-C stops the\n"
         "                     search and keeps the best integer solution found so far\n"
         "  write FILE [sol]   write the last solution to FILE as XML; asks before\n"
         "                     replacing an existing FILE and reads the answer (y/n)\n"
         "                     from the next line\n";
  // In pieces below 1024 characters: the stream writes a longer piece past
  // its buffer at once, and main.cc tells a failed write only from the final
  // flush, when errno no longer holds its reason.
  out << "  set timelimit SECONDS|none\n"
         "                     stop opt after SECONDS (0 or none: no limit, the default)\n"
         "  set engine auto|glpk|cbc\n"
         "                     the engine of opt; auto (the default) gives CBC large\n"
         "                     integer models and GLPK the rest\n"
         "  set threads N      threads of CBC's deterministic search (1 to 64; 1)\n"
         "  display settings   show the settings\n"
         "  display solution objective\n"
         "                     show the objective value of the last solution\n"
         "  display solution variables [NAME-PREFIX]\n"
         "                     show the values of the variables whose names begin\n"
         "                     with NAME-PREFIX (all without it)\n"
         "  help               list the commands\n"
         "  quit               leave the shell; the end of input does the same\n";
}

}  // namespace mipshell
