// Helpers for tests, fuzz targets and benchmarks that work with real files:
// a fresh folder that is removed afterwards, working inside a folder for a
// while, reading and writing whole files, and splitting text into lines.
#pragma once

#include <filesystem>
#include <set>
#include <string>
#include <string_view>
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
  // The path of `name` inside the folder.
  std::string file(const std::string& name) const { return (path_ / name).string(); }
  // The names of the folder's entries, sorted.
  std::vector<std::string> entries() const;
  // Removes everything inside the folder, leaving the folder itself.
  void clear() const;

 private:
  std::filesystem::path path_;
};

// Every entry below `root` that is not a folder, as paths relative to it.
std::set<std::string> files_below(const std::filesystem::path& root);

// Makes `folder` the working folder for the object's lifetime, then returns
// to the one that was current before. Throws std::runtime_error when the
// folder cannot be entered; aborts the process when the way back fails, for
// nothing that comes after could trust its relative paths.
class InsideFolder {
 public:
  explicit InsideFolder(const std::filesystem::path& folder);
  ~InsideFolder();
  InsideFolder(const InsideFolder&) = delete;
  InsideFolder& operator=(const InsideFolder&) = delete;

 private:
  int previous_;  // an open descriptor of the folder to return to
};

// The whole file, byte for byte. Throws std::runtime_error when it cannot be
// read.
std::string read_file(const std::string& path);
// The lines of the file, as split_lines gives them.
std::vector<std::string> read_lines(const std::string& path);
// Replaces the file's content with `text`, byte for byte. Throws
// std::runtime_error when it cannot be written.
void write_file(const std::string& path, const std::string& text);

// Lines of `text`, split at '\n' and without it; text after the last '\n' is
// a line of its own, an empty remainder is none. Written apart from the
// library's line reader on purpose: tests and fuzz targets hold that reader
// to what this gives.
std::vector<std::string> split_lines(std::string_view text);

}  // namespace mrd_test
