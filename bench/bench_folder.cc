/*
 * Hands out paths inside one temporary folder that a function-local static creates on the first
 * call and deletes during static destruction.
 */
#include "bench_folder.h"

#include <cstdlib>
#include <filesystem>
#include <stdexcept>
#include <system_error>

namespace mrd_bench {
namespace {

class Folder {
 public:
  Folder() {
    std::string pattern = (std::filesystem::temp_directory_path() / "mrd-bench-XXXXXX").string();
    // mkdtemp replaces the six X characters in place, so on success pattern holds the name of the
    // folder it made.
    if (::mkdtemp(pattern.data()) == nullptr) {
      throw std::runtime_error(pattern + ": cannot make the benchmarks' temporary folder");
    }
    path_ = pattern;
  }
  ~Folder() {
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
  }
  Folder(const Folder&) = delete;
  Folder& operator=(const Folder&) = delete;

  const std::filesystem::path& path() const { return path_; }

 private:
  std::filesystem::path path_;
};

}  // namespace

std::string bench_file(const std::string& name) {
  static const Folder folder;
  return (folder.path() / name).string();
}

}  // namespace mrd_bench
