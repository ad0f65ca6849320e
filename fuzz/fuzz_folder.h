// A private scratch folder for one fuzzing process. The readers under test
// take file names, so every target writes its input bytes to a file here.
// The folder is made on first use and removed when the process exits
// normally; a crashed run leaves it under the system's temporary folder.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace mrd_fuzz {

// The folder's absolute path; makes the folder on the first call. Aborts the
// process when it cannot be made: that is a fault of the machine, not of an
// input.
const std::string& fuzz_folder();

// Writes the `size` bytes at `data` to the file `name` in the folder,
// replacing it, and returns the file's path. Aborts when the file cannot be
// written.
std::string write_input(const std::string& name, const std::uint8_t* data, std::size_t size);

// Removes everything inside the folder, leaving the folder itself.
void clear_fuzz_folder();

// Makes the folder the working folder for the object's lifetime, so that
// relative names in a command script stay inside it, and then returns to the
// folder that was current before. The fuzzer itself keeps the start-up
// folder, where its corpus and artifact paths are relative to. Aborts when
// either change fails.
class InsideFuzzFolder {
 public:
  InsideFuzzFolder();
  ~InsideFuzzFolder();
  InsideFuzzFolder(const InsideFuzzFolder&) = delete;
  InsideFuzzFolder& operator=(const InsideFuzzFolder&) = delete;

 private:
  int previous_;  // an open descriptor of the folder to return to
};

}  // namespace mrd_fuzz
