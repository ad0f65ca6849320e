// A temporary folder for the files that benchmarks write and read, made on
// first use under the system's temporary folder and removed with everything
// in it when the benchmark program ends.
#pragma once

#include <string>

namespace mrd_bench {

// The path of `name` inside the benchmarks' temporary folder. Throws
// std::runtime_error when the folder cannot be made.
std::string bench_file(const std::string& name);

}  // namespace mrd_bench
