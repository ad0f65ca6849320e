// Where the programs that each hold an engine live: beside the running
// executable, as in a build folder, or in the folder of helper programs of
// the installation it belongs to (libexec/mipshell beside its bin).
#pragma once

#include <string>
#include <string_view>

namespace mipshell {

// The path of the engine program `name`: the first of the two places that
// holds an executable file of that name, or the place beside the running
// executable when neither does (starting it then fails naming that path).
std::string engine_program(std::string_view name);

// The program that holds the CBC engine.
constexpr std::string_view kCbcProgram = "mipshell-cbc";

}  // namespace mipshell
