// Entry point of the solver shell: checks the command line and runs the
// command loop on standard input and output, with line editing, a history,
// Tab completion and Ctrl-C that drops the line when the input is a terminal
// (the editline library's readline interface; the history lives as long as
// the process, nothing is written to disk), or
// on the commands given after the model file (a one-line run), which end
// the run as the end of input does.
// Only the executable links editline, so the tests and the fuzz targets of
// the command loop do without it.
#include <editline/readline.h>
#include <signal.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <functional>
#include <iostream>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "mipshell/shell/command_line.h"
#include "mipshell/shell/completion.h"
#include "mipshell/shell/descriptor_output.h"
#include "mipshell/shell/shell.h"

namespace {

// Set by Ctrl-C while a line is edited.
volatile std::sig_atomic_t line_interrupted = 0;

extern "C" void note_line_interrupt(int) { line_interrupted = 1; }

// The editor's next key from `stream`, or EOF at the end of input and once
// Ctrl-C was pressed, which ends the line being edited.
extern "C" int read_key(FILE* stream) {
  const int fd = stream != nullptr ? ::fileno(stream) : STDIN_FILENO;
  for (;;) {
    if (line_interrupted != 0) return EOF;
    unsigned char key = 0;
    const ssize_t got = ::read(fd, &key, 1);
    if (got == 1) return key;
    if (got == 0 || errno != EINTR) return EOF;
  }
}

// The names of the last completion, handed out one by one.
std::vector<std::string> completion_names;
std::size_t next_completion = 0;

extern "C" char* next_completion_name(const char*, int state) {
  if (state == 0) next_completion = 0;
  if (next_completion >= completion_names.size()) return nullptr;
  return ::strdup(completion_names[next_completion++].c_str());
}

// Tab: the commands, settings and topics that fit where the word stands,
// else the editor's file names.
extern "C" char** complete_at_cursor(const char* word, int start, int) {
  std::optional<std::vector<std::string>> names =
      mipshell::complete_word(std::string_view(rl_line_buffer, start), word);
  if (!names) return nullptr;
  rl_attempted_completion_over = 1;
  if (names->empty()) return nullptr;
  completion_names = std::move(*names);
  return rl_completion_matches(word, next_completion_name);
}

class LineEditor {
 public:
  LineEditor() {
    // The name under which an ~/.editrc can set this program's key bindings.
    rl_readline_name = "mipshell";
    rl_getc_function = read_key;
    rl_attempted_completion_function = complete_at_cursor;
    rl_initialize();
    using_history();
  }
  LineEditor(const LineEditor&) = delete;
  LineEditor& operator=(const LineEditor&) = delete;

  // Shows `prompt`, lets the user edit one line and recall earlier ones, and
  // stores it in `line`; a line that is not blank joins the history. Returns
  // false at the end of input.
  // Ctrl-C drops the line being edited and shows the prompt again.
  bool read_line(const char* prompt, std::string& line) {
    std::unique_ptr<char, void (*)(void*)> text(nullptr, std::free);
    for (;;) {
      text.reset(read_line_or_interrupt(prompt));
      if (text || line_interrupted == 0) break;
      std::fputs("\n", stdout);
      std::fflush(stdout);
    }
    if (!text) return false;
    line = text.get();
    if (!mipshell::trim(line).empty()) add_history(text.get());
    return true;
  }

 private:
  // readline's line, with Ctrl-C caught meanwhile (no restart of the read
  // it breaks); nullptr at the end of input or after Ctrl-C.
  static char* read_line_or_interrupt(const char* prompt) {
    line_interrupted = 0;
    struct sigaction catching {};
    catching.sa_handler = note_line_interrupt;
    sigemptyset(&catching.sa_mask);
    struct sigaction before {};
    ::sigaction(SIGINT, &catching, &before);
    char* text = readline(prompt);
    ::sigaction(SIGINT, &before, nullptr);
    return text;
  }
};

// Writes text to standard output; on failure, one line on standard error
// with the reason. Returns the exit status: 0 when all of it got there.
int print_to_standard_output(const std::function<void(std::ostream&)>& print) {
  mipshell::DescriptorOutput buffer(STDOUT_FILENO);
  std::ostream out(&buffer);
  print(out);
  out.flush();
  if (buffer.error() == 0 && out) return 0;
  std::cerr << "mipshell: cannot write to standard output: "
            << std::strerror(buffer.error() != 0 ? buffer.error() : EIO) << '\n';
  return 1;
}

}  // namespace

int main(int argc, char** argv) {
  std::ios::sync_with_stdio(false);
  const std::string_view first = argc > 1 ? argv[1] : "";
  if (argc == 2 && first == "--help") {
    return print_to_standard_output([](std::ostream& out) { mipshell::print_usage(out); });
  }
  if (argc == 2 && first == "--version") {
    return print_to_standard_output(
        [](std::ostream& out) { out << "mipshell " << MIPSHELL_VERSION << '\n'; });
  }
  // One model file may be named, then the commands to run on it; a first
  // argument that looks like an option is a mistake.
  if (argc >= 2 && (first.empty() || first.front() == '-')) {
    std::cerr << "mipshell: unexpected argument '" << first
              << "'; 'mipshell --help' lists the usage\n";
    return 2;
  }
  // The log shows each command on a line of its own.
  for (int k = 2; k < argc; ++k) {
    if (std::strchr(argv[k], '\n') != nullptr) {
      std::cerr << "mipshell: a command cannot span lines; give each one as an argument of its "
                   "own\n";
      return 2;
    }
  }
  // The model file is read by a read command, where a name with a blank or
  // a first double quote is one word only in double quotes, which it cannot
  // hold.
  const bool quoted = first.find_first_of(" \t") != std::string_view::npos ||
                      (!first.empty() && first.front() == '"');
  if (quoted && first.find('"') != std::string_view::npos) {
    std::cerr << "mipshell: a model file's name cannot hold a double quote as well as a blank "
                 "or at its start\n";
    return 2;
  }
  try {
    mipshell::ShellOptions options;
    if (argc >= 2) {
      options.startup_lines.push_back(quoted ? "read \"" + std::string(first) + '"'
                                             : "read " + std::string(first));
    }
    const bool one_line = argc > 2;
    for (int k = 2; k < argc; ++k) options.startup_lines.emplace_back(argv[k]);
    // A one-line run reads nothing from standard input, so it runs as a
    // script does wherever that comes from, and it ends at the first command
    // that fails.
    const bool terminal = !one_line && ::isatty(STDIN_FILENO) != 0;
    options.echo = !terminal;
    options.interactive = terminal;
    options.read_input = !one_line;
    options.stop_on_error = one_line;
    // Line editing and a history only for a person at a terminal; input from
    // a file or a pipe is read as before.
    std::optional<LineEditor> editor;
    if (terminal) {
      editor.emplace();
      options.read_line = [&editor](const char* prompt, std::string& line) {
        return editor->read_line(prompt, line);
      };
    }
    // The log goes to standard output through a buffer that remembers why
    // a write failed: a log that cannot be written fails the run.
    mipshell::DescriptorOutput log_buffer(STDOUT_FILENO);
    std::ostream log(&log_buffer);
    // Everything written shows before the shell waits for input, the
    // overwrite question above all.
    std::cin.tie(&log);
    const int status = mipshell::run_shell(std::cin, log, options);
    log.flush();
    if (log_buffer.error() != 0 || !log) {
      std::cerr << "mipshell: cannot write the log to standard output: "
                << std::strerror(log_buffer.error() != 0 ? log_buffer.error() : EIO) << '\n';
      return 1;
    }
    return status;
  } catch (const std::exception& e) {
    std::cerr << "mipshell: " << e.what() << '\n';
    return 1;
  }
}
