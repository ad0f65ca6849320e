#include "mipshell/engine/child_solve.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cmath>
#include <csignal>
#include <cstdint>
#include <cstring>
#include <exception>
#include <string>
#include <vector>

namespace mipshell {

namespace {

double seconds_now() {
  return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

// The records of the pipe: a kind byte, the payload's length (8 bytes) and
// the payload. Both ends are the same program, so numbers travel as bytes.
enum Kind : std::uint8_t { kNote = 1, kProgress = 2, kAnswer = 3 };

void put(std::string& out, const void* data, std::size_t size) {
  if (size > 0) out.append(static_cast<const char*>(data), size);
}

template <typename T>
void put(std::string& out, const T& value) {
  put(out, &value, sizeof value);
}

// Reads the payload of a record in order.
class Payload {
 public:
  Payload(const char* data, std::size_t size) : data_(data), left_(size) {}
  template <typename T>
  bool get(T& value) {
    return get(&value, sizeof value);
  }
  bool get(void* out, std::size_t size) {
    if (size > left_) return false;
    if (size == 0) return true;  // an empty vector's data() may be null
    std::memcpy(out, data_, size);
    data_ += size;
    left_ -= size;
    return true;
  }
  std::size_t left() const { return left_; }

 private:
  const char* data_;
  std::size_t left_;
};

// The child's end of the pipe: each record written whole. A write that
// fails (the caller has gone) ends the child.
class ChildPipe {
 public:
  explicit ChildPipe(int fd) : fd_(fd) {}
  void send(Kind kind, const std::string& payload) const {
    std::string record;
    record.reserve(payload.size() + 9);
    put(record, kind);
    put(record, static_cast<std::uint64_t>(payload.size()));
    record += payload;
    const char* data = record.data();
    std::size_t left = record.size();
    while (left > 0) {
      const ssize_t written = ::write(fd_, data, left);
      if (written < 0 && errno == EINTR) continue;
      if (written <= 0) _exit(3);
      data += written;
      left -= static_cast<std::size_t>(written);
    }
  }

 private:
  int fd_;
};

template <typename T>
void put_vector(std::string& out, const std::vector<T>& values) {
  put(out, static_cast<std::uint64_t>(values.size()));
  put(out, values.data(), values.size() * sizeof(T));
}

std::string answer_payload(const Solution& s) {
  std::string out;
  put(out, static_cast<std::int32_t>(s.outcome));
  put(out, static_cast<std::int32_t>(s.stop));
  put(out, static_cast<std::uint8_t>(s.mip));
  put(out, s.objective);
  put(out, static_cast<std::uint64_t>(s.detail.size()));
  out += s.detail;
  put_vector(out, s.column_value);
  put_vector(out, s.row_dual);
  put_vector(out, s.column_reduced_cost);
  put_vector(out, s.row_status);
  put_vector(out, s.column_status);
  return out;
}

// Reads a vector that put_vector wrote; false when the payload ends
// before it does (a length beyond what is left is never allocated).
template <typename T>
bool get_vector(Payload& p, std::vector<T>& values) {
  std::uint64_t size = 0;
  if (!p.get(size) || size > p.left() / sizeof(T)) return false;
  values.resize(size);
  return p.get(values.data(), size * sizeof(T));
}

bool read_answer(Payload p, Solution& s) {
  std::int32_t outcome = 0, stop = 0;
  std::uint8_t mip = 0;
  std::uint64_t detail = 0;
  if (!p.get(outcome) || !p.get(stop) || !p.get(mip) || !p.get(s.objective) || !p.get(detail) ||
      detail > p.left())
    return false;
  s.outcome = static_cast<SolveOutcome>(outcome);
  s.stop = static_cast<SolveStop>(stop);
  s.mip = mip != 0;
  s.detail.resize(detail);
  return p.get(s.detail.data(), detail) && get_vector(p, s.column_value) &&
         get_vector(p, s.row_dual) && get_vector(p, s.column_reduced_cost) &&
         get_vector(p, s.row_status) && get_vector(p, s.column_status);
}

volatile std::sig_atomic_t child_stop = 0;

extern "C" void raise_child_stop(int) { child_stop = 1; }

// The child's life: it dies with the caller, leaves the terminal's
// interrupt to the caller, keeps anything a library prints off the
// caller's output, runs the engine and sends what it says.
[[noreturn]] void run_child(pid_t parent, int fd, const sigset_t& caller_mask, const Model& m,
                            const SolveSettings& settings, const SolveMonitor& monitor,
                            const Engine& engine) {
  prctl(PR_SET_PDEATHSIG, SIGKILL);
  if (getppid() != parent) _exit(2);  // the caller ended before the line above
  std::signal(SIGINT, SIG_IGN);
  std::signal(SIGPIPE, SIG_IGN);
  struct sigaction stop_action = {};
  stop_action.sa_handler = raise_child_stop;
  sigemptyset(&stop_action.sa_mask);
  sigaction(SIGUSR1, &stop_action, nullptr);
  sigset_t mask = caller_mask;
  sigdelset(&mask, SIGUSR1);
  sigprocmask(SIG_SETMASK, &mask, nullptr);  // a stop sent before now arrives here
  int dead_end[2];
  if (pipe(dead_end) == 0) {
    ::close(dead_end[0]);
    dup2(dead_end[1], STDOUT_FILENO);
    ::close(dead_end[1]);
  }
  const ChildPipe out(fd);
  SolveMonitor child_monitor;
  child_monitor.stop = &child_stop;
  child_monitor.progress_interval = monitor.progress_interval;
  if (monitor.note) child_monitor.note = [&](const std::string& text) { out.send(kNote, text); };
  if (monitor.progress)
    child_monitor.progress = [&](const SolveProgress& progress) {
      std::string payload;
      put(payload, progress);
      out.send(kProgress, payload);
    };
  Solution s;
  try {
    s = engine(m, settings, child_monitor);
  } catch (const std::exception& e) {
    s = Solution();
    s.detail = e.what();
  }
  out.send(kAnswer, answer_payload(s));
  _exit(0);
}

Solution failed(std::string detail) {
  Solution s;
  s.detail = std::move(detail);
  return s;
}

std::string ending_reason(int status) {
  if (WIFSIGNALED(status)) {
    const int signal = WTERMSIG(status);
    const char* name = strsignal(signal);
    return "the solver ended abnormally (signal " + std::to_string(signal) + ": " +
           (name != nullptr ? name : "unknown") + ")";
  }
  return "the solver ended without an answer (exit status " +
         std::to_string(WIFEXITED(status) ? WEXITSTATUS(status) : -1) + ")";
}

// The caller's side: reads the child's records until its answer, the end
// of the pipe or the deadline, raising the child's stop flag when the
// caller's is raised.
class Watcher {
 public:
  Watcher(pid_t child, int fd, const SolveSettings& settings, const SolveMonitor& monitor)
      : child_(child), fd_(fd), monitor_(monitor) {
    if (settings.time_limit > 0)
      deadline_ = seconds_now() + settings.time_limit + time_limit_grace(settings.time_limit);
  }

  Solution run() {
    Solution answer;
    bool answered = false;
    bool open = true;
    while (open && !answered) {
      watch_stop();
      const double now = seconds_now();
      const double until = std::min(deadline_, stop_deadline_);
      if (now >= until) break;
      // Short waits while the caller's stop flag may be raised.
      const double wait = std::min(until - now, monitor_.stop != nullptr ? 0.05 : 3600.0);
      pollfd p{fd_, POLLIN, 0};
      const int ready = ::poll(&p, 1, static_cast<int>(std::ceil(wait * 1000)));
      if (ready < 0 && errno != EINTR) break;
      if (ready <= 0) continue;
      open = receive();
      answered = take_records(answer);
    }
    if (answered) {
      reap();
      return answer;
    }
    if (open) {
      // The deadline passed (or the stop went unheeded): the child is ended.
      ::kill(child_, SIGKILL);
      reap();
      Solution s;
      s.outcome = SolveOutcome::no_solution;
      s.stop = seconds_now() >= deadline_ ? SolveStop::time_limit : SolveStop::interrupted;
      return s;
    }
    return failed(ending_reason(reap()));
  }

 private:
  void watch_stop() {
    if (stop_sent_ || monitor_.stop == nullptr || *monitor_.stop == 0) return;
    ::kill(child_, SIGUSR1);
    stop_sent_ = true;
    stop_deadline_ = seconds_now() + kStopGrace;
  }

  // Reads what the pipe holds; false at its end.
  bool receive() {
    char block[1 << 16];
    for (;;) {
      const ssize_t got = ::read(fd_, block, sizeof block);
      if (got > 0) {
        buffer_.append(block, static_cast<std::size_t>(got));
        return true;
      }
      if (got == 0) return false;
      if (errno != EINTR) return false;
    }
  }

  // Passes on the complete records in the buffer; true once the answer
  // has come (into answer).
  bool take_records(Solution& answer) {
    constexpr std::size_t kHeader = 9;
    std::size_t at = 0;
    bool answered = false;
    while (!answered && buffer_.size() - at >= kHeader) {
      std::uint8_t kind = 0;
      std::uint64_t length = 0;
      std::memcpy(&kind, buffer_.data() + at, 1);
      std::memcpy(&length, buffer_.data() + at + 1, 8);
      if (buffer_.size() - at - kHeader < length) break;
      const Payload payload(buffer_.data() + at + kHeader, length);
      if (kind == kNote && monitor_.note) {
        monitor_.note(std::string(buffer_.data() + at + kHeader, length));
      } else if (kind == kProgress && monitor_.progress) {
        SolveProgress progress;
        if (Payload(payload).get(progress)) monitor_.progress(progress);
      } else if (kind == kAnswer) {
        if (!read_answer(payload, answer))
          answer = failed("the solver's answer arrived incomplete");
        answered = true;
      }
      at += kHeader + length;
    }
    buffer_.erase(0, at);
    return answered;
  }

  int reap() const {
    int status = 0;
    while (::waitpid(child_, &status, 0) < 0 && errno == EINTR) {
    }
    return status;
  }

  pid_t child_;
  int fd_;
  const SolveMonitor& monitor_;
  double deadline_ = INFINITY;
  double stop_deadline_ = INFINITY;
  bool stop_sent_ = false;
  std::string buffer_;
};

}  // namespace

double time_limit_grace(double limit) { return 0.05 * limit + 0.25; }

Solution solve_in_child(const Model& m, const SolveSettings& settings, const SolveMonitor& monitor,
                        const Engine& engine) {
  int fds[2];
  if (pipe2(fds, O_CLOEXEC) != 0)
    return failed(std::string("cannot start the solver: ") + std::strerror(errno));
  // SIGUSR1 stays blocked from before the fork until the child has its
  // handler, so that a stop sent at once is not lost.
  sigset_t stop_signal, caller_mask;
  sigemptyset(&stop_signal);
  sigaddset(&stop_signal, SIGUSR1);
  sigprocmask(SIG_BLOCK, &stop_signal, &caller_mask);
  const pid_t parent = getpid();
  const pid_t child = fork();
  if (child == 0) {
    ::close(fds[0]);
    run_child(parent, fds[1], caller_mask, m, settings, monitor, engine);
  }
  const int fork_error = errno;
  sigprocmask(SIG_SETMASK, &caller_mask, nullptr);
  ::close(fds[1]);
  if (child < 0) {
    ::close(fds[0]);
    return failed(std::string("cannot start the solver: ") + std::strerror(fork_error));
  }
  Solution s = Watcher(child, fds[0], settings, monitor).run();
  ::close(fds[0]);
  return s;
}

}  // namespace mipshell
