// A hash index over the names of a NameList: finds a name's index without
// a std::string per name, for readers that look names up millions of times.
// Open addressing with linear probing in a table of a power of 2 slots, kept
// at most five eighths full. Names in models mostly are a stem and a number
// counted up (x1, x2, ...), and come in that order: the hash gives the names
// of one stem whose numbers differ only in their last bits one home of a few
// slots, so that a run of them is found within a cache line or two rather
// than in a line each. Each slot holds an index, the name's length and
// a key: a name of up to 11 characters whole, a longer one's first
// characters and 32 bits of its hash. A look-up thus compares within the slot
// and touches the list only to confirm a long name, and the table grows
// without reading the names again. A name that follows, in the list, the one
// looked up last is found without the table at all. The table lies in pages
// of its own, huge ones where the system gives them, so that look-ups spread
// over hundreds of megabytes do not also miss the address translation cache.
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

  // Plans room for about `names` names: the table, made at the first add,
  // starts at the size that holds them. Only a plan: no memory is taken, and
  // the table grows past it as needed.
  void plan(std::size_t names);

  // The index of `name` among the indexed names of `names`, or -1.
  int find(const NameList& names, std::string_view name) const;

  // The index of `name`; when it is not indexed yet, appends it to `names`,
  // indexes it and sets `*added`. Throws std::bad_alloc when memory runs out.
  int find_or_add(NameList& names, std::string_view name, bool* added);

 private:
  static constexpr std::size_t kKey = 11;    // the key's bytes
  static constexpr std::size_t kPrefix = 7;  // a long name's characters in the key
  struct Slot {
    std::uint32_t index_plus_1;  // 0: empty
    std::uint8_t length;         // the name's length, 255 for 255 or more
    char key[kKey];
  };
  static_assert(sizeof(Slot) == 16, "four slots to a cache line");

  // A look-up's name with its hash and the slot it would fill.
  struct Probe {
    std::string_view name;
    std::uint64_t hash;
    Slot slot;  // index_plus_1 left 0
  };

  // The name's hash, whose low bits give its home slot.
  static std::uint64_t hash(std::string_view name);
  static Probe probe_of(std::string_view name);
  // The slot where the probe's name is or would go.
  std::size_t locate(const NameList& names, const Probe& probe) const;
  void grow();

  Slot* slots_ = nullptr;     // capacity_ slots, from map_slots
  std::size_t capacity_ = 0;  // a power of 2, or 0
  std::size_t used_ = 0;
  std::size_t planned_ = 0;  // the first capacity, from plan()
  int last_ = -1;            // the index that find_or_add gave last
};

}  // namespace mipshell
