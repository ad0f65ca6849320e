// Line editing and a history for commands typed at a terminal, with the
// editline library's readline interface on standard input and output. The
// history lives as long as the editor; nothing is written to disk.
#ifndef MIPSHELL_LINE_EDITOR_H
#define MIPSHELL_LINE_EDITOR_H

#include <string>

namespace mipshell {

class line_editor {
 public:
  line_editor();
  line_editor(const line_editor&) = delete;
  line_editor& operator=(const line_editor&) = delete;

  // Shows prompt, lets the user edit one line and recall earlier ones, and
  // stores it in line; a line that is not blank joins the history. Returns
  // false at the end of input.
  bool read_line(const char* prompt, std::string& line);
};

}  // namespace mipshell

#endif
