/*
 * Maps type words and file names to a model format and passes reading or writing on to that
 * format's own functions, with the caller's `warnings` pointer handed through unchanged.
 */
#include "mipshell/io/model_file.h"

#include "mipshell/io/ascii_case.h"
#include "mipshell/io/lp_reader.h"
#include "mipshell/io/lp_writer.h"
#include "mipshell/io/mps_reader.h"
#include "mipshell/io/mps_writer.h"

namespace mipshell {

namespace {

bool ends_with_ignoring_case(std::string_view text, std::string_view lower_suffix) {
  // Strictly longer, so a name that is nothing but the suffix does not match.
  return text.size() > lower_suffix.size() &&
         equals_ignoring_case(text.substr(text.size() - lower_suffix.size()), lower_suffix);
}

}  // namespace

std::optional<ModelFormat> format_from_word(std::string_view word) {
  if (equals_ignoring_case(word, "lp")) return ModelFormat::lp;
  if (equals_ignoring_case(word, "mps")) return ModelFormat::mps;
  return std::nullopt;
}

std::optional<ModelFormat> format_from_name(std::string_view path) {
  // Only the part after the last slash counts: "models/.mps" leaves ".mps", which has no stem and
  // so gives nullopt.
  const std::size_t slash = path.rfind('/');
  std::string_view name = slash == std::string_view::npos ? path : path.substr(slash + 1);
  // One ".gz" comes off first, so "a.LP.gz" is tested as "a.LP", and "a.gz" as "a", which names no
  // format.
  if (ends_with_ignoring_case(name, ".gz")) name.remove_suffix(3);
  if (ends_with_ignoring_case(name, ".lp")) return ModelFormat::lp;
  if (ends_with_ignoring_case(name, ".mps")) return ModelFormat::mps;
  return std::nullopt;
}

Model read_model(const std::string& path, ModelFormat format, std::vector<std::string>* warnings) {
  // Without a default label, compilers can warn when a new format has no case here.
  switch (format) {
    case ModelFormat::mps:
      return read_mps(path, warnings);
    case ModelFormat::lp:
      break;
  }
  return read_lp(path, warnings);
}

void write_model(BufferedFile& out, const Model& m, ModelFormat format,
                 std::vector<std::string>* warnings) {
  switch (format) {
    case ModelFormat::mps:
      write_mps(out, m, warnings);
      return;
    case ModelFormat::lp:
      break;
  }
  write_lp(out, m, warnings);
}

}  // namespace mipshell
