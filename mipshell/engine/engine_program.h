// The programs that each hold an engine: where they live, beside the
// running executable, as in a build folder, or in the folder of helper
// programs of the installation it belongs to (libexec/mipshell beside its
// bin); and what each does, all of its main.
#pragma once

#include <string>
#include <string_view>

#include "mipshell/engine/engine.h"

namespace mipshell {

// The path of the engine program `name`: the first of the two places that
// holds an executable file of that name, or the place beside the running
// executable when neither does (starting it then fails naming that path).
std::string engine_program(std::string_view name);

// The programs that hold the CBC and the CLP engine.
constexpr std::string_view kCbcProgram = "mipshell-cbc";
constexpr std::string_view kClpProgram = "mipshell-clp";

// The main of the engine program `program`, which holds `engine` (named
// `engine_name` in its refusals, "CBC"): reads one request (solve_wire.h) on
// standard input and answers on standard output as answer_as_child() does
// (child_solve.h). A request it cannot take whole, or one for a model the
// front settles without an engine, is refused before the engine sees any of
// it: with an answer saying why where standard output is no terminal, and
// in words on standard error; the program's exit status is then 2 (3 when
// the refusal could not be written).
int serve_request(const Engine& engine, std::string_view engine_name, std::string_view program);

}  // namespace mipshell
