// Helpers for tests that work with real files: a fresh folder that is
// removed afterwards, and reading and writing whole files.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace mrd_test {

// A new empty folder under the system's temporary folder, removed with
// everything in it when the object goes away.
class ScratchDir {
 public:
  explicit ScratchDir(const std::string& name_hint = "mrd");
  ~ScratchDir();
  ScratchDir(const ScratchDir&) = delete;
  ScratchDir& operator=(const ScratchDir&) = delete;

  const std::filesystem::path& path() const { return path_; }
  std::string file(const std::string& name) const { return (path_ / name).string(); }

 private:
  std::filesystem::path path_;
};

std::string read_file(const std::string& path);
std::vector<std::string> read_lines(const std::string& path);
void write_file(const std::string& path, const std::string& text);

// Lines of `text`, split at '\n'; a final line terminator ends the last line.
std::vector<std::string> split_lines(const std::string& text);

}  // namespace mrd_test
