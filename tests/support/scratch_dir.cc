/*
 * Puts temporary changes to the file system and process into object lifetimes, and moves file
 * content in and out as whole strings. The constructors of ScratchDir and InsideFolder make their
 * change or throw, and the destructors undo it. The working folder belongs to the whole process,
 * so nested InsideFolder objects must end in reverse order.
 */
#include "tests/support/scratch_dir.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>
#include <stdexcept>

namespace mrd_test {

ScratchDir::ScratchDir(const std::string& name_hint) {
  std::string pattern = (std::filesystem::temp_directory_path() / (name_hint + "-XXXXXX")).string();
  // mkdtemp replaces the X's in place, so `pattern` holds the real folder name afterwards.
  if (::mkdtemp(pattern.data()) == nullptr) {
    throw std::runtime_error("cannot make a scratch folder from " + pattern);
  }
  path_ = pattern;
}

ScratchDir::~ScratchDir() {
  std::error_code ignored;
  // Tests may leave folders without write permission behind; open them up first.
  for (auto it = std::filesystem::recursive_directory_iterator(path_, ignored);
       it != std::filesystem::recursive_directory_iterator(); it.increment(ignored)) {
    // is_directory follows links; without the second test, a link to a folder would change
    // permissions outside the scratch folder.
    if (it->is_directory(ignored) && !it->is_symlink(ignored)) {
      // The iterator enters a folder only on the next increment, so permissions added here already
      // count for that step.
      std::filesystem::permissions(it->path(), std::filesystem::perms::owner_all,
                                   std::filesystem::perm_options::add, ignored);
    }
  }
  std::filesystem::remove_all(path_, ignored);
}

std::vector<std::string> ScratchDir::entries() const {
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(path_)) {
    names.push_back(entry.path().filename().string());
  }
  // Directory iteration has no fixed order.
  std::sort(names.begin(), names.end());
  return names;
}

void ScratchDir::clear() const {
  for (const auto& entry : std::filesystem::directory_iterator(path_)) {
    std::filesystem::remove_all(entry.path());
  }
}

std::set<std::string> files_below(const std::filesystem::path& root) {
  std::set<std::string> files;
  for (const auto& entry : std::filesystem::recursive_directory_iterator(root)) {
    if (!entry.is_directory()) files.insert(entry.path().lexically_relative(root).string());
  }
  return files;
}

InsideFolder::InsideFolder(const std::filesystem::path& folder)
    : previous_(::open(".", O_RDONLY | O_DIRECTORY | O_CLOEXEC)) {
  if (previous_ < 0 || ::chdir(folder.c_str()) != 0) {
    // Saved first because close may overwrite errno.
    const int error = errno;
    // The destructor does not run when the constructor throws, so the descriptor is closed here.
    if (previous_ >= 0) ::close(previous_);
    throw std::runtime_error("cannot enter " + folder.string() + ": " + std::strerror(error));
  }
}

InsideFolder::~InsideFolder() {
  if (::fchdir(previous_) != 0) std::abort();
  ::close(previous_);
}

std::string read_file(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) throw std::runtime_error("cannot read " + path);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

std::vector<std::string> read_lines(const std::string& path) {
  return split_lines(read_file(path));
}

void write_file(const std::string& path, const std::string& text) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out << text;
  // Flushing brings out a late write error here; the stream's destructor would swallow it.
  if (!out.flush()) throw std::runtime_error("cannot write " + path);
}

std::vector<std::string> split_lines(std::string_view text) {
  std::vector<std::string> lines;
  while (!text.empty()) {
    const auto end = text.find('\n');
    lines.emplace_back(text.substr(0, end));
    // "a\n\nb" gives "a", "" and "b": the last round finds no '\n', so substr takes the rest and
    // all of it is dropped.
    text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
  }
  return lines;
}

}  // namespace mrd_test
