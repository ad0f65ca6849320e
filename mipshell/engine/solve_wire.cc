#include "mipshell/engine/solve_wire.h"

#include <cstring>
#include <type_traits>
#include <vector>

namespace mipshell {

namespace {

class Writer {
 public:
  template <typename T>
  void put(const T& value) {
    static_assert(std::is_trivially_copyable_v<T>);
    bytes(&value, sizeof value);
  }
  template <typename T>
  void put_vector(const std::vector<T>& values) {
    put(static_cast<std::uint64_t>(values.size()));
    bytes(values.data(), values.size() * sizeof(T));
  }
  void put_flags(const std::vector<bool>& values) {
    put_vector(std::vector<std::uint8_t>(values.begin(), values.end()));
  }
  void put_string(std::string_view text) {
    put(static_cast<std::uint64_t>(text.size()));
    bytes(text.data(), text.size());
  }
  void put_names(const NameList& names) {
    put(static_cast<std::int32_t>(names.size()));
    for (int i = 0; i < names.size(); ++i) put_string(names[i]);
  }
  void put_rows(const SparseRows& rows) {
    put_vector(rows.start);
    put_vector(rows.column);
    put_vector(rows.value);
  }
  std::string take() { return std::move(out_); }

 private:
  void bytes(const void* data, std::size_t size) {
    if (size > 0) out_.append(static_cast<const char*>(data), size);
  }
  std::string out_;
};

// Reads a payload in the order Writer wrote it; every get is false once
// the bytes run out, and a length beyond what is left is never allocated.
class Reader {
 public:
  Reader(const char* data, std::size_t size) : data_(data), left_(size) {}

  template <typename T>
  bool get(T& value) {
    return bytes(&value, sizeof value);
  }
  template <typename T>
  bool get_vector(std::vector<T>& values) {
    std::uint64_t size = 0;
    if (!get(size) || size > left_ / sizeof(T)) return false;
    values.resize(size);
    return bytes(values.data(), size * sizeof(T));
  }
  bool get_flags(std::vector<bool>& values) {
    std::vector<std::uint8_t> bytes;
    if (!get_vector(bytes)) return false;
    values.assign(bytes.begin(), bytes.end());
    return true;
  }
  bool get_string(std::string& text) {
    std::uint64_t size = 0;
    if (!get(size) || size > left_) return false;
    text.assign(data_, size);
    data_ += size;
    left_ -= size;
    return true;
  }
  bool get_names(NameList& names) {
    std::int32_t count = 0;
    if (!get(count) || count < 0 || static_cast<std::uint64_t>(count) > left_ / 8) return false;
    names.clear();
    std::string name;
    for (std::int32_t i = 0; i < count; ++i) {
      if (!get_string(name)) return false;
      names.add(name);
    }
    return true;
  }
  bool get_rows(SparseRows& rows) {
    return get_vector(rows.start) && get_vector(rows.column) && get_vector(rows.value);
  }
  bool at_end() const { return left_ == 0; }

 private:
  bool bytes(void* out, std::size_t size) {
    if (size > left_) return false;
    if (size == 0) return true;  // an empty vector's data() may be null
    std::memcpy(out, data_, size);
    data_ += size;
    left_ -= size;
    return true;
  }

  const char* data_;
  std::size_t left_;
};

}  // namespace

std::string record(RecordKind kind, const std::string& payload) {
  std::string out;
  out.reserve(kRecordHeader + payload.size());
  out.push_back(static_cast<char>(kind));
  const auto length = static_cast<std::uint64_t>(payload.size());
  out.append(reinterpret_cast<const char*>(&length), sizeof length);
  out += payload;
  return out;
}

std::string encode_request(const Model& m, const SolveSettings& settings,
                           const SolveMonitor& monitor) {
  Writer w;
  w.put(settings.time_limit);
  w.put(static_cast<std::uint8_t>(settings.presolve));
  w.put(static_cast<std::uint8_t>(settings.strict));
  w.put(static_cast<std::int32_t>(settings.threads));
  w.put(settings.mip_gap);
  w.put(static_cast<std::int32_t>(settings.node_limit));
  w.put(static_cast<std::uint8_t>(static_cast<bool>(monitor.note)));
  w.put(static_cast<std::uint8_t>(static_cast<bool>(monitor.progress)));
  w.put(monitor.progress_interval);
  w.put_string(m.file_name);
  w.put(m.sense);
  w.put_string(m.objective_name);
  w.put_vector(m.objective);
  w.put(m.objective_constant);
  w.put_names(m.column_names);
  w.put_vector(m.column_lower);
  w.put_vector(m.column_upper);
  w.put_vector(m.column_kind);
  w.put_names(m.row_names);
  w.put_rows(m.rows);
  w.put_vector(m.row_sense);
  w.put_vector(m.row_lower);
  w.put_vector(m.row_upper);
  w.put_flags(m.row_unnamed);
  w.put_vector(m.row_section);
  w.put_names(m.sos.names);
  w.put_vector(m.sos.type);
  w.put_rows(m.sos.members);
  w.put_names(m.indicators.names);
  w.put_vector(m.indicators.column);
  w.put_vector(m.indicators.value);
  w.put_rows(m.indicators.rows);
  w.put_vector(m.indicators.sense);
  w.put_vector(m.indicators.rhs);
  return w.take();
}

std::optional<SolveRequest> decode_request(const char* data, std::size_t size, std::string* why) {
  Reader r(data, size);
  SolveRequest q;
  std::uint8_t presolve = 0, strict = 0, notes = 0, progress = 0;
  std::int32_t threads = 0, node_limit = 0;
  Model& m = q.model;
  const bool whole =
      r.get(q.settings.time_limit) && r.get(presolve) && r.get(strict) && r.get(threads) &&
      r.get(q.settings.mip_gap) && r.get(node_limit) && r.get(notes) && r.get(progress) &&
      r.get(q.progress_interval) && r.get_string(m.file_name) && r.get(m.sense) &&
      r.get_string(m.objective_name) && r.get_vector(m.objective) && r.get(m.objective_constant) &&
      r.get_names(m.column_names) && r.get_vector(m.column_lower) && r.get_vector(m.column_upper) &&
      r.get_vector(m.column_kind) && r.get_names(m.row_names) && r.get_rows(m.rows) &&
      r.get_vector(m.row_sense) && r.get_vector(m.row_lower) && r.get_vector(m.row_upper) &&
      r.get_flags(m.row_unnamed) && r.get_vector(m.row_section) && r.get_names(m.sos.names) &&
      r.get_vector(m.sos.type) && r.get_rows(m.sos.members) && r.get_names(m.indicators.names) &&
      r.get_vector(m.indicators.column) && r.get_vector(m.indicators.value) &&
      r.get_rows(m.indicators.rows) && r.get_vector(m.indicators.sense) &&
      r.get_vector(m.indicators.rhs) && r.at_end();
  std::string wrong = whole ? shape_fault(m) : "the request is cut short or runs on past its end";
  if (!wrong.empty()) {
    if (why != nullptr) *why = std::move(wrong);
    return std::nullopt;
  }
  q.settings.presolve = presolve != 0;
  q.settings.strict = strict != 0;
  q.settings.threads = threads;
  q.settings.node_limit = node_limit;
  q.notes = notes != 0;
  q.progress = progress != 0;
  return q;
}

std::string encode_progress(const SolveProgress& progress) {
  Writer w;
  w.put(progress);
  return w.take();
}

std::optional<SolveProgress> decode_progress(const char* data, std::size_t size) {
  Reader r(data, size);
  SolveProgress progress;
  if (!r.get(progress) || !r.at_end()) return std::nullopt;
  return progress;
}

std::string encode_answer(const Solution& s) {
  Writer w;
  w.put(static_cast<std::int32_t>(s.outcome));
  w.put(static_cast<std::int32_t>(s.stop));
  w.put(s.objective);
  w.put_string(s.detail);
  w.put_vector(s.column_value);
  w.put_vector(s.row_dual);
  w.put_vector(s.column_reduced_cost);
  w.put_vector(s.row_status);
  w.put_vector(s.column_status);
  return w.take();
}

std::optional<Solution> decode_answer(const char* data, std::size_t size) {
  Reader r(data, size);
  Solution s;
  std::int32_t outcome = 0, stop = 0;
  if (!r.get(outcome) || !r.get(stop) || !r.get(s.objective) || !r.get_string(s.detail) ||
      !r.get_vector(s.column_value) || !r.get_vector(s.row_dual) ||
      !r.get_vector(s.column_reduced_cost) || !r.get_vector(s.row_status) ||
      !r.get_vector(s.column_status) || !r.at_end() || outcome < 0 ||
      outcome > static_cast<std::int32_t>(SolveOutcome::error) || stop < 0 ||
      stop > static_cast<std::int32_t>(SolveStop::node_limit)) {
    return std::nullopt;
  }
  s.outcome = static_cast<SolveOutcome>(outcome);
  s.stop = static_cast<SolveStop>(stop);
  return s;
}

}  // namespace mipshell
