// The LP model file of the built-in reaction network: a fixed block of
// objective and constraint rows, then the complement equalities TX+FX=1 and
// the 0-1 declarations generated for every reaction, ER quantity and compound
// up to the given counts.
#pragma once

#include <cstdint>
#include <ostream>
#include <string>

namespace mrd {

// Writes the whole model to `out`, one flushed line at a time; `path` is
// copied into the comment on the first line and names the file in errors.
// Throws std::runtime_error as soon as a line cannot be written.
void write_lp_model(std::ostream& out, const std::string& path, std::int32_t reaction_count,
                    std::int32_t compound_count);

// Writes the model to the file at `path`, created if missing, or else
// emptied in place and written anew (not replaced: a link to it sees the new
// text, and a write that fails leaves what was written so far). Throws
// std::runtime_error naming the file and the reason when the file cannot be
// opened, written whole or closed.
void create_lp(const std::string& path, const std::int32_t& reaction_count,
               const std::int32_t& compound_count);

}  // namespace mrd
