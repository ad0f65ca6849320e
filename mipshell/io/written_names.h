// The names a writer puts in place of those its format cannot hold: each
// made from the name it replaces and unlike every other name of the model,
// with the words of the warning that lists the changes.
#pragma once

#include <cstddef>
#include <limits>
#include <string>
#include <string_view>
#include <unordered_set>
#include <utility>
#include <vector>

#include "mipshell/model/model.h"

namespace mipshell {

// One name written other than it stands in the model; `kind` is "column",
// "row", "objective", "SOS set" or "indicator constraint".
struct NameChange {
  const char* kind;
  std::string from;
  std::string to;
};

// Picks new names that differ from every name noted as taken and from each
// other. Meant for the few models that need new names: it copies each name
// it notes.
class NewNames {
 public:
  explicit NewNames(std::size_t max_length = std::numeric_limits<std::size_t>::max())
      : max_length_(max_length) {}

  void take(std::string_view name) { taken_.emplace(name); }
  void take(const NameList& names);

  // `wanted` (at most max_length characters) if no name taken has it, else
  // the first of wanted_1, wanted_2, ... that none has, `wanted` cut short
  // where the number would make it too long. The name returned counts as
  // taken from then on.
  std::string pick(std::string wanted);

 private:
  std::size_t max_length_;
  std::unordered_set<std::string> taken_;
};

// Fills `own` with `names` as written: name `i` as it is where
// `must_change(i)` (asked once of each name, in order) is false, else the
// name that `picker` picks from `repair(name)`, or from `made_up` and `i` + 1
// for an empty name, noted in `changes` as a change of `kind`.
template <typename MustChange, typename Repair>
void replace_names(const NameList& names, MustChange must_change, Repair repair, const char* kind,
                   const char* made_up, NewNames& picker, NameList& own,
                   std::vector<NameChange>& changes) {
  for (int i = 0; i < names.size(); ++i) {
    const std::string_view name = names[i];
    if (!must_change(i)) {
      own.add(name);
      continue;
    }
    std::string to = picker.pick(name.empty() ? made_up + std::to_string(i + 1) : repair(name));
    own.add(to);
    changes.push_back({kind, std::string(name), std::move(to)});
  }
}

// The warning for `changes` (not empty): how many names were changed, why,
// and the first three, as in "renamed 5 names that the LP format cannot
// hold: column '1x' -> '_1x', row 'a b' -> 'a_b', column 'x-y' -> 'x_y' and
// 2 more" for `why` "that the LP format cannot hold".
std::string renaming_warning(std::string_view why, const std::vector<NameChange>& changes);

}  // namespace mipshell
