/*
 * Keeps one scratch folder per process, whose path the other functions get from fuzz_folder(), so
 * whichever runs first creates it. Failing to create it, to write an input or to change folder
 * goes through fuzz_check and aborts. InsideFuzzFolder changes the working folder of the whole
 * process, so nested objects must end in reverse order of their creation.
 */
#include "fuzz/fuzz_folder.h"

#include <fcntl.h>
#include <stdlib.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "fuzz/fuzz_check.h"

namespace mrd_fuzz {
namespace {

namespace fs = std::filesystem;

void remove_folder() {
  std::error_code ignored;
  fs::remove_all(fuzz_folder(), ignored);
}

}  // namespace

// The path lives on the heap and is never freed, so that it outlives every
// static object and is still there when the exit handler removes the folder.
const std::string& fuzz_folder() {
  static const std::string* const folder = [] {
    auto* pattern = new std::string((fs::temp_directory_path() / "mrd-fuzz-XXXXXX").string());
    fuzz_check(::mkdtemp(pattern->data()) != nullptr, "cannot make the scratch folder");
    std::atexit(remove_folder);
    return pattern;
  }();
  return *folder;
}

std::string write_input(const std::string& name, const std::uint8_t* data, std::size_t size) {
  const std::string path = (fs::path(fuzz_folder()) / name).string();
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
  // close() flushes what is still buffered, and a failed open or write leaves failbit set, so the
  // one check below covers all three steps.
  out.close();
  fuzz_check(!out.fail(), "cannot write the input file");
  return path;
}

void clear_fuzz_folder() {
  for (const fs::directory_entry& entry : fs::directory_iterator(fuzz_folder())) {
    fs::remove_all(entry.path());
  }
}

// Holding a descriptor instead of a path lets fchdir return even if the old folder has been
// renamed meanwhile.
InsideFuzzFolder::InsideFuzzFolder() : previous_(::open(".", O_RDONLY | O_DIRECTORY | O_CLOEXEC)) {
  fuzz_check(previous_ >= 0, "cannot open the working folder");
  fuzz_check(::chdir(fuzz_folder().c_str()) == 0, "cannot enter the scratch folder");
}

InsideFuzzFolder::~InsideFuzzFolder() {
  fuzz_check(::fchdir(previous_) == 0, "cannot return to the working folder");
  ::close(previous_);
}

}  // namespace mrd_fuzz
