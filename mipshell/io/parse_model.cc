/*
 * Runs a parser on a fresh model with a local warning list, so a parse that throws leaves the
 * caller's list untouched.
 */
#include "mipshell/io/parse_model.h"

#include <new>
#include <stdexcept>

#include "mipshell/io/file_error.h"

namespace mipshell {

Model parse_model(const std::string& file_name, std::vector<std::string>* warnings,
                  const std::function<void(Model&, std::vector<std::string>*)>& parse) {
  std::vector<std::string> found;
  try {
    Model model;
    model.file_name = file_name;
    parse(model, &found);
    if (warnings != nullptr) warnings->insert(warnings->end(), found.begin(), found.end());
    return model;
  } catch (const std::bad_alloc&) {
    throw file_error("cannot read", file_name, "not enough memory for the model");
  } catch (const std::length_error&) {
    // Standard containers throw length_error, not bad_alloc, when asked to grow past max_size().
    throw file_error("cannot read", file_name, "not enough memory for the model");
  }
}

}  // namespace mipshell
