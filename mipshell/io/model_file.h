// Model files by format: which format a file is in, from a type word or its
// name's extension, and reading or writing a model in that format, so that
// the shell's commands name a format once and never a reader.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "mipshell/io/buffered_file.h"
#include "mipshell/model/model.h"

namespace mipshell {

enum class ModelFormat { lp, mps };

// The format a type word names ("lp" or "mps", in any case); nullopt for
// any other word.
std::optional<ModelFormat> format_from_word(std::string_view word);

// The format a file name's extension names: ".lp" or ".mps", in any case,
// either followed by ".gz"; nullopt for any other name.
std::optional<ModelFormat> format_from_name(std::string_view path);

// Reads the model file at `path` in the given format (lp_reader.h,
// mps_reader.h), plain or compressed with gzip (input_file.h). Throws their
// file errors.
Model read_model(const std::string& path, ModelFormat format,
                 std::vector<std::string>* warnings = nullptr);

// Writes `m` to `out` in the given format (lp_writer.h, mps_writer.h),
// appending to `warnings` the names that had to change. Throws what they
// throw for a model the format cannot hold, and `out`'s errors.
void write_model(BufferedFile& out, const Model& m, ModelFormat format,
                 std::vector<std::string>* warnings = nullptr);

}  // namespace mipshell
