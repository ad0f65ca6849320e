// Model files opened for reading: only a regular file, the one a link leads
// to included, and never a FIFO. Compressed with gzip, they are read as the
// same model as the plain file, in either format, whatever their name; a
// compressed file cut short or damaged is refused with the reason, never
// read as a shorter model.
#include "mipshell/io/input_file.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>
#include <zlib.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <vector>

#include "mipshell/io/lp_reader.h"
#include "mipshell/io/mps_reader.h"
#include "tests/mipshell/io/blocked_opener.h"
#include "tests/mipshell/support/same_model.h"
#include "tests/support/scratch_dir.h"

namespace {

// text compressed with gzip, as the gzip program writes it.
std::string gzipped(const std::string& text) {
  z_stream stream{};
  // Window bits of 15 plus 16 ask zlib for a gzip header and trailer in place of its own format.
  EXPECT_EQ(deflateInit2(&stream, 9, Z_DEFLATED, 15 + 16, 8, Z_DEFAULT_STRATEGY), Z_OK);
  // deflateBound needs the initialised stream, and its size is enough for the single Z_FINISH call
  // below to complete. The string is cut to the bytes really produced afterwards.
  std::string out(deflateBound(&stream, text.size()), '\0');
  stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(text.data()));
  stream.avail_in = static_cast<uInt>(text.size());
  stream.next_out = reinterpret_cast<Bytef*>(out.data());
  stream.avail_out = static_cast<uInt>(out.size());
  EXPECT_EQ(deflate(&stream, Z_FINISH), Z_STREAM_END);
  out.resize(stream.total_out);
  deflateEnd(&stream);
  return out;
}

const char* const kLp =
    "Minimize\n obj: 2 x + 3 y + 1\nSubject To\n c1: x + y >= 2\n r: -1 <= x - y <= 1\n"
    "Bounds\n x <= 4\nGeneral\n y\nEnd\n";
// This is not the same model as the LP text, where y is a general integer, so each format is
// compared only with its own plain file.
const char* const kMps =
    "NAME m\nROWS\n N obj\n G c1\n E r\nCOLUMNS\n x obj 2 c1 1\n x r 1\n y obj 3 c1 1\n"
    " y r -1\nRHS\n RHS c1 2 obj -1\nRANGES\n RNG r 1\nBOUNDS\n UP BND x 4\nENDATA\n";

TEST(InputFile, NeverOpensAFifo) {
  for (const char* target : {"fifo", "link"}) {
    mrd_test::ScratchDir dir("mipshell-test");
    const std::string fifo = dir.file("fifo");
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0644), 0);
    std::filesystem::create_symlink("fifo", dir.file("link"));
    // The writer must already be waiting when the file is tried, since its release is the sign
    // that somebody opened the FIFO for reading.
    const mipshell_test::BlockedOpener writer(fifo, O_WRONLY);
    std::string error;
    try {
      const mipshell::InputFile in(dir.file(target));
    } catch (const std::runtime_error& e) {
      error = e.what();
    }
    EXPECT_EQ(error, dir.file(target) + ": cannot read: not a regular file");
    // Opening the FIFO for reading would have let the writer go on, and
    // what it wrote would have been lost.
    EXPECT_FALSE(writer.released_within(300)) << target;
    // Opening the reading end here does release the child, which proves that it was still waiting
    // and that the false answer above meant something. O_NONBLOCK keeps this open from blocking if
    // no writer is there.
    const int reader = ::open(fifo.c_str(), O_RDONLY | O_NONBLOCK);
    EXPECT_GE(reader, 0) << std::strerror(errno);
    EXPECT_TRUE(writer.released_within(10000)) << target;
    ::close(reader);
  }
}

TEST(InputFile, OpensTheRegularFileALinkLeadsTo) {
  mrd_test::ScratchDir dir("mipshell-test");
  mrd_test::write_file(dir.file("model"), "model text\n");
  std::filesystem::create_symlink("model", dir.file("link"));
  mipshell::InputFile in(dir.file("link"));
  char text[64] = {};
  // Ten letters and blanks plus the newline make 11. Reading one byte less than the array holds
  // leaves a zero at the end for the string comparison.
  EXPECT_EQ(in.read(text, sizeof text - 1), 11u);
  EXPECT_STREQ(text, "model text\n");
}

TEST(CompressedFile, ReadsTheSameModelAsThePlainFileInEitherFormat) {
  mrd_test::ScratchDir dir("mipshell-test");
  // Names that say nothing of the compression: the content tells.
  mrd_test::write_file(dir.file("plain.lp"), kLp);
  mrd_test::write_file(dir.file("packed.lp.gz"), gzipped(kLp));
  mrd_test::write_file(dir.file("packed_without_suffix.lp"), gzipped(kLp));
  mrd_test::write_file(dir.file("plain.mps"), kMps);
  mrd_test::write_file(dir.file("packed.mps.gz"), gzipped(kMps));
  const mipshell::Model lp = mipshell::read_lp(dir.file("plain.lp"));
  for (const char* name : {"packed.lp.gz", "packed_without_suffix.lp"}) {
    mipshell::Model packed = mipshell::read_lp(dir.file(name));
    EXPECT_EQ(packed.file_name, dir.file(name));
    // The name is checked by itself and then made equal, because the two files differ in it by
    // design and only the rest should be compared.
    packed.file_name = lp.file_name;
    mipshell_test::expect_same_model(packed, lp, name);
  }
  const mipshell::Model mps = mipshell::read_mps(dir.file("plain.mps"));
  mipshell::Model packed = mipshell::read_mps(dir.file("packed.mps.gz"));
  packed.file_name = mps.file_name;
  mipshell_test::expect_same_model(packed, mps, "packed.mps.gz");
}

TEST(CompressedFile, ACutOrDamagedFileIsRefusedWithTheReason) {
  mrd_test::ScratchDir dir("mipshell-test");
  std::string big = "Minimize\n obj: x0\nSubject To\n";
  // The many rows make the compressed data long enough for half of it, and for bytes 40 to 59, to
  // fall inside the compressed stream.
  for (int i = 0; i < 2000; ++i) {
    big += " c" + std::to_string(i) + ": x" + std::to_string(i) + " >= 1\n";
  }
  big += "End\n";
  const std::string packed = gzipped(big);
  std::string damaged = packed;
  // The gzip header written here takes 10 bytes, so the damage hits the data behind it. XOR with a
  // value other than zero changes each of the twenty bytes for certain.
  for (std::size_t i = 40; i < 60; ++i) damaged[i] = static_cast<char>(damaged[i] ^ 0x5a);
  // Cutting 4 bytes removes only the length at the end of the 8-byte gzip trailer. All the
  // compressed data are still there, so a reader that stopped at the end of the text would miss
  // the loss.
  const struct {
    const char* name;
    std::string bytes;
    std::string reason;
  } cases[] = {
      {"cut.lp.gz", packed.substr(0, packed.size() / 2),
       "the compressed file ends early; it may be cut short"},
      {"trailer_cut.lp.gz", packed.substr(0, packed.size() - 4),
       "the compressed file ends early; it may be cut short"},
      {"damaged.lp.gz", damaged, "the compressed data are damaged ("},
  };
  for (const auto& c : cases) {
    mrd_test::write_file(dir.file(c.name), c.bytes);
    try {
      mipshell::read_lp(dir.file(c.name));
      ADD_FAILURE() << c.name << " was read";
    } catch (const std::runtime_error& e) {
      const std::string expected = dir.file(c.name) + ": cannot read: " + c.reason;
      // Only the beginning is compared, as the message for damaged data goes on with details after
      // the opening bracket.
      EXPECT_EQ(std::string(e.what()).substr(0, expected.size()), expected) << c.name;
      // zlib names a file opened from a descriptor "<fd:N>" in its error texts, and that must not
      // reach the user beside the real path.
      EXPECT_EQ(std::string(e.what()).find("<fd:"), std::string::npos) << e.what();
    }
  }
}

}  // namespace
