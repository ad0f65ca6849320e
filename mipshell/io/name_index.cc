#include "mipshell/io/name_index.h"

#include <sys/mman.h>

#include <algorithm>
#include <cstring>
#include <new>

namespace mipshell {

namespace {

std::uint64_t mix(std::uint64_t x) {
  x ^= x >> 30;
  x *= 0xbf58476d1ce4e5b9ULL;
  x ^= x >> 27;
  x *= 0x94d049bb133111ebULL;
  x ^= x >> 31;
  return x;
}

}  // namespace

NameIndex::~NameIndex() {
  if (slots_ != nullptr) ::munmap(slots_, capacity_ * sizeof(Slot));
}

std::uint64_t NameIndex::hash(std::string_view name) {
  std::uint64_t h = 0x9e3779b97f4a7c15ULL ^ name.size();
  std::size_t i = 0;
  for (; i + 8 <= name.size(); i += 8) {
    std::uint64_t word;
    std::memcpy(&word, name.data() + i, 8);
    h = mix(h ^ word);
  }
  std::uint64_t tail = 0;
  if (i < name.size()) std::memcpy(&tail, name.data() + i, name.size() - i);
  return mix(h ^ tail);
}

bool NameIndex::matches(const Slot& slot, const NameList& names, std::string_view name) {
  const std::size_t length = std::min<std::size_t>(name.size(), 255);
  if (slot.length != length) return false;
  const std::size_t inline_length = std::min(name.size(), kPrefix);
  if (std::memcmp(slot.prefix, name.data(), inline_length) != 0) return false;
  return name.size() <= kPrefix || names[static_cast<int>(slot.index_plus_1) - 1] == name;
}

std::size_t NameIndex::locate(const NameList& names, std::string_view name, std::uint64_t h) const {
  const std::size_t mask = capacity_ - 1;
  for (std::size_t at = static_cast<std::size_t>(h) & mask;; at = (at + 1) & mask) {
    const Slot& slot = slots_[at];
    if (slot.index_plus_1 == 0 || matches(slot, names, name)) return at;
  }
}

void NameIndex::grow(const NameList& names) {
  const std::size_t capacity = capacity_ == 0 ? 64 : capacity_ * 2;
  const std::size_t bytes = capacity * sizeof(Slot);
  // Fresh anonymous pages read as zeros: every slot starts empty.
  void* memory = ::mmap(nullptr, bytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
  if (memory == MAP_FAILED) throw std::bad_alloc();
  Slot* slots = static_cast<Slot*>(memory);
  const std::size_t mask = capacity - 1;
  for (std::size_t k = 0; k < capacity_; ++k) {
    const Slot& slot = slots_[k];
    if (slot.index_plus_1 == 0) continue;
    const std::string_view name = slot.length <= kPrefix
                                      ? std::string_view(slot.prefix, slot.length)
                                      : names[static_cast<int>(slot.index_plus_1) - 1];
    std::size_t at = static_cast<std::size_t>(hash(name)) & mask;
    while (slots[at].index_plus_1 != 0) at = (at + 1) & mask;
    slots[at] = slot;
  }
  if (slots_ != nullptr) ::munmap(slots_, capacity_ * sizeof(Slot));
  slots_ = slots;
  capacity_ = capacity;
}

int NameIndex::find(const NameList& names, std::string_view name) const {
  if (capacity_ == 0) return -1;
  const Slot& slot = slots_[locate(names, name, hash(name))];
  return static_cast<int>(slot.index_plus_1) - 1;
}

int NameIndex::find_or_add(NameList& names, std::string_view name, bool* added) {
  // Names often come in the order in which they were first added (a
  // declaration section after the rows): the one after the last found is
  // tried first, from the list itself, which is read in order.
  const int guess = last_ + 1;
  if (guess > 0 && guess < names.size() && names[guess] == name) {
    last_ = guess;
    *added = false;
    return guess;
  }
  if (4 * (used_ + 1) > 3 * capacity_) grow(names);
  const std::size_t at = locate(names, name, hash(name));
  Slot& slot = slots_[at];
  if (slot.index_plus_1 != 0) {
    *added = false;
    last_ = static_cast<int>(slot.index_plus_1) - 1;
    return last_;
  }
  const int index = names.add(name);
  last_ = index;
  slot.index_plus_1 = static_cast<std::uint32_t>(index) + 1;
  slot.length = static_cast<std::uint8_t>(std::min<std::size_t>(name.size(), 255));
  std::memcpy(slot.prefix, name.data(), std::min(name.size(), kPrefix));
  ++used_;
  *added = true;
  return index;
}

}  // namespace mipshell
