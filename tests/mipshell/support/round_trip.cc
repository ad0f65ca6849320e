/*
 * Puts a model through a real file: the shell's writer for LP or MPS fills it, and only after
 * write_file_atomically has returned does the matching reader parse it, so the result comes from
 * the text alone.
 */
#include "tests/mipshell/support/round_trip.h"

#include "mipshell/io/lp_reader.h"
#include "mipshell/io/lp_writer.h"
#include "mipshell/io/mps_reader.h"
#include "mipshell/io/mps_writer.h"
#include "mipshell/io/whole_write.h"

namespace mipshell_test {

mipshell::Model through_lp(const mipshell::Model& m, const std::string& path) {
  mipshell::write_file_atomically(path,
                                  [&](mipshell::BufferedFile& out) { mipshell::write_lp(out, m); });
  return mipshell::read_lp(path);
}

mipshell::Model through_mps(const mipshell::Model& m, const std::string& path) {
  mipshell::write_file_atomically(
      path, [&](mipshell::BufferedFile& out) { mipshell::write_mps(out, m); });
  return mipshell::read_mps(path);
}

}  // namespace mipshell_test
