// A hash index over the names of a NameList: finds a name's index without
// a std::string per name, for readers that look names up millions of times.
// Open addressing with linear probing; each slot holds an index, the name's
// length and its first characters, so that most look-ups compare within the
// slot and never touch the list; a name that follows, in the list, the one
// looked up last is found without the table at all. The table doubles when
// three quarters full.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "mipshell/model/model.h"

namespace mipshell {

class NameIndex {
 public:
  NameIndex() = default;
  ~NameIndex();
  NameIndex(const NameIndex&) = delete;
  NameIndex& operator=(const NameIndex&) = delete;

  // The index of name among the indexed names of names, or -1.
  int find(const NameList& names, std::string_view name) const;

  // The index of name; when it is not indexed yet, appends it to names,
  // indexes it and sets *added. Throws std::bad_alloc when memory runs out.
  int find_or_add(NameList& names, std::string_view name, bool* added);

 private:
  static constexpr std::size_t kPrefix = 11;
  struct Slot {
    std::uint32_t index_plus_1;  // 0: empty
    std::uint8_t length;         // the name's length, 255 for 255 or more
    char prefix[kPrefix];        // its first characters, padded with zeros
  };

  static std::uint64_t hash(std::string_view name);
  static bool matches(const Slot& slot, const NameList& names, std::string_view name);
  // The slot where name is or would go.
  std::size_t locate(const NameList& names, std::string_view name, std::uint64_t h) const;
  void grow(const NameList& names);

  Slot* slots_ = nullptr;     // capacity_ slots in pages of their own
  std::size_t capacity_ = 0;  // a power of 2, or 0
  std::size_t used_ = 0;
  int last_ = -1;  // the index that find_or_add gave last
};

}  // namespace mipshell
