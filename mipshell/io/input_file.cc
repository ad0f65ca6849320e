#include "mipshell/io/input_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <zlib.h>

#include <cerrno>
#include <climits>
#include <string_view>

#include "mipshell/io/file_error.h"

namespace mipshell {

namespace {

// The first bytes of every gzip stream.
constexpr unsigned char kGzipMagic[] = {0x1f, 0x8b};

bool starts_with_gzip_magic(int fd) {
  unsigned char head[2] = {0, 0};
  ssize_t got;
  do {
    got = ::pread(fd, head, sizeof head, 0);
  } while (got < 0 && errno == EINTR);
  return got == 2 && head[0] == kGzipMagic[0] && head[1] == kGzipMagic[1];
}

// Opens `path` for reading as InputFile's constructor tells and returns the
// descriptor (close-on-exec) of the very regular file that was checked. A
// device or a pipe is refused, since it may never end.
int open_input_file(const std::string& path) {
  // Looked at first: opening a FIFO would release a writer waiting on it.
  struct stat checked;
  if (::stat(path.c_str(), &checked) != 0) throw file_error("cannot open", path, errno_text(errno));
  if (S_ISDIR(checked.st_mode)) throw file_error("cannot read", path, errno_text(EISDIR));
  if (!S_ISREG(checked.st_mode)) throw file_error("cannot read", path, "not a regular file");
  const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
  if (fd < 0) throw file_error("cannot open", path, errno_text(errno));
  struct stat opened;
  if (::fstat(fd, &opened) != 0) {
    const int error_number = errno;
    ::close(fd);
    throw file_error("cannot read", path, errno_text(error_number));
  }
  if (!S_ISREG(opened.st_mode) || opened.st_dev != checked.st_dev ||
      opened.st_ino != checked.st_ino) {
    ::close(fd);
    throw file_error("cannot read", path, "changed since it was checked");
  }
  return fd;
}

}  // namespace

InputFile::InputFile(const std::string& path) : path_(path), fd_(open_input_file(path)) {
  struct stat status;
  if (::fstat(fd_, &status) == 0 && status.st_size > 0) {
    size_on_disk_ = static_cast<std::size_t>(status.st_size);
  }
  if (!starts_with_gzip_magic(fd_)) return;
  compressed_ = true;
  // zlib takes the descriptor over and closes it with the gzFile.
  gzFile gz = gzdopen(fd_, "rb");
  if (gz == nullptr) {
    ::close(fd_);
    fd_ = -1;
    throw file_error("cannot read", path_, "not enough memory to decompress the file");
  }
  fd_ = -1;
  gzbuffer(gz, 1 << 17);
  gz_ = gz;
}

InputFile::~InputFile() {
  if (gz_ != nullptr) gzclose_r(static_cast<gzFile>(gz_));
  if (fd_ >= 0) ::close(fd_);
}

std::size_t InputFile::read(char* buffer, std::size_t capacity) {
  if (gz_ == nullptr) {
    for (;;) {
      const ssize_t got = ::read(fd_, buffer, capacity);
      if (got >= 0) return static_cast<std::size_t>(got);
      if (errno != EINTR) throw file_error("cannot read", path_, errno_text(errno));
    }
  }
  gzFile gz = static_cast<gzFile>(gz_);
  const unsigned int ask = capacity > UINT_MAX / 2 ? UINT_MAX / 2 : static_cast<unsigned>(capacity);
  const int got = gzread(gz, buffer, ask);
  int code = Z_OK;
  const char* message = gzerror(gz, &code);
  if (got < 0 || (code != Z_OK && code != Z_BUF_ERROR)) {
    if (code == Z_ERRNO) throw file_error("cannot read", path_, errno_text(errno));
    // zlib names the stream by its descriptor ("<fd:3>: ..."); the path is
    // named already.
    std::string_view reason = message != nullptr ? message : "";
    if (reason.rfind("<fd:", 0) == 0 && reason.find(": ") != std::string_view::npos) {
      reason.remove_prefix(reason.find(": ") + 2);
    }
    throw file_error("cannot read", path_,
                     "the compressed data are damaged (" + std::string(reason) + ")");
  }
  // A stream that ends before its trailer is a file cut short.
  if (got == 0 && code == Z_BUF_ERROR) {
    throw file_error("cannot read", path_, "the compressed file ends early; it may be cut short");
  }
  return static_cast<std::size_t>(got);
}

}  // namespace mipshell
