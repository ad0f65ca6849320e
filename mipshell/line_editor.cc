#include "line_editor.h"

#include <editline/readline.h>

#include <cstdlib>
#include <memory>

#include "command.h"

namespace mipshell {

line_editor::line_editor() {
  // The name under which an ~/.editrc can set this program's key bindings.
  rl_readline_name = "mipshell";
  rl_initialize();
  using_history();
}

bool line_editor::read_line(const char* prompt, std::string& line) {
  const std::unique_ptr<char, void (*)(void*)> text(readline(prompt), std::free);
  if (!text) return false;
  line = text.get();
  if (!trim(line).empty()) add_history(text.get());
  return true;
}

}  // namespace mipshell
