// The records a solving process and its caller exchange through pipes: the
// request (the settings, what the caller watches, the model) going down,
// the notes, progress and answer coming up. Both ends are built from the
// same sources, so numbers travel as their bytes; a record is a kind byte,
// the payload's length in 8 bytes and the payload.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

#include "mipshell/engine/engine.h"
#include "mipshell/model/model.h"
#include "mipshell/model/solution.h"

namespace mipshell {

enum class RecordKind : std::uint8_t { note = 1, progress = 2, answer = 3 };

// The bytes of a record of `kind` around `payload`.
std::string record(RecordKind kind, const std::string& payload);

// The size of a record's kind and length, before its payload.
constexpr std::size_t kRecordHeader = 9;

// What a solving process is asked to do: solve `model` within `settings`,
// sending notes and progress only where the caller takes them.
struct SolveRequest {
  SolveSettings settings;
  bool notes = false;
  bool progress = false;
  double progress_interval = 5;
  Model model;
};

// The payload of a request for `m`, its SOS sets with their types and
// weights included; decode_request gives it back whole, or nothing when the
// bytes end early, hold more than a request or a model whose arrays do not
// fit together: an index outside the model's columns, an SOS set of a type
// other than 1 or 2 or with a weight that is not finite. Where it gives
// nothing and `why` is not null, *why says which of those it is, e.g.
// "SOS set 's' has a weight that is not finite".
std::string encode_request(const Model& m, const SolveSettings& settings,
                           const SolveMonitor& monitor);
std::optional<SolveRequest> decode_request(const char* data, std::size_t size,
                                           std::string* why = nullptr);

// The payloads of progress and of an answer, and their way back; nothing
// for a payload that does not hold exactly one. An answer carries what an
// engine gives; what the front of a solve sets on its side from the model
// as read (mip, the row activities, the check's quality) stays behind.
std::string encode_progress(const SolveProgress& progress);
std::optional<SolveProgress> decode_progress(const char* data, std::size_t size);
std::string encode_answer(const Solution& s);
std::optional<Solution> decode_answer(const char* data, std::size_t size);

}  // namespace mipshell
