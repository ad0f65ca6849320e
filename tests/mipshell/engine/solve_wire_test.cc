// The records between a solving program and its caller: records come back
// whole however the bytes are cut, bytes that are no records are named,
// every model of the reader's fixtures comes back whole with its settings,
// and bytes cut short, left over or pointing outside the model are refused
// rather than read.
#include "mipshell/engine/solve_wire.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "mipshell/io/model_file.h"
#include "tests/mipshell/support/fixture.h"
#include "tests/mipshell/support/same_model.h"

namespace {

using mipshell::Model;
using mipshell::RecordKind;
using mipshell::RecordReader;
using mipshell::Solution;
using mipshell::SolveMonitor;
using mipshell::SolveSettings;

using Sent = std::vector<std::pair<RecordKind, std::string>>;

// What `reader` gives until it gives nothing, appended to `got`.
void drain(RecordReader& reader, Sent& got) {
  while (const auto r = reader.next()) got.emplace_back(r->kind, std::string(r->payload));
}

// A record's header with any kind byte and length, for frames record()
// never makes.
std::string header(std::uint8_t kind, std::uint64_t length) {
  // The kind goes in as a raw byte, so numbers the reader knows no kind for, such as 0, 5 and 255,
  // can be put in front of it.
  std::string bytes(1, static_cast<char>(kind));
  // The eight bytes of the length are copied as they lie in memory, in the host's byte order. With
  // the kind byte a header is 1 + 8 = 9 bytes, the 9 that the table of wrong frames counts as
  // pending.
  bytes.append(reinterpret_cast<const char*>(&length), sizeof length);
  return bytes;
}

// The records of a solve as a child sends them: notes (one empty),
// progress and the answer.
Sent records_of_a_solve() {
  mipshell::SolveProgress progress;
  progress.seconds = 1.5;
  progress.explored = 12;
  Solution answer;
  answer.outcome = mipshell::SolveOutcome::optimal;
  // Two values give the answer's payload an array, so the tests that cut it also cut between and
  // inside the elements.
  answer.column_value = {1, 2};
  // The empty note is a frame of a header and nothing else. The first note takes 9 + 9 = 18 bytes
  // and the empty one 9, so the first two records end at 18 and 27.
  return {{RecordKind::note, "presolved"},
          {RecordKind::note, ""},
          {RecordKind::progress, mipshell::encode_progress(progress)},
          {RecordKind::answer, mipshell::encode_answer(answer)}};
}

// The whole stream is split in two at each position in turn, and the reader is drained after each
// part. It must hold back a record it has in part, then finish it from the second append.
TEST(RecordReader, RecordsCutAtAnyByteComeBackWholeAndInOrder) {
  const Sent sent = records_of_a_solve();
  std::string bytes;
  // Running totals, in ascending order, which the count of whole records below relies on.
  std::vector<std::size_t> ends;  // where each record's bytes end
  for (const auto& [kind, payload] : sent) {
    bytes += mipshell::record(kind, payload);
    ends.push_back(bytes.size());
  }
  // Both ends are included: at 0 the first append is empty, and at the full size the second one
  // is.
  for (std::size_t cut = 0; cut <= bytes.size(); ++cut) {
    // A fresh reader for each cut, so that nothing held back from one cut can help the next.
    RecordReader reader;
    Sent got;
    reader.append(std::string_view(bytes).substr(0, cut));
    // Draining before the rest arrives makes the reader look at a record it has in part. It must
    // give nothing for it and must not drop its bytes.
    drain(reader, got);
    // Only the records wholly before the cut come; the rest waits.
    std::size_t whole = 0, whole_end = 0;
    while (whole < ends.size() && ends[whole] <= cut) whole_end = ends[whole++];
    // With records ending at 18 and 27, a cut at 20 gives one record, and 20 - 18 = 2 bytes stay
    // pending.
    ASSERT_EQ(got.size(), whole) << cut;
    EXPECT_EQ(reader.pending(), cut - whole_end) << cut;
    reader.append(std::string_view(bytes).substr(cut));
    // `got` still holds the records of the first part, so the comparison below covers the order
    // across the cut and would show a record given twice.
    drain(reader, got);
    EXPECT_EQ(got, sent) << cut;
    EXPECT_EQ(reader.pending(), 0u) << cut;
    EXPECT_EQ(reader.fault(), "") << cut;
  }
}

// Each row is fed in one piece. A wrong header must not hide the whole records before it, its
// bytes must stay pending, and bytes that may still become a record must give no fault.
TEST(RecordReader, BytesThatAreNoRecordsAreNamedAfterTheRecordsBeforeThem) {
  // Nine bytes of header and six of text. It stands before a wrong header in some rows, after one
  // in another, and is appended to each reader at the end.
  const std::string note = mipshell::record(RecordKind::note, "before");
  const struct {
    const char* what;
    std::string bytes;
    std::size_t records;  // whole records before what is wrong
    std::size_t pending;  // bytes left that no whole record holds
    // Empty where the bytes are only incomplete: eight of a header's nine bytes, or a length of
    // exactly kLargestPayload with no payload yet, are no fault. One byte more than
    // kLargestPayload is.
    const char* fault;
  } cases[] = {
      {"kind 0", header(0, 0), 0, 9, "a record of unknown kind 0"},
      {"kind 5 after a note", note + header(5, 1) + "x", 1, 10, "a record of unknown kind 5"},
      {"kind 255", header(255, 0) + note, 0, 9 + note.size(), "a record of unknown kind 255"},
      {"oversized", note + header(3, mipshell::kLargestPayload + 1), 1, 9,
       "a record of 1099511627777 bytes, more than any record holds"},
      {"a length of all ones", header(1, ~std::uint64_t{0}), 0, 9,
       "a record of 18446744073709551615 bytes, more than any record holds"},
      {"the largest payload, still arriving", header(3, mipshell::kLargestPayload), 0, 9, ""},
      {"a header cut short", note + header(1, 0).substr(0, 8), 1, 8, ""},
      {"a payload cut short", header(1, 7) + "cut", 0, 12, ""},
      {"trailing bytes after an answer",
       mipshell::record(RecordKind::answer, mipshell::encode_answer({})) + "\x01\x02", 1, 2, ""},
  };
  for (const auto& c : cases) {
    RecordReader reader;
    reader.append(c.bytes);
    Sent got;
    drain(reader, got);
    EXPECT_EQ(got.size(), c.records) << c.what;
    // The wrong header itself counts as pending: "kind 5 after a note" leaves its 9 bytes and the
    // "x", so 10. After kind 255 the sound note behind it is left too, which gives 9 +
    // note.size().
    EXPECT_EQ(reader.pending(), c.pending) << c.what;
    EXPECT_EQ(reader.fault(), c.fault) << c.what;
    // A fault stays: what comes after it is never read as records.
    reader.append(note);
    drain(reader, got);
    // Rows without a fault are not held to the old count, since the appended note may complete
    // what was waiting. The payload cut short has 3 of its 7 bytes, and the note's first 4 finish
    // it.
    if (c.fault[0] != '\0') {
      EXPECT_EQ(got.size(), c.records) << c.what;
    }
  }
}

TEST(SolveWire, ProgressOrAnAnswerCutShortOrWithBytesLeftOverIsRefused) {
  for (const auto& [kind, payload] : records_of_a_solve()) {
    // The init-capture copies `kind` because C++17 does not let a lambda capture a structured
    // binding by its plain name.
    const auto decodes = [kind = kind](const std::string& bytes) {
      return kind == RecordKind::progress
                 ? mipshell::decode_progress(bytes.data(), bytes.size()).has_value()
                 : mipshell::decode_answer(bytes.data(), bytes.size()).has_value();
    };
    // A note's payload is plain text that neither decoder reads. Without this line it would be
    // handed to decode_answer.
    if (kind == RecordKind::note) continue;
    // The whole payload must decode first, or the refusals below could come from a payload that
    // was wrong all along.
    EXPECT_TRUE(decodes(payload)) << static_cast<int>(kind);
    // Every proper prefix is tried, the empty one included, so a cut falls inside each field as
    // well as between fields.
    for (std::size_t size = 0; size < payload.size(); ++size) {
      EXPECT_FALSE(decodes(payload.substr(0, size))) << static_cast<int>(kind) << " " << size;
    }
    // Adding the char '\0' makes the string one byte longer; adding the literal "\0" would add
    // nothing. The decoder must use up its input exactly.
    EXPECT_FALSE(decodes(payload + '\0')) << static_cast<int>(kind);
  }
}

TEST(SolveWire, EveryFixtureComesBackWithItsSettings) {
  SolveSettings settings;
  settings.time_limit = 2.5;
  settings.presolve = false;
  settings.threads = 3;
  settings.seed = 7;
  settings.mip_gap = 0.01;
  settings.strict = true;
  settings.ranges = true;
  SolveMonitor monitor;
  // That the callback is set is what counts, not what it does: watching_of turns it into a flag.
  // The monitor's notes are left unset, so that flag must come back false.
  monitor.progress = [](const mipshell::SolveProgress&) {};
  monitor.progress_interval = 0.25;
  const mipshell::Watching watching = mipshell::watching_of(monitor);
  // Counts the fixtures that went the whole way, for the check after the loop.
  int read = 0;
  for (const auto& entry : std::filesystem::directory_iterator(mipshell_test::fixture("lp"))) {
    const std::string file = entry.path().string();
    // Each entry of the folder is read as an LP file, so a file there that the reader refuses ends
    // this test with an exception.
    const Model m = mipshell::read_model(file, mipshell::ModelFormat::lp);
    const std::string bytes = mipshell::encode_request(m, settings, watching);
    const auto back = mipshell::decode_request(bytes.data(), bytes.size());
    // Fatal, because the checks below dereference `back`.
    ASSERT_TRUE(back.has_value()) << file;
    mipshell_test::expect_same_model(m, back->model, file);
    EXPECT_EQ(back->model.file_name, m.file_name) << file;
    EXPECT_EQ(back->settings.time_limit, 2.5) << file;
    EXPECT_FALSE(back->settings.presolve) << file;
    EXPECT_EQ(back->settings.threads, 3) << file;
    EXPECT_EQ(back->settings.seed, 7) << file;
    // An exact comparison on purpose: 0.01 has no exact binary form, so equality holds when the
    // double travels with all its bits and not as rounded text.
    EXPECT_EQ(back->settings.mip_gap, 0.01) << file;
    EXPECT_TRUE(back->settings.strict) << file;
    EXPECT_TRUE(back->settings.ranges) << file;
    EXPECT_FALSE(back->watching.notes) << file;
    EXPECT_TRUE(back->watching.progress) << file;
    EXPECT_EQ(back->watching.progress_interval, 0.25) << file;
    ++read;
  }
  // Without this an empty folder would pass, as the loop would have checked nothing. At least 21
  // files must have come back.
  EXPECT_GT(read, 20);
}

// The fixture has SOS sets beside its rows and bounds, so the cuts also fall within the arrays of
// the sets.
TEST(SolveWire, ARequestCutShortOrWithBytesLeftOverIsRefused) {
  const Model m =
      mipshell::read_model(mipshell_test::fixture("lp/sos_sets.lp"), mipshell::ModelFormat::lp);
  const std::string bytes = mipshell::encode_request(m, {}, {});
  for (std::size_t size = 0; size < bytes.size(); ++size) {
    // The pointer still leads to the full buffer, so the decoder has to go by the size it is given
    // and not by what it finds in the bytes.
    EXPECT_FALSE(mipshell::decode_request(bytes.data(), size).has_value()) << size;
  }
  const std::string longer = bytes + '\0';
  EXPECT_FALSE(mipshell::decode_request(longer.data(), longer.size()).has_value());
}

// Each row spoils one array of a small sound model. The bytes are then complete and of the right
// length, so the refusal has to come from checking the arrays against each other.
TEST(SolveWire, ARequestWhoseArraysDoNotFitTheModelIsRefused) {
  static const struct {
    const char* what;
    // A plain function pointer, which a lambda without captures converts to; it changes the model
    // in place.
    void (*spoil)(Model&);
  } cases[] = {
      {"a row names a column outside the model", [](Model& m) { m.rows.column[1] = 2; }},
      {"a negative column", [](Model& m) { m.rows.column[0] = -1; }},
      {"row starts that go back", [](Model& m) { m.rows.start[1] = 4; }},
      {"a bound too few", [](Model& m) { m.column_upper.pop_back(); }},
      {"a row sense too many", [](Model& m) { m.row_sense.push_back(m.row_sense[0]); }},
      {"an indicator on a column outside", [](Model& m) { m.indicators.column[0] = 7; }},
  };
  for (const auto& c : cases) {
    // Built anew for each case, since spoil() changes it.
    Model m;
    add_column(m, "x", 0, 1);
    add_column(m, "y", 0, 1);
    // Rows r and s give the starts {0, 2, 3} and the columns {0, 1, 1}. Setting start[1] to 4 thus
    // makes the next start, 3, go back, and column 2 is the first one outside the two columns.
    add_row(m, "r", {0, 1}, {1, 1}, mipshell::RowSense::less_equal, 0, 1);
    add_row(m, "s", {1}, {1}, mipshell::RowSense::greater_equal, 0, 0);
    // The indicator reads "x = 1 -> y <= 0". Each of its arrays gets one element, so they agree in
    // length until a case spoils them.
    m.indicators.names.add("i");
    m.indicators.column.push_back(0);
    m.indicators.value.push_back(1);
    m.indicators.rows.add_entry(1, 1);
    m.indicators.rows.end_row();
    m.indicators.sense.push_back(mipshell::RowSense::less_equal);
    m.indicators.rhs.push_back(0);
    // The untouched model must pass first; then the refusal below can be due to the spoiling
    // alone.
    const std::string sound = mipshell::encode_request(m, {}, {});
    ASSERT_TRUE(mipshell::decode_request(sound.data(), sound.size()).has_value()) << c.what;
    c.spoil(m);
    // Encoding takes the spoilt model without complaint; judging it is the decoder's part.
    const std::string spoilt = mipshell::encode_request(m, {}, {});
    EXPECT_FALSE(mipshell::decode_request(spoilt.data(), spoilt.size()).has_value()) << c.what;
  }
}

// x, y, z in [0, 1] and the sets "one" (SOS1 of x and y, weights 1 and 2)
// and "two" (SOS2 of z, y, x, weights 0.5, 1.5 and 2.5).
Model with_sets() {
  Model m;
  add_column(m, "x", 0, 1);
  add_column(m, "y", 0, 1);
  add_column(m, "z", 0, 1);
  // One coefficient for each of the three columns, as the length has to fit the names.
  m.objective = {1, 1, 1};
  m.sos.names.add("one");
  m.sos.type.push_back(1);
  m.sos.members.add_entry(0, 1);
  m.sos.members.add_entry(1, 2);
  // Closes the first set. After both sets the starts are {0, 2, 5} and the member columns {0, 1,
  // 2, 1, 0}, and the cases that spoil a set index into these flat arrays.
  m.sos.members.end_row();
  m.sos.names.add("two");
  m.sos.type.push_back(2);
  m.sos.members.add_entry(2, 0.5);
  m.sos.members.add_entry(1, 1.5);
  m.sos.members.add_entry(0, 2.5);
  m.sos.members.end_row();
  return m;
}

TEST(SolveWire, SetsComeBackWithTheirTypesMembersAndWeights) {
  const Model m = with_sets();
  const std::string bytes = mipshell::encode_request(m, {}, {});
  const auto back = mipshell::decode_request(bytes.data(), bytes.size());
  ASSERT_TRUE(back.has_value());
  ASSERT_EQ(back->model.sos_count(), 2);
  EXPECT_EQ(back->model.sos.names[0], "one");
  EXPECT_EQ(back->model.sos.names[1], "two");
  EXPECT_EQ(back->model.sos.type, m.sos.type);
  // Starts, columns and weights are compared as flat arrays, so a member that moved from one set
  // to the other would show even if the members as a whole were the same.
  EXPECT_EQ(back->model.sos.members.start, m.sos.members.start);
  EXPECT_EQ(back->model.sos.members.column, m.sos.members.column);
  EXPECT_EQ(back->model.sos.members.value, m.sos.members.value);
}

TEST(SolveWire, ARequestWithASetTheEngineCannotTakeIsRefusedSayingWhy) {
  static const struct {
    const char* what;
    void (*spoil)(Model&);
    const char* why;
  } cases[] = {
      {"a member outside the columns", [](Model& m) { m.sos.members.column[3] = 3; },
       "the SOS members are not in compressed form within the columns"},
      {"a negative member", [](Model& m) { m.sos.members.column[0] = -1; },
       "the SOS members are not in compressed form within the columns"},
      {"a NaN weight", [](Model& m) { m.sos.members.value[2] = std::nan(""); },
       "SOS set 'two' has a weight that is not finite"},
      {"an infinite weight", [](Model& m) { m.sos.members.value[0] = -mipshell::kInfinity; },
       "SOS set 'one' has a weight that is not finite"},
      {"type 0", [](Model& m) { m.sos.type[0] = 0; }, "SOS set 'one' is of type 0, not 1 or 2"},
      {"type 3", [](Model& m) { m.sos.type[1] = 3; }, "SOS set 'two' is of type 3, not 1 or 2"},
      {"a type too few", [](Model& m) { m.sos.type.pop_back(); },
       "the model's arrays have lengths that do not fit its names"},
      {"set starts past the members", [](Model& m) { m.sos.members.start[1] = 9; },
       "the SOS members are not in compressed form within the columns"},
  };
  for (const auto& c : cases) {
    // Members 0 and 1 belong to "one" and 2 to 4 to "two", which is why a NaN at value[2] is told
    // of set 'two' and an infinity at value[0] of set 'one'.
    Model m = with_sets();
    c.spoil(m);
    const std::string bytes = mipshell::encode_request(m, {}, {});
    // The last argument is optional; the tests that ask only whether a request is refused leave it
    // out.
    std::string why;
    EXPECT_FALSE(mipshell::decode_request(bytes.data(), bytes.size(), &why).has_value()) << c.what;
    EXPECT_EQ(why, c.why) << c.what;
  }
}

// x, y, z in [0, 1], the objective x + [ 2 x ^ 2 + 2 x * z ] / 2 and rows
// r: x + [ y ^ 2 + 3 y * z ] <= 1 and s: y + [ - x * y ] >= 0.
Model with_quadratic_terms() {
  Model m;
  add_column(m, "x", 0, 1);
  add_column(m, "y", 0, 1);
  add_column(m, "z", 0, 1);
  m.objective = {1, 0, 0};
  // The brackets' division by 2 is already done here: [ 2 x ^ 2 + 2 x * z ] / 2 is x ^ 2 + x * z,
  // so both coefficients are 1.
  m.objective_quadratic.add(0, 0, 1);
  m.objective_quadratic.add(2, 0, 1);
  // The second term was added as (z, x). Afterwards the terms are (0, 0) and (0, 2), the smaller
  // column first and the pairs ascending, which is the order the decoder insists on.
  m.objective_quadratic.normalise();
  add_row(m, "r", {0}, {1}, mipshell::RowSense::less_equal, -mipshell::kInfinity, 1);
  add_row(m, "s", {1}, {1}, mipshell::RowSense::greater_equal, 0, mipshell::kInfinity);
  m.quadratic_rows.terms.add(1, 1, 1);
  m.quadratic_rows.terms.add(1, 2, 3);
  // Closes the terms added so far as those of row 0. After both parts the rows are {0, 1} and the
  // starts {0, 2, 3}, so the term at index 2 is row s's.
  m.quadratic_rows.end_part(0);
  m.quadratic_rows.terms.add(0, 1, -1);
  m.quadratic_rows.end_part(1);
  return m;
}

TEST(SolveWire, QuadraticTermsComeBackWhole) {
  const Model m = with_quadratic_terms();
  // Compared with "" rather than tested as a flag, so that a failure prints what is wrong with the
  // model.
  ASSERT_EQ(mipshell::shape_fault(m), "");
  const std::string bytes = mipshell::encode_request(m, {}, {});
  const auto back = mipshell::decode_request(bytes.data(), bytes.size());
  ASSERT_TRUE(back.has_value());
  mipshell_test::expect_same_model(m, back->model, "quadratic terms");
  EXPECT_EQ(back->model.objective_quadratic.size(), 2u);
  EXPECT_EQ(back->model.quadratic_rows.terms.size(), 3u);
}

TEST(SolveWire, ARequestWithMalformedQuadraticTermsIsRefusedSayingWhy) {
  static const struct {
    const char* what;
    void (*spoil)(Model&);
    const char* why;
  } cases[] = {
      {"an objective term outside the columns",
       [](Model& m) { m.objective_quadratic.second[1] = 3; },
       "the quadratic objective is malformed: a term names a column outside the model"},
      {"a negative column", [](Model& m) { m.objective_quadratic.first[0] = -1; },
       "the quadratic objective is malformed: a term names a column outside the model"},
      {"columns in the wrong order",
       [](Model& m) {
         // Turns the term (0, 2) into (2, 0): the same product, but with its larger column first.
         m.objective_quadratic.first[1] = 2;
         m.objective_quadratic.second[1] = 0;
       },
       "the quadratic objective is malformed: a term names its columns in the wrong order"},
      {"terms out of order",
       [](Model& m) {
         // Turns (0, 0), (0, 2) into (0, 2), (0, 0). Each pair is still in order by itself; the
         // list is not.
         std::swap(m.objective_quadratic.second[0], m.objective_quadratic.second[1]);
       },
       "the quadratic objective is malformed: its terms are out of order"},
      {"a NaN coefficient", [](Model& m) { m.quadratic_rows.terms.value[2] = std::nan(""); },
       "the quadratic terms of row 's' are malformed: a coefficient is not finite"},
      {"an infinite coefficient",
       [](Model& m) { m.objective_quadratic.value[0] = mipshell::kInfinity; },
       "the quadratic objective is malformed: a coefficient is not finite"},
      {"a value too few", [](Model& m) { m.objective_quadratic.value.pop_back(); },
       "the quadratic objective is malformed: its arrays differ in length"},
      {"a row outside the model", [](Model& m) { m.quadratic_rows.row[1] = 2; },
       "the quadratic rows name rows outside the model or out of order"},
      {"rows out of order", [](Model& m) { m.quadratic_rows.row[0] = 1; },
       "the quadratic rows name rows outside the model or out of order"},
      {"starts past the terms", [](Model& m) { m.quadratic_rows.start[2] = 9; },
       "the quadratic rows are not in compressed form"},
      {"a start too few", [](Model& m) { m.quadratic_rows.start.pop_back(); },
       "the quadratic rows are not in compressed form"},
      {"a row term outside the columns", [](Model& m) { m.quadratic_rows.terms.second[1] = 5; },
       "the quadratic terms of row 'r' are malformed: a term names a column outside the model"},
  };
  for (const auto& c : cases) {
    Model m = with_quadratic_terms();
    // Rows must ascend strictly: setting row[0] to 1 gives {1, 1}, which is refused although both
    // rows exist.
    c.spoil(m);
    const std::string bytes = mipshell::encode_request(m, {}, {});
    std::string why;
    EXPECT_FALSE(mipshell::decode_request(bytes.data(), bytes.size(), &why).has_value()) << c.what;
    EXPECT_EQ(why, c.why) << c.what;
  }
}

TEST(SolveWire, AnAnswerComesBackWholeAndACutOneIsRefused) {
  Solution s;
  s.outcome = mipshell::SolveOutcome::feasible;
  s.stop = mipshell::SolveStop::time_limit;
  s.objective = -4.5;
  s.column_value = {1, 0, 2.5};
  s.detail = "why";
  // Infinite ends of a range are sound in an answer and must come back as they are, unlike the
  // weights and coefficients of a request.
  s.column_cost_lower = {-mipshell::kInfinity, 1, 2};
  s.column_cost_upper = {3, mipshell::kInfinity, 4};
  s.row_rhs_lower = {-1.5};
  s.row_rhs_upper = {mipshell::kInfinity};
  s.nodes = 52311;
  s.iterations = 910233;
  s.best_bound = -5.25;
  s.seconds = 3;  // the front's to measure: it stays behind
  s.first_incumbent = -3.25;
  const std::string bytes = mipshell::encode_answer(s);
  const auto back = mipshell::decode_answer(bytes.data(), bytes.size());
  ASSERT_TRUE(back.has_value());
  EXPECT_EQ(back->outcome, s.outcome);
  EXPECT_EQ(back->stop, s.stop);
  EXPECT_EQ(back->objective, -4.5);
  EXPECT_EQ(back->column_value, s.column_value);
  EXPECT_EQ(back->detail, "why");
  EXPECT_EQ(back->column_cost_lower, s.column_cost_lower);
  EXPECT_EQ(back->column_cost_upper, s.column_cost_upper);
  EXPECT_EQ(back->row_rhs_lower, s.row_rhs_lower);
  EXPECT_EQ(back->row_rhs_upper, s.row_rhs_upper);
  EXPECT_EQ(back->nodes, 52311);
  EXPECT_EQ(back->iterations, 910233);
  EXPECT_EQ(back->best_bound, -5.25);
  EXPECT_EQ(back->seconds, 0);
  EXPECT_EQ(back->first_incumbent, -3.25);
  for (std::size_t size = 0; size < bytes.size(); ++size) {
    EXPECT_FALSE(mipshell::decode_answer(bytes.data(), size).has_value()) << size;
  }
  std::string unknown = bytes;
  // Overwrites the first four bytes, where the outcome stands, with a number past the known
  // outcomes. The length stays right, so the refusal must come from the value.
  const std::int32_t past_the_outcomes = 99;
  std::memcpy(&unknown[0], &past_the_outcomes, sizeof past_the_outcomes);
  EXPECT_FALSE(mipshell::decode_answer(unknown.data(), unknown.size()).has_value());
}

TEST(SolveWire, AMipStartComesBackAndOneThatDoesNotFitTheModelIsRefusedSayingWhy) {
  static const struct {
    // Empty means that no start is given, which is sound for a model of any size; otherwise there
    // must be one finite value for each column.
    std::vector<double> start;
    const char* why;  // "" where the request is sound
  } cases[] = {
      {{}, ""},
      {{1, 0.5}, ""},
      {{1}, "the MIP start holds 1 values for 2 columns"},
      {{1, 0, 1}, "the MIP start holds 3 values for 2 columns"},
      {{1, NAN}, "the MIP start holds a value that is not finite"},
      {{INFINITY, 0}, "the MIP start holds a value that is not finite"},
  };
  // Built once for all cases, since they change the settings and not the model.
  Model m;
  add_column(m, "x", 0, 1, mipshell::ColumnKind::integer);
  add_column(m, "y", 0, 1);
  for (const auto& c : cases) {
    SolveSettings settings;
    settings.start = c.start;
    const std::string bytes = mipshell::encode_request(m, settings, {});
    std::string why;
    const auto back = mipshell::decode_request(bytes.data(), bytes.size(), &why);
    // On a sound request the reason must stay empty, so this line checks both outcomes.
    EXPECT_EQ(why, c.why) << c.start.size();
    EXPECT_EQ(back.has_value(), std::string(c.why).empty()) << c.start.size();
    if (back) {
      EXPECT_EQ(back->settings.start, c.start);
    }
  }
}

}  // namespace
