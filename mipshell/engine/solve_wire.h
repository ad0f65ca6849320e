// The records a solving process and its caller exchange through pipes: the
// request (the settings, what the caller watches, the model) going down,
// the notes, progress and answer coming up. Both ends are built from the
// same sources, so numbers travel as their bytes; a record is a kind byte,
// the payload's length in 8 bytes and the payload, framed by record() and
// taken apart by a RecordReader, and nowhere else.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "mipshell/engine/engine.h"
#include "mipshell/model/model.h"
#include "mipshell/model/solution.h"

namespace mipshell {

// work: the engine's count of simplex iterations, for automatic's race.
enum class RecordKind : std::uint8_t { note = 1, progress = 2, answer = 3, work = 4 };

// The size of a record's kind and length, before its payload.
constexpr std::size_t kRecordHeader = 9;

// The largest payload a record may announce: far more than the answer of
// any model that fits in memory, so that a longer one is garbage, not a
// record still arriving.
constexpr std::uint64_t kLargestPayload = std::uint64_t{1} << 40;

// The bytes of a record of `kind` around `payload`.
std::string record(RecordKind kind, std::string_view payload);

// One record as a RecordReader gives it; `payload` points into the reader.
struct Record {
  RecordKind kind;
  std::string_view payload;
};

// Takes the bytes of records in pieces of any size, as they come out of a
// pipe, and gives back each record once all of its bytes have come.
class RecordReader {
 public:
  // Adds `bytes` after those already taken.
  void append(std::string_view bytes);

  // The next whole record, its payload valid until the next call of
  // append() or next(); nothing while its bytes have not all come, and
  // nothing from the first bad frame on, which fault() then names.
  std::optional<Record> next();

  // Why the bytes are not records, e.g. "a record of unknown kind 7"; ""
  // while they may still be.
  const std::string& fault() const { return fault_; }

  // The number of bytes taken that no whole record holds yet: where the
  // bytes have ended, those of a record cut short.
  std::size_t pending() const { return buffer_.size() - at_; }

 private:
  std::string buffer_;
  std::size_t at_ = 0;  // the start of the first record not given yet
  std::string fault_;
};

// What the caller watches a solve with, as far as the solving process needs
// to know it: whether it takes notes, progress and work, and how often
// progress.
struct Watching {
  bool notes = false;
  bool progress = false;
  bool work = false;
  double progress_interval = 5;
};

// What `monitor` takes.
Watching watching_of(const SolveMonitor& monitor);

// What a solving process is asked to do: solve `model` within `settings`,
// sending notes and progress only as `watching` says.
struct SolveRequest {
  SolveSettings settings;
  Watching watching;
  Model model;
};

// The payload of a request for `m`, its SOS sets with their types and
// weights included; decode_request gives it back whole, or nothing when the
// bytes end early, hold more than a request, settings that no `set` gives
// (a NaN time limit, say), or a model whose arrays do not fit together
// (shape_fault) or that holds numbers no model holds (number_fault). Where it gives nothing and
// `why` is not null, *why says which of those it is, e.g. "SOS set 's' has a weight that is not
// finite".
std::string encode_request(const Model& m, const SolveSettings& settings, const Watching& watching);
std::optional<SolveRequest> decode_request(const char* data, std::size_t size,
                                           std::string* why = nullptr);

// The payloads of progress and of an answer, and their way back; nothing
// for a payload that does not hold exactly one. An answer carries what an
// engine gives; what the front of a solve sets on its side from the model
// as read (mip, the row activities, the check's quality) stays behind.
std::string encode_progress(const SolveProgress& progress);
std::optional<SolveProgress> decode_progress(const char* data, std::size_t size);
// The payload of a count of work, and its way back: nothing for a payload
// that holds no count from 0.
std::string encode_work(long long work);
std::optional<long long> decode_work(const char* data, std::size_t size);
std::string encode_answer(const Solution& s);
std::optional<Solution> decode_answer(const char* data, std::size_t size);

}  // namespace mipshell
