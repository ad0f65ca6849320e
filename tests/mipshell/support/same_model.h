// Field-by-field comparison of two models, for the tests of the readers and
// writers: a model read, written and read again must come back the same.
#pragma once

#include <string>

#include "mipshell/model/model.h"

namespace mipshell_test {

// Adds a test failure, naming what and the first field that differs, for
// every part of b that is not the same as in a: the objective (sense, name,
// coefficients, constant), each column (name, bounds, kind), each row (name,
// entries in order, sense, bounds, whether unnamed, section), each SOS set,
// each indicator and the quadratic terms of the objective and of each row. file_name is not
// compared. Numbers compare exactly.
void expect_same_model(const mipshell::Model& a, const mipshell::Model& b, const std::string& what);

}  // namespace mipshell_test
