// Capture of GLPK's terminal output. While a capture is alive, everything the
// library would print goes into a string instead of the process's standard
// output, so the shell decides what reaches its log and can parse the
// library's error messages.
#ifndef MIPSHELL_GLPK_CAPTURE_H
#define MIPSHELL_GLPK_CAPTURE_H

#include <string>

namespace mipshell {

class glpk_capture {
 public:
  // Installs the terminal hook; the previous hook is not restored, the
  // destructor removes the hook. Captures do not nest.
  glpk_capture();
  ~glpk_capture();
  glpk_capture(const glpk_capture&) = delete;
  glpk_capture& operator=(const glpk_capture&) = delete;

  // All text the library printed since the capture began.
  const std::string& text() const { return captured; }

 private:
  static int receive(void* self, const char* text);

  std::string captured;
};

}  // namespace mipshell

#endif
