#include "mipshell/engine/solve_wire.h"

#include <cmath>
#include <cstring>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

namespace mipshell {

namespace {

static_assert(sizeof(int) == 4, "an int travels as four bytes");

// Writes the fields of a payload as their bytes: a bool as one byte, a
// vector, string or list of names after its length.
class Writer {
 public:
  template <typename T>
  void field(const T& value) {
    static_assert(std::is_trivially_copyable_v<T>);
    bytes(&value, sizeof value);
  }
  void field(bool value) { field(static_cast<std::uint8_t>(value)); }
  template <typename T>
  void field(const std::vector<T>& values) {
    field(static_cast<std::uint64_t>(values.size()));
    bytes(values.data(), values.size() * sizeof(T));
  }
  void field(const std::vector<bool>& values) {
    field(std::vector<std::uint8_t>(values.begin(), values.end()));
  }
  void field(const std::string& text) {
    field(static_cast<std::uint64_t>(text.size()));
    bytes(text.data(), text.size());
  }
  void field(const NameList& names) {
    field(names.size());
    for (int i = 0; i < names.size(); ++i) field(std::string(names[i]));
  }
  void field(const SparseRows& rows) {
    field(rows.start);
    field(rows.column);
    field(rows.value);
  }
  void field(const QuadraticTerms& terms) {
    field(terms.first);
    field(terms.second);
    field(terms.value);
  }
  void field(const QuadraticRows& rows) {
    field(rows.row);
    field(rows.start);
    field(rows.terms);
  }
  std::string take() { return std::move(out_); }

 private:
  void bytes(const void* data, std::size_t size) {
    if (size > 0) out_.append(static_cast<const char*>(data), size);
  }
  std::string out_;
};

// Reads the fields of a payload as Writer wrote them. Once the bytes run
// out every later field is left as it is and whole() is false; a length
// beyond what is left is never allocated.
class Reader {
 public:
  Reader(const char* data, std::size_t size) : data_(data), left_(size) {}

  template <typename T>
  void field(T& value) {
    static_assert(std::is_trivially_copyable_v<T>);
    bytes(&value, sizeof value);
  }
  void field(bool& value) {
    std::uint8_t byte = 0;
    field(byte);
    value = byte != 0;
  }
  template <typename T>
  void field(std::vector<T>& values) {
    const std::uint64_t size = length(sizeof(T));
    values.resize(size);
    bytes(values.data(), size * sizeof(T));
  }
  void field(std::vector<bool>& values) {
    std::vector<std::uint8_t> flags;
    field(flags);
    values.assign(flags.begin(), flags.end());
  }
  void field(std::string& text) {
    const std::uint64_t size = length(1);
    text.assign(data_, size);
    data_ += size;
    left_ -= size;
  }
  void field(NameList& names) {
    int count = 0;
    field(count);
    // Each name takes at least the 8 bytes of its length.
    if (count < 0 || static_cast<std::uint64_t>(count) > left_ / 8) fail();
    names.clear();
    std::string name;
    for (int i = 0; i < count && ok_; ++i) {
      field(name);
      names.add(name);
    }
  }
  void field(SparseRows& rows) {
    field(rows.start);
    field(rows.column);
    field(rows.value);
  }
  void field(QuadraticTerms& terms) {
    field(terms.first);
    field(terms.second);
    field(terms.value);
  }
  void field(QuadraticRows& rows) {
    field(rows.row);
    field(rows.start);
    field(rows.terms);
  }

  // Tells whether every field was there and nothing is left after them.
  bool whole() const { return ok_ && left_ == 0; }

 private:
  // A length that counts items of `item_size` bytes, 0 where it is more
  // than the bytes left hold.
  std::uint64_t length(std::size_t item_size) {
    std::uint64_t size = 0;
    field(size);
    if (size > left_ / item_size) {
      fail();
      return 0;
    }
    return size;
  }
  void bytes(void* out, std::size_t size) {
    if (size > left_) fail();
    if (!ok_ || size == 0) return;  // an empty vector's data() may be null
    std::memcpy(out, data_, size);
    data_ += size;
    left_ -= size;
  }
  void fail() {
    ok_ = false;
    left_ = 0;
  }

  const char* data_;
  std::size_t left_;
  bool ok_ = true;
};

// The fields of each part of a payload in the order they travel, written
// once for both directions: `io` is a Writer, given the part as const, or a
// Reader.
template <class Io, class Settings>
void settings_fields(Io& io, Settings& s) {
  io.field(s.time_limit);
  io.field(s.presolve);
  io.field(s.strict);
  io.field(s.threads);
  io.field(s.seed);
  io.field(s.mip_gap);
  io.field(s.node_limit);
  io.field(s.ranges);
  io.field(s.start);
  io.field(s.work_limit);
}

template <class Io, class W>
void watching_fields(Io& io, W& w) {
  io.field(w.notes);
  io.field(w.progress);
  io.field(w.work);
  io.field(w.progress_interval);
}

template <class Io, class M>
void model_fields(Io& io, M& m) {
  io.field(m.file_name);
  io.field(m.sense);
  io.field(m.objective_name);
  io.field(m.objective);
  io.field(m.objective_constant);
  io.field(m.objective_quadratic);
  io.field(m.column_names);
  io.field(m.column_lower);
  io.field(m.column_upper);
  io.field(m.column_kind);
  io.field(m.row_names);
  io.field(m.rows);
  io.field(m.row_sense);
  io.field(m.row_lower);
  io.field(m.row_upper);
  io.field(m.row_unnamed);
  io.field(m.row_section);
  io.field(m.quadratic_rows);
  io.field(m.sos.names);
  io.field(m.sos.type);
  io.field(m.sos.members);
  io.field(m.indicators.names);
  io.field(m.indicators.column);
  io.field(m.indicators.value);
  io.field(m.indicators.rows);
  io.field(m.indicators.sense);
  io.field(m.indicators.rhs);
  io.field(m.objective_quadratic.first);
  io.field(m.objective_quadratic.second);
  io.field(m.objective_quadratic.value);
  io.field(m.quadratic_rows.row);
  io.field(m.quadratic_rows.start);
  io.field(m.quadratic_rows.terms.first);
  io.field(m.quadratic_rows.terms.second);
  io.field(m.quadratic_rows.terms.value);
}

template <class Io, class S>
void answer_fields(Io& io, S& s) {
  io.field(s.outcome);
  io.field(s.stop);
  io.field(s.objective);
  io.field(s.detail);
  io.field(s.column_value);
  io.field(s.row_dual);
  io.field(s.column_reduced_cost);
  io.field(s.row_status);
  io.field(s.column_status);
  io.field(s.column_cost_lower);
  io.field(s.column_cost_upper);
  io.field(s.row_rhs_lower);
  io.field(s.row_rhs_upper);
  io.field(s.nodes);
  io.field(s.iterations);
  io.field(s.best_bound);
  io.field(s.first_incumbent);
  io.field(s.work);
}

// What is wrong with the settings and the watching of a request, which the
// shell's settings never give: a time limit or an interval between reports
// that is not a number of seconds, a gap outside [0, 1], a count of threads
// outside what `set threads` takes, a negative seed or node limit; "" when
// nothing is.
std::string settings_fault(const SolveSettings& s, const Watching& w) {
  if (!(s.time_limit >= 0 && s.time_limit < kInfinity)) {
    return "the time limit is not a number of seconds from 0";
  }
  if (!(s.mip_gap >= 0 && s.mip_gap <= 1)) return "the MIP gap is not a number from 0 to 1";
  if (s.threads < 1 || s.threads > kMostThreads) {
    return "the number of threads is not from 1 to " + std::to_string(kMostThreads);
  }
  if (s.seed < 0) return "the seed is negative";
  if (s.node_limit < 0) return "the node limit is negative";
  if (s.work_limit < 0) return "the limit of iterations is negative";
  if (!(w.progress_interval > 0 && w.progress_interval < kInfinity)) {
    return "the interval between reports is not a number of seconds above 0";
  }
  return "";
}

// What is wrong with the MIP start of a request: values for other than
// every column of the model, or one that is not a finite number; "" when
// nothing is, an empty start included.
std::string start_fault(const std::vector<double>& start, const Model& m) {
  if (start.empty()) return "";
  if (start.size() != static_cast<std::size_t>(m.column_count())) {
    return "the MIP start holds " + std::to_string(start.size()) + " values for " +
           std::to_string(m.column_count()) + " columns";
  }
  for (const double value : start) {
    if (!std::isfinite(value)) return "the MIP start holds a value that is not finite";
  }
  return "";
}

}  // namespace

std::string record(RecordKind kind, std::string_view payload) {
  std::string out;
  out.reserve(kRecordHeader + payload.size());
  out.push_back(static_cast<char>(kind));
  const auto length = static_cast<std::uint64_t>(payload.size());
  out.append(reinterpret_cast<const char*>(&length), sizeof length);
  out += payload;
  return out;
}

void RecordReader::append(std::string_view bytes) {
  // The records already given are dropped before their space is reused.
  buffer_.erase(0, at_);
  at_ = 0;
  buffer_.append(bytes);
}

std::optional<Record> RecordReader::next() {
  if (!fault_.empty() || pending() < kRecordHeader) return std::nullopt;
  std::uint8_t kind = 0;
  std::uint64_t length = 0;
  std::memcpy(&kind, buffer_.data() + at_, sizeof kind);
  std::memcpy(&length, buffer_.data() + at_ + sizeof kind, sizeof length);
  if (kind < static_cast<std::uint8_t>(RecordKind::note) ||
      kind > static_cast<std::uint8_t>(RecordKind::work)) {
    fault_ = "a record of unknown kind " + std::to_string(kind);
    return std::nullopt;
  }
  if (length > kLargestPayload) {
    fault_ = "a record of " + std::to_string(length) + " bytes, more than any record holds";
    return std::nullopt;
  }
  if (pending() - kRecordHeader < length) return std::nullopt;
  const Record r{static_cast<RecordKind>(kind),
                 std::string_view(buffer_).substr(at_ + kRecordHeader, length)};
  at_ += kRecordHeader + length;
  return r;
}

Watching watching_of(const SolveMonitor& monitor) {
  Watching w;
  w.notes = static_cast<bool>(monitor.note);
  w.progress = static_cast<bool>(monitor.progress);
  w.work = static_cast<bool>(monitor.work);
  w.progress_interval = monitor.progress_interval;
  return w;
}

std::string encode_request(const Model& m, const SolveSettings& settings,
                           const Watching& watching) {
  Writer w;
  settings_fields(w, settings);
  watching_fields(w, watching);
  model_fields(w, m);
  return w.take();
}

std::optional<SolveRequest> decode_request(const char* data, std::size_t size, std::string* why) {
  Reader r(data, size);
  SolveRequest q;
  settings_fields(r, q.settings);
  watching_fields(r, q.watching);
  model_fields(r, q.model);
  std::string wrong = r.whole() ? settings_fault(q.settings, q.watching)
                                : "the request is cut short or runs on past its end";
  if (wrong.empty()) wrong = shape_fault(q.model);
  if (wrong.empty()) wrong = start_fault(q.settings.start, q.model);
  if (wrong.empty()) wrong = number_fault(q.model);
  if (!wrong.empty()) {
    if (why != nullptr) *why = std::move(wrong);
    return std::nullopt;
  }
  return q;
}

std::string encode_progress(const SolveProgress& progress) {
  Writer w;
  w.field(progress);
  return w.take();
}

std::optional<SolveProgress> decode_progress(const char* data, std::size_t size) {
  Reader r(data, size);
  SolveProgress progress;
  r.field(progress);
  if (!r.whole()) return std::nullopt;
  return progress;
}

std::string encode_work(long long work) {
  Writer w;
  w.field(work);
  return w.take();
}

std::optional<long long> decode_work(const char* data, std::size_t size) {
  Reader r(data, size);
  long long work = -1;
  r.field(work);
  if (!r.whole() || work < 0) return std::nullopt;
  return work;
}

std::string encode_answer(const Solution& s) {
  Writer w;
  answer_fields(w, s);
  return w.take();
}

std::optional<Solution> decode_answer(const char* data, std::size_t size) {
  Reader r(data, size);
  Solution s;
  answer_fields(r, s);
  const auto outcome = static_cast<int>(s.outcome);
  const auto stop = static_cast<int>(s.stop);
  if (!r.whole() || outcome < 0 || outcome > static_cast<int>(SolveOutcome::error) || stop < 0 ||
      stop > static_cast<int>(SolveStop::work_limit)) {
    return std::nullopt;
  }
  return s;
}

}  // namespace mipshell
