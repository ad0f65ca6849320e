#include "mipshell/io/name_index.h"

#include <sys/mman.h>

#include <algorithm>
#include <cstring>
#include <new>

namespace mipshell {

namespace {

// The table grows before more than kLoadNumerator / kLoadDenominator of its
// slots are in use: linear probing then finds a name or an empty slot within
// a cache line or two.
constexpr std::size_t kLoadNumerator = 5;
constexpr std::size_t kLoadDenominator = 8;
constexpr std::size_t kFirstCapacity = 64;
// The largest table: slot positions must fit the 32 bits of hash that a
// long name's key keeps. It holds more names than a NameList may.
constexpr std::size_t kMaxCapacity = std::size_t{1} << 32;
constexpr std::size_t kHugePage = std::size_t{2} << 20;
// Names of one stem whose trailing numbers (of up to kMaxRunDigits digits)
// differ only in their last kRunBits bits share a home of kRun slots.
constexpr int kRunBits = 3;
constexpr std::size_t kRun = std::size_t{1} << kRunBits;
constexpr std::size_t kMaxRunDigits = 18;

std::uint64_t mix(std::uint64_t x) {
  x ^= x >> 30;
  x *= 0xbf58476d1ce4e5b9ULL;
  x ^= x >> 27;
  x *= 0x94d049bb133111ebULL;
  x ^= x >> 31;
  return x;
}

// The bytes mapped for a table of `bytes` bytes: whole huge pages from one on.
std::size_t mapped_length(std::size_t bytes) {
  return bytes < kHugePage ? bytes : (bytes + kHugePage - 1) / kHugePage * kHugePage;
}

// Maps `bytes` of fresh zeros (anonymous pages read as zeros, so every slot
// starts empty), aligned to huge pages from one on and marked for them.
// Throws std::bad_alloc when the system gives no memory.
void* map_zeros(std::size_t bytes) {
  const std::size_t length = mapped_length(bytes);
  const std::size_t extra = bytes < kHugePage ? 0 : kHugePage;
  void* memory =
      ::mmap(nullptr, length + extra, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
  if (memory == MAP_FAILED) throw std::bad_alloc();
  if (extra == 0) return memory;
  char* raw = static_cast<char*>(memory);
  const std::uintptr_t address = reinterpret_cast<std::uintptr_t>(raw);
  char* aligned = raw + (kHugePage - address % kHugePage) % kHugePage;
  if (aligned > raw) ::munmap(raw, static_cast<std::size_t>(aligned - raw));
  char* end = aligned + length;
  if (raw + length + extra > end) {
    ::munmap(end, static_cast<std::size_t>(raw + length + extra - end));
  }
  // Only advice: without huge pages the table works the same, more slowly.
  ::madvise(aligned, length, MADV_HUGEPAGE);
  return aligned;
}

// A hash of the bytes of `text`.
std::uint64_t hash_bytes(std::string_view text) {
  std::uint64_t h = 0x9e3779b97f4a7c15ULL ^ text.size();
  std::size_t i = 0;
  for (; i + 8 <= text.size(); i += 8) {
    std::uint64_t word;
    std::memcpy(&word, text.data() + i, 8);
    h = (h ^ word) * 0xff51afd7ed558ccdULL;
    h ^= h >> 32;
  }
  std::uint64_t tail = 0;
  if (i < text.size()) std::memcpy(&tail, text.data() + i, text.size() - i);
  return mix(h ^ tail);
}

}  // namespace

NameIndex::~NameIndex() {
  if (slots_ != nullptr) ::munmap(slots_, mapped_length(capacity_ * sizeof(Slot)));
}

void NameIndex::plan(std::size_t names) {
  std::size_t capacity = kFirstCapacity;
  while (capacity < kMaxCapacity && capacity / kLoadDenominator * kLoadNumerator < names) {
    capacity *= 2;
  }
  planned_ = capacity;
}

std::uint64_t NameIndex::hash(std::string_view name) {
  std::size_t stem = name.size();
  while (stem > 0 && name[stem - 1] >= '0' && name[stem - 1] <= '9') --stem;
  const std::size_t digits = name.size() - stem;
  if (digits == 0 || digits > kMaxRunDigits) return hash_bytes(name);
  std::uint64_t number = 0;
  for (std::size_t k = stem; k < name.size(); ++k) {
    number = number * 10 + static_cast<std::uint64_t>(name[k] - '0');
  }
  // The stem, the count of digits and the number less its last bits pick
  // the home; the last bits place the name within it.
  const std::uint64_t group = mix((number >> kRunBits) ^ (std::uint64_t{digits} << 58));
  const std::uint64_t h = mix(hash_bytes(name.substr(0, stem)) ^ group);
  return (h & ~std::uint64_t{kRun - 1}) | (number & (kRun - 1));
}

NameIndex::Probe NameIndex::probe_of(std::string_view name) {
  Probe probe{name, hash(name), Slot{}};
  probe.slot.length = static_cast<std::uint8_t>(std::min<std::size_t>(name.size(), 255));
  if (name.size() <= kKey) {
    std::memcpy(probe.slot.key, name.data(), name.size());
  } else {
    std::memcpy(probe.slot.key, name.data(), kPrefix);
    const std::uint32_t low = static_cast<std::uint32_t>(probe.hash);
    std::memcpy(probe.slot.key + kPrefix, &low, sizeof low);
  }
  return probe;
}

std::size_t NameIndex::locate(const NameList& names, const Probe& probe) const {
  const std::size_t mask = capacity_ - 1;
  for (std::size_t at = static_cast<std::size_t>(probe.hash) & mask;; at = (at + 1) & mask) {
    const Slot& slot = slots_[at];
    if (slot.index_plus_1 == 0) return at;
    // Length and key at once; a long name is confirmed from the list.
    if (std::memcmp(&slot.length, &probe.slot.length, 1 + kKey) == 0 &&
        (probe.name.size() <= kKey ||
         names[static_cast<int>(slot.index_plus_1) - 1] == probe.name)) {
      return at;
    }
  }
}

void NameIndex::grow() {
  const std::size_t capacity =
      capacity_ == 0 ? std::max(kFirstCapacity, planned_) : std::min(capacity_ * 2, kMaxCapacity);
  if (capacity == capacity_) throw std::bad_alloc();
  Slot* slots = static_cast<Slot*>(map_zeros(capacity * sizeof(Slot)));
  const std::size_t mask = capacity - 1;
  for (std::size_t k = 0; k < capacity_; ++k) {
    const Slot& slot = slots_[k];
    if (slot.index_plus_1 == 0) continue;
    // A short name's key is the name; a long one's keeps the hash's low
    // 32 bits, all that a position in the largest table uses.
    std::uint64_t h;
    if (slot.length <= kKey) {
      h = hash(std::string_view(slot.key, slot.length));
    } else {
      std::uint32_t low;
      std::memcpy(&low, slot.key + kPrefix, sizeof low);
      h = low;
    }
    std::size_t at = static_cast<std::size_t>(h) & mask;
    while (slots[at].index_plus_1 != 0) at = (at + 1) & mask;
    slots[at] = slot;
  }
  if (slots_ != nullptr) ::munmap(slots_, mapped_length(capacity_ * sizeof(Slot)));
  slots_ = slots;
  capacity_ = capacity;
}

int NameIndex::find(const NameList& names, std::string_view name) const {
  if (capacity_ == 0) return -1;
  const Slot& slot = slots_[locate(names, probe_of(name))];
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
  if ((used_ + 1) * kLoadDenominator > capacity_ * kLoadNumerator) grow();
  const Probe probe = probe_of(name);
  Slot& slot = slots_[locate(names, probe)];
  if (slot.index_plus_1 != 0) {
    *added = false;
    last_ = static_cast<int>(slot.index_plus_1) - 1;
    return last_;
  }
  const int index = names.add(name);
  last_ = index;
  slot = probe.slot;
  slot.index_plus_1 = static_cast<std::uint32_t>(index) + 1;
  ++used_;
  *added = true;
  return index;
}

}  // namespace mipshell
