#include "shell.h"

#include <glpk.h>
#include <sys/stat.h>

#include <cctype>
#include <cerrno>
#include <istream>
#include <optional>
#include <ostream>
#include <stdexcept>
#include <string>
#include <vector>

#include "atomic_write.h"
#include "command.h"
#include "file_error.h"
#include "lp_reader.h"
#include "model.h"
#include "solution_xml.h"
#include "solver.h"

namespace mipshell {

namespace {

constexpr const char* prompt = "mipshell> ";

struct shell_state {
  std::istream& in;
  std::ostream& log;
  shell_options options;
  std::optional<model> current;
  std::optional<solve_result> solution;  // set only by an opt that found one
};

std::string counted(int count, const char* noun) {
  return std::to_string(count) + ' ' + noun + (count == 1 ? "" : "s");
}

void check_arguments(const command& c, std::size_t most, const char* type_word, const char* usage) {
  if (c.args.empty() || c.args.size() > most)
    throw std::invalid_argument(std::string("usage: ") + usage);
  if (c.args.size() == 2 && c.args[1] != type_word)
    throw std::invalid_argument("unknown file type '" + c.args[1] + "' for " + c.name + "; only '" +
                                type_word + "' is known");
  // The system would see the name only up to its first NUL, another file.
  if (c.args[0].find('\0') != std::string::npos)
    throw std::invalid_argument("a file name cannot hold a NUL character");
}

void do_read(shell_state& s, const command& c) {
  check_arguments(c, 2, "lp", "read FILE [lp]");
  std::vector<std::string> warnings;
  model loaded = read_lp(c.args[0], &warnings);
  for (const std::string& warning : warnings)
    s.log << "Warning: '" << loaded.file_name << "': " << warning << '\n';
  glp_prob* problem = loaded.problem.get();
  s.log << "Read '" << loaded.file_name << "': " << counted(glp_get_num_rows(problem), "row")
        << ", " << counted(glp_get_num_cols(problem), "column") << " (" << glp_get_num_int(problem)
        << " integer).\n";
  s.current = std::move(loaded);
  s.solution.reset();
}

void do_opt(shell_state& s, const command& c) {
  if (!c.args.empty()) throw std::invalid_argument("usage: " + c.name);
  if (!s.current) throw std::runtime_error("no model loaded; use 'read FILE' first");
  s.solution.reset();
  const solve_result result = solve(*s.current);
  if (result.outcome == solve_outcome::error) throw std::runtime_error(describe(result));
  s.log << describe(result) << '\n';
  if (has_solution(result)) s.solution = result;
}

// Asks on the log and reads the answer from the next input line: y or yes
// agrees, n or no declines, in any case. The end of input or any other answer
// throws, so the old file is kept and the write counts as failed.
bool confirm_overwrite(shell_state& s, const std::string& path) {
  s.log << "File '" << path << "' exists; overwrite? (y/n) ";
  std::string answer;
  if (!std::getline(s.in, answer)) {
    s.log << '\n';
    throw std::runtime_error("no answer at the end of input; '" + path + "' kept");
  }
  const std::string_view reply = trim(answer);
  if (s.options.echo) s.log << reply << '\n';
  std::string word(reply);
  for (char& ch : word) ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
  if (word == "y" || word == "yes") return true;
  if (word == "n" || word == "no") return false;
  throw std::runtime_error("answer '" + std::string(reply) + "' is neither y nor n; '" + path +
                           "' kept");
}

void do_write(shell_state& s, const command& c) {
  check_arguments(c, 2, "sol", "write FILE [sol]");
  if (!s.solution) throw std::runtime_error("no solution to write; 'opt' has not found one");
  const std::string& path = c.args[0];
  struct stat status;
  if (::stat(path.c_str(), &status) == 0) {
    if (S_ISDIR(status.st_mode)) throw file_error("cannot write", path, errno_text(EISDIR));
    // The solution replaces the file by renaming over it, which would
    // turn a device or a pipe into a plain file.
    if (!S_ISREG(status.st_mode)) throw file_error("cannot write", path, "not a regular file");
    if (!confirm_overwrite(s, path)) {
      s.log << "File '" << path << "' kept.\n";
      return;
    }
  }
  write_file_atomically(
      path, [&s](buffered_file& out) { write_solution_xml(out, *s.current, *s.solution); });
  s.log << "Solution written to '" << path << "'.\n";
}

void execute(shell_state& s, const command& c) {
  if (c.name == "read")
    do_read(s, c);
  else if (c.name == "opt" || c.name == "optimize")
    do_opt(s, c);
  else if (c.name == "write")
    do_write(s, c);
  else if (c.name == "help")
    print_commands(s.log);
  else if (c.name == "y" || c.name == "n")
    s.log << "Note: no question pending; '" << c.name << "' passed over.\n";
  else
    throw std::invalid_argument("unknown command '" + c.name + "'; 'help' lists the commands");
}

}  // namespace

int run_shell(std::istream& in, std::ostream& log, const shell_options& options) {
  shell_state s{in, log, options, std::nullopt, std::nullopt};
  bool failed = false;
  std::string line;
  for (;;) {
    log << prompt;
    if (!std::getline(in, line)) {
      log << '\n';
      break;
    }
    if (options.echo) log << trim(line) << '\n';
    const command c = parse_command(line);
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
         "  opt, optimize      solve the loaded model\n"
         "  write FILE [sol]   write the last solution to FILE as XML; asks before\n"
         "                     replacing an existing FILE and reads the answer (y/n)\n"
         "                     from the next line\n"
         "  help               list the commands\n"
         "  quit               leave the shell; the end of input does the same\n";
}

}  // namespace mipshell
