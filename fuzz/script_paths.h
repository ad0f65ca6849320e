// Keeping a fuzzed command script inside its scratch folder. The shell reads
// and writes the files that the script names; a script is run only when every
// file it names is a relative path without a ".." component, and the shell
// runs with the scratch folder as its working folder.
#pragma once

#include <string_view>

namespace mrd_fuzz {

// Tells whether `path` is relative and has no ".." component.
bool stays_inside(std::string_view path);

// Tells whether every line of `script`, split as the shell splits its input,
// that is a file command (read or write) names a file that stays inside.
// Lines that the shell would take as answers are checked too, which can only
// refuse more scripts.
bool names_only_files_inside(std::string_view script);

}  // namespace mrd_fuzz
