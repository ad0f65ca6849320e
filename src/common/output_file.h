// Checked writing of text files: every line is flushed as it is written and
// every step (open, write, flush, close) is checked, so that a file which
// cannot be written whole is reported instead of being left behind half done.
#pragma once

#include <fstream>
#include <ostream>
#include <string>

namespace mrd {

// Opens `file_name` for writing text, emptying an existing file.
// Throws std::runtime_error naming the file and the reason when it cannot.
std::ofstream open_output_file(const std::string& file_name);

// Ends the current line of `out`, flushes it and checks that everything
// written so far reached the file. Throws std::runtime_error naming
// `file_name` and the reason otherwise.
void end_line(std::ostream& out, const std::string& file_name);

// Closes `out`. Throws std::runtime_error naming `file_name` and the reason
// when the close reports an error.
void close_output_file(std::ofstream& out, const std::string& file_name);

}  // namespace mrd
