/*
 * Makes replacement names unique by trying numbered variants against one growing set of taken
 * names, and words the warning that lists the changes.
 */
#include "mipshell/io/written_names.h"

#include <algorithm>
#include <utility>

namespace mipshell {

void NewNames::take(const NameList& names) {
  for (int i = 0; i < names.size(); ++i) take(names[i]);
}

std::string NewNames::pick(std::string wanted) {
  // The insertion is test and reservation in one: it fails on a name already taken.
  if (taken_.insert(wanted).second) return wanted;
  for (unsigned long long k = 1;; ++k) {
    const std::string suffix = "_" + std::to_string(k);
    // With a limit of 8, "capacity" and "_1" give "capaci_1"; the inner minimum keeps the unsigned
    // subtraction from wrapping.
    std::string name = wanted.substr(0, max_length_ - std::min(max_length_, suffix.size()));
    name += suffix;
    if (taken_.insert(name).second) return name;
  }
}

std::string renaming_warning(std::string_view why, const std::vector<NameChange>& changes) {
  constexpr std::size_t kShown = 3;
  const std::size_t count = changes.size();
  std::string text = "renamed " + std::to_string(count) + (count == 1 ? " name " : " names ");
  text.append(why).append(": ");
  const std::size_t shown = std::min(count, kShown);
  for (std::size_t k = 0; k < shown; ++k) {
    if (k > 0) text += ", ";
    const NameChange& c = changes[k];
    text.append(c.kind).append(" '").append(c.from).append("' -> '").append(c.to).append("'");
  }
  // Three or fewer changes are all listed, so no remainder follows.
  if (count > shown) text += " and " + std::to_string(count - shown) + " more";
  return text;
}

}  // namespace mipshell
