#include "glpk_capture.h"

#include <glpk.h>

namespace mipshell {

glpk_capture::glpk_capture() { glp_term_hook(&glpk_capture::receive, this); }

glpk_capture::~glpk_capture() { glp_term_hook(nullptr, nullptr); }

int glpk_capture::receive(void* self, const char* text) {
  static_cast<glpk_capture*>(self)->captured += text;
  return 1;  // non-zero: the library prints nothing itself
}

}  // namespace mipshell
