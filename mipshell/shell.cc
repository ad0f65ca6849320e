#include "mipshell/shell.h"

#include <glpk.h>
#include <signal.h>
#include <sys/stat.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cmath>
#include <csignal>
#include <cstdlib>
#include <istream>
#include <optional>
#include <ostream>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "mipshell/io/files.h"
#include "mipshell/model.h"
#include "mipshell/io/number_format.h"
#include "mipshell/solution_xml.h"
#include "mipshell/solver.h"

namespace mipshell {

namespace {

bool is_blank(char c) { return c == ' ' || c == '\t' || c == '\r'; }

volatile std::sig_atomic_t interrupt_flag = 0;

void raise_flag(int) { interrupt_flag = 1; }

// Ctrl-C at a terminal during a solve. While a catcher is alive, the first
// SIGINT only raises a flag that the solve watches, so the search stops and
// the shell goes on; the handler resets itself, so a second SIGINT has the
// default action and ends the shell. The previous disposition comes back
// when the catcher goes away.
class InterruptCatcher {
 public:
  // Catches SIGINT when active; an inactive catcher changes nothing and its
  // flag never rises.
  explicit InterruptCatcher(bool active);
  ~InterruptCatcher();
  InterruptCatcher(const InterruptCatcher&) = delete;
  InterruptCatcher& operator=(const InterruptCatcher&) = delete;

  // The flag that the first SIGINT raises.
  const volatile std::sig_atomic_t* flag() const;

 private:
  bool active_;
  struct sigaction previous_;
};

InterruptCatcher::InterruptCatcher(bool active) : active_(active), previous_() {
  interrupt_flag = 0;
  if (!active) return;
  struct sigaction action {};
  action.sa_handler = raise_flag;
  sigemptyset(&action.sa_mask);
  action.sa_flags = SA_RESETHAND;  // the second SIGINT acts as if none was caught
  sigaction(SIGINT, &action, &previous_);
}

InterruptCatcher::~InterruptCatcher() {
  if (active_) sigaction(SIGINT, &previous_, nullptr);
}

const volatile std::sig_atomic_t* InterruptCatcher::flag() const { return &interrupt_flag; }

// Tells whether text is word, a word in lower case, in any case.
bool equals_ignoring_case(std::string_view text, std::string_view word) {
  return text.size() == word.size() &&
         std::equal(text.begin(), text.end(), word.begin(), [](char a, char b) {
           return std::tolower(static_cast<unsigned char>(a)) == b;
         });
}

// The time limit in seconds that text gives: a finite number of seconds of
// at least 0, or "none" in any case; 0 and "none" both mean no limit.
// nullopt for anything else.
std::optional<double> parse_time_limit(std::string_view text) {
  if (equals_ignoring_case(text, "none")) return 0.0;
  // Only a plain decimal number: no sign, no hexadecimal, inf or nan.
  if (text.empty() || !std::all_of(text.begin(), text.end(), [](char ch) {
        return std::isdigit(static_cast<unsigned char>(ch)) || ch == '.' || ch == 'e' ||
               ch == 'E' || ch == '+' || ch == '-';
      }))
    return std::nullopt;
  if (!std::isdigit(static_cast<unsigned char>(text.front())) && text.front() != '.')
    return std::nullopt;
  const std::string copy(text);
  char* end = nullptr;
  const double seconds = std::strtod(copy.c_str(), &end);
  if (end != copy.c_str() + copy.size() || !std::isfinite(seconds) || seconds < 0)
    return std::nullopt;
  return seconds;
}

// One line per setting, e.g. "timelimit  none".
void show_settings(std::ostream& out, const GlpkSettings& settings) {
  std::string limit;
  if (settings.time_limit > 0) {
    append_number(limit, settings.time_limit);
    limit += " s";
  } else {
    limit = "none";
  }
  out << "Settings:\n  timelimit  " << limit << '\n';
}

// The objective value of the solution, as the solution file gives it.
void show_objective(std::ostream& out, const SolveResult& result) {
  std::string objective;
  append_objective(objective, result);
  out << "Objective value: " << objective << '\n';
}

// A table of the model's variables whose names begin with prefix, in the
// model's order, with their values as the solution file gives them; a line
// saying so when none does.
void show_variables(std::ostream& out, const GlpkModel& m, const SolveResult& result,
                    std::string_view prefix) {
  glp_prob* problem = m.problem.get();
  std::vector<std::pair<std::string_view, std::string>> rows;
  std::size_t width = 13;  // "Variable Name"
  const int columns = glp_get_num_cols(problem);
  for (int j = 1; j <= columns; ++j) {
    const char* name = glp_get_col_name(problem, j);
    const std::string_view view = name != nullptr ? name : "";
    if (view.substr(0, prefix.size()) != prefix) continue;
    std::string value;
    append_column_value(value, problem, result, j);
    rows.emplace_back(view, std::move(value));
    width = std::max(width, view.size());
  }
  if (rows.empty()) {
    out << "No variable name begins with '" << prefix << "'.\n";
    return;
  }
  const auto line = [&](std::string_view name, std::string_view value) {
    out << name << std::string(width + 2 - name.size(), ' ') << value << '\n';
  };
  line("Variable Name", "Solution Value");
  for (const auto& [name, value] : rows) line(name, value);
}

constexpr const char* kPrompt = "mipshell> ";

struct ShellState {
  std::istream& in;
  std::ostream& log;
  ShellOptions options;
  std::optional<GlpkModel> current;
  std::optional<SolveResult> solution;  // set only by an opt that found one
  GlpkSettings settings;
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
  GlpkModel loaded = read_lp_glpk(c.args[0], &warnings);
  for (const std::string& warning : warnings)
    s.log << "Warning: '" << loaded.file_name << "': " << warning << '\n';
  glp_prob* problem = loaded.problem.get();
  s.log << "Read '" << loaded.file_name << "': " << counted(glp_get_num_rows(problem), "row")
        << ", " << counted(glp_get_num_cols(problem), "column") << " (" << glp_get_num_int(problem)
        << " integer).\n";
  s.current = std::move(loaded);
  s.solution.reset();
}

void do_opt(ShellState& s, const Command& c) {
  if (!c.args.empty()) throw std::invalid_argument("usage: " + c.name);
  if (!s.current) throw std::runtime_error("no model loaded; use 'read FILE' first");
  s.solution.reset();
  const InterruptCatcher catcher(s.options.interactive);
  if (s.options.interactive && glp_get_num_int(s.current->problem.get()) > 0)
    s.log << "Solving; Ctrl-C stops the search.\n";
  s.log.flush();  // what the log holds so far shows while a long solve runs
  GlpkMonitor monitor;
  monitor.stop = catcher.flag();
  monitor.log = [&s](const std::string& line) { s.log << line << '\n' << std::flush; };
  const SolveResult result = solve(*s.current, s.settings, monitor);
  // The terminal has echoed ^C where the cursor stood.
  if (s.options.interactive && result.stop == SolveStop::interrupted) s.log << '\n';
  // The library failed and the model's file could not be read again.
  if (!s.current->problem) s.current.reset();
  if (result.outcome == SolveOutcome::error)
    throw std::runtime_error(describe(result) + (s.current ? "" : "; no model is loaded now"));
  s.log << describe(result) << '\n';
  if (has_solution(result)) s.solution = result;
}

void do_set(ShellState& s, const Command& c) {
  const char* usage = "usage: set timelimit SECONDS|none";
  if (c.args.size() != 2) throw std::invalid_argument(usage);
  if (c.args[0] != "timelimit")
    throw std::invalid_argument("unknown setting '" + c.args[0] + "'; 'help' lists the settings");
  const std::optional<double> seconds = parse_time_limit(c.args[1]);
  if (!seconds)
    throw std::invalid_argument("time limit '" + c.args[1] +
                                "' is neither a number of seconds nor 'none'");
  s.settings.time_limit = *seconds;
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
  if (objective)
    show_objective(s.log, *s.solution);
  else
    show_variables(s.log, *s.current, *s.solution, n == 3 ? c.args[2] : "");
}

// Asks on the log and reads the answer from the next input line: y or yes
// agrees, n or no declines, in any case. The end of input or any other answer
// throws, so the old file is kept and the write counts as failed.
bool confirm_overwrite(ShellState& s, const std::string& path) {
  s.log << "File '" << path << "' exists; overwrite? (y/n) ";
  std::string answer;
  if (!std::getline(s.in, answer)) {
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
  if (c.name == "read")
    do_read(s, c);
  else if (c.name == "opt" || c.name == "optimize")
    do_opt(s, c);
  else if (c.name == "write")
    do_write(s, c);
  else if (c.name == "set")
    do_set(s, c);
  else if (c.name == "display")
    do_display(s, c);
  else if (c.name == "help")
    print_commands(s.log);
  else if (c.name == "y" || c.name == "n")
    s.log << "Note: no question pending; '" << c.name << "' passed over.\n";
  else
    throw std::invalid_argument("unknown command '" + c.name + "'; 'help' lists the commands");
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
      got_line = static_cast<bool>(std::getline(in, line));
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
  return failed ? 1 : 0;
}

void print_usage(std::ostream& out) {
  out << "Usage: mipshell [--help]\n"
         "Reads commands from standard input, one per line, solves LP models with\n"
         "GLPK and writes a prompt and its messages to standard output.\n\n";
  print_commands(out);
}

void print_commands(std::ostream& out) {
  out << "Commands:\n"
         "  read FILE [lp]     load the LP model file FILE\n"
         "  opt, optimize      solve the loaded model; at a terminal, Ctrl-C stops the\n"
         "                     search and keeps the best integer solution found so far\n"
         "  write FILE [sol]   write the last solution to FILE as XML; asks before\n"
         "                     replacing an existing FILE and reads the answer (y/n)\n"
         "                     from the next line\n"
         "  set timelimit SECONDS|none\n"
         "                     stop opt after SECONDS (0 or none: no limit, the default)\n"
         "  display settings   show the settings\n"
         "  display solution objective\n"
         "                     show the objective value of the last solution\n"
         "  display solution variables [NAME-PREFIX]\n"
         "                     show the values of the variables whose names begin\n"
         "                     with NAME-PREFIX (all without it)\n"
         "  help               list the commands\n"
         "  quit               leave the shell; the end of input does the same\n";
}

std::string_view trim(std::string_view line) {
  while (!line.empty() && is_blank(line.front())) line.remove_prefix(1);
  while (!line.empty() && is_blank(line.back())) line.remove_suffix(1);
  return line;
}

Command parse_command(std::string_view line) {
  Command result;
  line = trim(line);
  while (!line.empty()) {
    std::size_t end = 0;
    while (end < line.size() && !is_blank(line[end])) ++end;
    std::string word(line.substr(0, end));
    if (result.name.empty())
      result.name = std::move(word);
    else
      result.args.push_back(std::move(word));
    line = trim(line.substr(end));
  }
  return result;
}

}  // namespace mipshell
