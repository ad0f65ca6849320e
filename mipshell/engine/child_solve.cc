#include "mipshell/engine/child_solve.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <csignal>
#include <cstring>
#include <exception>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "mipshell/engine/descriptor_input.h"
#include "mipshell/engine/solve_clock.h"
#include "mipshell/engine/solve_wire.h"
#include "shared/whole_file.h"

namespace mipshell {

namespace {

// The child's end of the answer pipe: each record written whole. A write
// that fails (the caller has gone) ends the child.
class ChildPipe {
 public:
  explicit ChildPipe(int fd) : fd_(fd) {}
  void send(RecordKind kind, const std::string& payload) const {
    const std::string bytes = record(kind, payload);
    if (mrd::write_all(fd_, bytes.data(), bytes.size()) != 0) _exit(3);
  }

 private:
  int fd_;
};

volatile std::sig_atomic_t child_stop = 0;

extern "C" void raise_child_stop(int) { child_stop = 1; }

// Gives the child's own SIGUSR1 handler and lets through a stop that was
// sent while SIGUSR1 was blocked.
void take_stop_signal() {
  struct sigaction stop_action = {};
  stop_action.sa_handler = raise_child_stop;
  sigemptyset(&stop_action.sa_mask);
  sigaction(SIGUSR1, &stop_action, nullptr);
  sigset_t mask;
  sigprocmask(SIG_SETMASK, nullptr, &mask);
  sigdelset(&mask, SIGUSR1);
  sigprocmask(SIG_SETMASK, &mask, nullptr);
}

// Ties the child's life to the caller's; false when the caller has already
// ended.
bool die_with(pid_t parent) {
  prctl(PR_SET_PDEATHSIG, SIGKILL);
  return getppid() == parent;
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
    if (settings.time_limit > 0) {
      deadline_ = seconds_now() + settings.time_limit + time_limit_grace(settings.time_limit);
    }
  }

  Solution run() {
    Solution answer;
    while (!step(3600.0, answer)) {
    }
    return answer;
  }

  // Waits up to `seconds` for the child's records and passes them on; true
  // once the solve is over, with what came of it in `answer`: the child's
  // answer, or what its end, the deadline or an unheeded stop gave.
  bool step(double seconds, Solution& answer) {
    watch_stop();
    const double now = seconds_now();
    const double until = std::min(deadline_, stop_deadline_);
    if (now < until) {
      // Short waits while the caller's stop flag may be raised.
      const double wait =
          std::min({until - now, seconds, monitor_.stop != nullptr ? 0.05 : seconds});
      pollfd p{fd_, POLLIN, 0};
      const int ready = ::poll(&p, 1, static_cast<int>(std::ceil(wait * 1000)));
      if (ready < 0 && errno != EINTR) {
        answer = ended_by_us();
        return true;
      }
      if (ready <= 0) return false;
      const bool open = receive();
      if (take_records(answer)) {
        reap();
        return true;
      }
      if (open) return false;
      const int status = reap();
      answer = failed(ending_reason(status));
      answer.ended_abnormally = WIFSIGNALED(status);
      return true;
    }
    answer = ended_by_us();
    return true;
  }

  pid_t child() const { return child_; }

  // Ends the child without its answer.
  void end() const {
    ::kill(child_, SIGKILL);
    reap();
  }

 private:
  // The deadline passed (or the stop went unheeded): the child is ended.
  Solution ended_by_us() const {
    ::kill(child_, SIGKILL);
    reap();
    Solution s;
    s.outcome = SolveOutcome::no_solution;
    s.stop = seconds_now() >= deadline_ ? SolveStop::time_limit : SolveStop::interrupted;
    return s;
  }

  void watch_stop() {
    if (stop_sent_ || monitor_.stop == nullptr || *monitor_.stop == 0) return;
    ::kill(child_, SIGUSR1);
    stop_sent_ = true;
    stop_deadline_ = seconds_now() + kStopGrace;
  }

  // Reads what the pipe holds; false at its end.
  bool receive() {
    std::string bytes;
    const bool open = read_some(fd_, bytes);
    records_.append(bytes);
    return open;
  }

  // Passes on the whole records that have come; true once the answer has
  // come (into `answer`), or once the bytes are no records, when the child
  // is ended and `answer` says so.
  bool take_records(Solution& answer) {
    while (const std::optional<Record> r = records_.next()) {
      const std::string_view payload = r->payload;
      switch (r->kind) {
        case RecordKind::note:
          if (monitor_.note) monitor_.note(std::string(payload));
          break;
        case RecordKind::progress:
          if (!monitor_.progress) break;
          if (const auto progress = decode_progress(payload.data(), payload.size())) {
            monitor_.progress(*progress);
          }
          break;
        case RecordKind::work:
          if (!monitor_.work) break;
          if (const auto work = decode_work(payload.data(), payload.size())) monitor_.work(*work);
          break;
        case RecordKind::answer: {
          std::optional<Solution> decoded = decode_answer(payload.data(), payload.size());
          answer = decoded ? std::move(*decoded) : failed("the solver's answer arrived incomplete");
          return true;
        }
      }
    }
    if (records_.fault().empty()) return false;
    ::kill(child_, SIGKILL);
    answer = failed("the solver sent what is not a record (" + records_.fault() + ")");
    return true;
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
  RecordReader records_;
};

// Writes all of `bytes` to `fd`; false when the reader has gone. A reader that
// has gone raises no SIGPIPE in this process.
bool write_whole(int fd, const std::string& bytes) {
  sigset_t pipe_signal, before;
  sigemptyset(&pipe_signal);
  sigaddset(&pipe_signal, SIGPIPE);
  sigprocmask(SIG_BLOCK, &pipe_signal, &before);
  sigset_t pending;
  sigpending(&pending);
  const bool was_pending = sigismember(&pending, SIGPIPE) == 1;
  const bool whole = mrd::write_all(fd, bytes.data(), bytes.size()) == 0;
  if (!whole && !was_pending) {
    const timespec at_once = {};
    sigtimedwait(&pipe_signal, nullptr, &at_once);
  }
  sigprocmask(SIG_SETMASK, &before, nullptr);
  return whole;
}

}  // namespace

double time_limit_grace(double limit) { return 0.05 * limit + 0.25; }

namespace {

// Makes this process a solving child that answers through `fd`: it ignores
// the terminal's interrupt and a pipe that has gone, raises its own stop
// flag on SIGUSR1, sends what a library prints on standard output nowhere,
// and `monitor` sends what `watching` asks for through `fd`, watching the
// child's stop flag.
void become_solving_child(int fd, const Watching& watching, SolveMonitor& monitor) {
  std::signal(SIGINT, SIG_IGN);
  std::signal(SIGPIPE, SIG_IGN);
  take_stop_signal();
  int dead_end[2];
  if (pipe(dead_end) == 0) {
    ::close(dead_end[0]);
    dup2(dead_end[1], STDOUT_FILENO);
    ::close(dead_end[1]);
  }
  const ChildPipe out(fd);
  monitor = SolveMonitor();
  monitor.stop = &child_stop;
  monitor.progress_interval = watching.progress_interval;
  if (watching.notes) {
    monitor.note = [out](const std::string& text) { out.send(RecordKind::note, text); };
  }
  if (watching.work) {
    monitor.work = [out](long long work) { out.send(RecordKind::work, encode_work(work)); };
  }
  if (watching.progress) {
    monitor.progress = [out](const SolveProgress& p) {
      out.send(RecordKind::progress, encode_progress(p));
    };
  }
}

}  // namespace

void answer_as_child(int fd, const Model& m, const SolveSettings& settings,
                     const Watching& watching, const Engine& engine) {
  SolveMonitor child_monitor;
  become_solving_child(fd, watching, child_monitor);
  const ChildPipe out(fd);
  Solution s;
  try {
    s = engine(m, settings, child_monitor);
  } catch (const std::exception& e) {
    s = Solution();
    s.detail = e.what();
  }
  out.send(RecordKind::answer, encode_answer(s));
  _exit(0);
}

struct RunningSolve::State {
  State(pid_t child, int fd, const SolveSettings& settings, const SolveMonitor& monitor)
      : watcher(child, fd, settings, monitor), fd(fd) {}
  Watcher watcher;
  int fd;
};

RunningSolve::RunningSolve(Solution failed) : failed_(std::move(failed)) {}

RunningSolve::RunningSolve(std::unique_ptr<State> state) : state_(std::move(state)) {}

RunningSolve::RunningSolve(RunningSolve&& other) noexcept = default;

RunningSolve::~RunningSolve() { cancel(); }

Solution RunningSolve::wait() {
  if (!state_) return std::move(failed_);
  Solution s = state_->watcher.run();
  ::close(state_->fd);
  state_.reset();
  return s;
}

std::optional<Solution> RunningSolve::step(double seconds) {
  if (!state_) return std::move(failed_);
  Solution s;
  if (!state_->watcher.step(seconds, s)) return std::nullopt;
  ::close(state_->fd);
  state_.reset();
  return s;
}

int RunningSolve::descriptor() const { return state_ ? state_->fd : -1; }

pid_t RunningSolve::pid() const { return state_ ? state_->watcher.child() : -1; }

void RunningSolve::cancel() {
  if (!state_) return;
  state_->watcher.end();
  ::close(state_->fd);
  state_.reset();
}

Solution solve_in_child(const Model& m, const SolveSettings& settings, const SolveMonitor& monitor,
                        const Engine& engine) {
  return start_in_child(m, settings, monitor, engine).wait();
}

Solution solve_in_program(const Model& m, const SolveSettings& settings,
                          const SolveMonitor& monitor, const std::string& program) {
  return start_in_program(m, settings, monitor, program).wait();
}

namespace {

RunningSolve cannot_start(int error_number) {
  return RunningSolve(
      failed(std::string("cannot start the solver: ") + std::strerror(error_number)));
}

// Forks a child tied to the caller, returning as fork() does: 0 in the
// child, the child's pid or -1 with errno set in the caller. SIGUSR1 stays
// blocked from before the fork until the child has its handler, so that a
// stop sent at once is not lost; the caller's mask comes back at once.
pid_t fork_tied() {
  sigset_t stop_signal, caller_mask;
  sigemptyset(&stop_signal);
  sigaddset(&stop_signal, SIGUSR1);
  sigprocmask(SIG_BLOCK, &stop_signal, &caller_mask);
  const pid_t parent = getpid();
  const pid_t child = fork();
  if (child == 0) {
    if (!die_with(parent)) _exit(2);
    return 0;
  }
  const int fork_error = errno;
  sigprocmask(SIG_SETMASK, &caller_mask, nullptr);
  errno = fork_error;
  return child;
}

// Forks a tied child that runs child_part, which never returns.
pid_t fork_solver(const std::function<void()>& child_part) {
  const pid_t child = fork_tied();
  if (child == 0) {
    child_part();
    _exit(2);
  }
  return child;
}

}  // namespace

CarriedSolve::CarriedSolve(SolveMonitor& engine_monitor, const SolveSettings& settings,
                           const SolveMonitor& watcher_monitor)
    : engine_monitor_(engine_monitor), settings_(settings), watcher_monitor_(watcher_monitor) {}

CarriedSolve::~CarriedSolve() = default;

bool CarriedSolve::fork_here() {
  if (in_child() || carried_) return false;
  int fds[2];
  if (pipe2(fds, O_CLOEXEC) != 0) return false;
  const pid_t child = fork_tied();
  if (child == 0) {
    ::close(fds[0]);
    child_fd_ = fds[1];
    become_solving_child(child_fd_, watching_of(watcher_monitor_), engine_monitor_);
    return true;
  }
  ::close(fds[1]);
  if (child < 0) {
    ::close(fds[0]);
    return false;
  }
  carried_.emplace(
      std::make_unique<RunningSolve::State>(child, fds[0], settings_, watcher_monitor_));
  return false;
}

void CarriedSolve::finish_in_child(const Solution& s) const {
  ChildPipe(child_fd_).send(RecordKind::answer, encode_answer(s));
  _exit(0);
}

std::optional<RunningSolve> CarriedSolve::take() {
  std::optional<RunningSolve> carried = std::move(carried_);
  carried_.reset();
  return carried;
}

RunningSolve start_in_child(const Model& m, const SolveSettings& settings,
                            const SolveMonitor& monitor, const Engine& engine) {
  int fds[2];
  if (pipe2(fds, O_CLOEXEC) != 0) return cannot_start(errno);
  const pid_t child = fork_solver([&] {
    ::close(fds[0]);
    answer_as_child(fds[1], m, settings, watching_of(monitor), engine);
  });
  const int fork_error = errno;
  ::close(fds[1]);
  if (child < 0) {
    ::close(fds[0]);
    return cannot_start(fork_error);
  }
  return RunningSolve(std::make_unique<RunningSolve::State>(child, fds[0], settings, monitor));
}

RunningSolve start_in_program(const Model& m, const SolveSettings& settings,
                              const SolveMonitor& monitor, const std::string& program) {
  int down[2], up[2];
  if (pipe2(down, O_CLOEXEC) != 0) return cannot_start(errno);
  if (pipe2(up, O_CLOEXEC) != 0) {
    const int error_number = errno;
    ::close(down[0]);
    ::close(down[1]);
    return cannot_start(error_number);
  }
  const pid_t child = fork_solver([&] {
    // SIGUSR1 stays blocked through exec until the program has its
    // handler; the ignored interrupt stays ignored.
    std::signal(SIGINT, SIG_IGN);
    if (dup2(down[0], STDIN_FILENO) >= 0 && dup2(up[1], STDOUT_FILENO) >= 0) {
      char* const argv[] = {const_cast<char*>(program.c_str()), nullptr};
      execv(program.c_str(), argv);
    }
    const std::string why = std::strerror(errno);
    ChildPipe(up[1]).send(
        RecordKind::answer,
        encode_answer(failed("cannot start the engine program '" + program + "': " + why)));
    _exit(127);
  });
  const int fork_error = errno;
  ::close(down[0]);
  ::close(up[1]);
  if (child < 0) {
    ::close(down[1]);
    ::close(up[0]);
    return cannot_start(fork_error);
  }
  // A program that ends before reading it all still answers or dies, which
  // the watcher tells.
  write_whole(down[1], encode_request(m, settings, watching_of(monitor)));
  ::close(down[1]);
  return RunningSolve(std::make_unique<RunningSolve::State>(child, up[0], settings, monitor));
}

}  // namespace mipshell
