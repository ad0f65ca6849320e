// A MIP start file, the values of some columns to start a search from, in
// either of two forms told apart by the first character that is not blank:
// the XML solution file that `write F.sol` writes (solution_xml.h), of
// which only the <variable .../> lines count, each read for its name and
// value attributes; or a plain list of lines `name value`, where # begins a
// comment to the end of the line and blank lines are passed over. Names are
// those of the file, not yet looked up in any model (mip_start.h does that).
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace mipshell {

// One value of the file, with the line it stands on (counted from 1).
struct StartEntry {
  std::string name;
  double value = 0;
  long long line = 0;
};

// The entries of `text`, the content of the file `file_name`, in the file's
// order. Throws file_error "<file_name>: cannot read: line N: <reason>" for
// a line that is neither a pair of a name and a number, a <variable> line
// without its name or value, a value that is not a finite number, or a name
// given a second time.
std::vector<StartEntry> parse_start(std::string_view text, const std::string& file_name);

// parse_start of the file at `path`, plain or compressed with gzip (input_file.h).
// Throws InputFile's errors ("<path>: cannot open: No such file or
// directory") and parse_start's.
std::vector<StartEntry> read_start(const std::string& path);

}  // namespace mipshell
