// mrd_static_iostream: a statically linked program that only sets up the C++
// streams, as both executables do before their first line of work. Timing it
// against mrd_static_true gives the cost of that set-up.
#include <iostream>

int main() {
  std::ios::sync_with_stdio(false);
  std::cout.flush();
  return 0;
}
