// What every model reader does around its parser: a new model named after
// its file, the parser's warnings passed on only once the whole file is
// read, and running out of memory told as an error of the file.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "mipshell/model/model.h"

namespace mipshell {

// Reads a model by `parse`, which fills the model it is given (whose
// file_name is `file_name`) and appends its warnings to the list it is
// given; those are appended to `warnings` once `parse` has returned. Throws
// what `parse` throws, but a file_error "<file_name>: cannot read: not
// enough memory for the model" for std::bad_alloc and std::length_error.
Model parse_model(const std::string& file_name, std::vector<std::string>* warnings,
                  const std::function<void(Model&, std::vector<std::string>*)>& parse);

}  // namespace mipshell
