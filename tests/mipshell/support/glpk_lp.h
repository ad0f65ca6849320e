// GLPK's own readers of the LP and MPS formats, with its problem turned into the
// solver shell's model: the reference that the shell's readers and engines
// are held to in tests, and the comparison of a model the shell read with
// the one GLPK read from the same file.
#pragma once

#include <string>

#include "mipshell/model/model.h"

namespace mipshell_test {

// Reads the LP file at path with glp_read_lp and returns its problem as a
// Model: the objective (sense, name, coefficients, constant), the columns in
// GLPK's order with their bounds and kinds (GLPK's binary kind, an integer
// column with bounds [0, 1], as binary), and the rows with their entries in
// GLPK's order, senses and bounds. GLPK names unnamed rows "r.N" itself, so
// every row has its name from GLPK and row_unnamed is all false; compare
// rows by position. GLPK prints nothing while reading. Throws
// std::runtime_error naming path when GLPK refuses the file.
mipshell::Model read_lp_with_glpk(const std::string& path);

// Reads the MPS file at path with glp_read_mps, free or fixed format, and
// returns its problem as read_lp_with_glpk does (the objective named after
// the first N row; GLPK keeps no SOS sets or semi-continuous columns).
// Throws std::runtime_error naming path when GLPK refuses the file.
mipshell::Model read_mps_with_glpk(const std::string& path, bool free_format);

// Adds a test failure, naming `name` and what differs, for every part of
// `ours` (read by the shell) that is not as in `glpk` (read by GLPK from the
// same file): sense, objective name and constant, each column (name,
// bounds, coefficient, integral or not, as GLPK has no binary kind apart
// from bounds) and each row (name where the file gives one, as GLPK names
// the others itself; sense, bounds, entries as a set, as GLPK keeps them in
// its own order). Numbers compare exactly.
void expect_same_as_glpk(const mipshell::Model& ours, const mipshell::Model& glpk,
                         const std::string& name);

}  // namespace mipshell_test
