// mrd_in_turn: runs several commands in turn (A B C A B C ...) and prints the
// wall time, CPU time and peak memory of every run as JSON in hyperfine's
// shape ({"results": [{"command", "times", "cpu_times", "max_rss_kb"}]}), so
// that one set of jq filters reads both. The CPU time is user plus system
// time of the program and of every process of its own that it waited for
// (the engines the solver shell starts beside it). Taking turns spreads a slow spell of the machine
// over all the commands alike; hyperfine runs each command's rounds in one block.
//
//   mrd_in_turn RUNS WARMUP CAP COMMAND [:: COMMAND]...
//   COMMAND: NAME [-C DIR] [-i STDIN] [-o OUTPUT] PROGRAM [ARG...]
//
// Each run starts the program directly (fork, exec) in DIR, standard input
// from STDIN, standard output and error into OUTPUT; both default to the null
// device, opened once here so that no run opens /dev/null by name. With a
// CAP of N > 0 seconds a run that takes longer is ended by SIGALRM; the
// rounds stop there and the exit status is 3. A program that cannot be
// started (exit status 127) ends the timer with status 2.
#include <fcntl.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace {

constexpr int kNotStarted = 127;  // the child's exit status when exec fails

struct Command {
  std::string name, dir = ".", in, out;  // in, out: empty for the null device
  std::vector<char*> argv;
  std::vector<double> times, cpu_times;
  std::vector<long> rss_kb;
};

[[noreturn]] void fail(const std::string& why) {
  std::fprintf(stderr, "mrd_in_turn: %s\n", why.c_str());
  std::exit(2);
}

// In the child: the folder, the streams and the cap, then the program.
[[noreturn]] void start(const Command& c, unsigned cap, int null_fd) {
  constexpr int kWrite = O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC;
  const int in = c.in.empty() ? null_fd : ::open(c.in.c_str(), O_RDONLY | O_CLOEXEC);
  const int out = c.out.empty() ? null_fd : ::open(c.out.c_str(), kWrite, 0644);
  if (in >= 0 && out >= 0 && ::chdir(c.dir.c_str()) == 0 && ::dup2(in, 0) == 0 &&
      ::dup2(out, 1) == 1 && ::dup2(out, 2) == 2) {
    ::alarm(cap);  // kept across exec; 0 sets none
    ::execvp(c.argv[0], c.argv.data());
  }
  ::_exit(kNotStarted);
}

// Runs `c` once and records it; returns false when the cap ended it.
bool run_once(Command& c, unsigned cap, int null_fd) {
  const auto begin = std::chrono::steady_clock::now();
  const pid_t pid = ::fork();
  if (pid < 0) fail("cannot fork");
  if (pid == 0) start(c, cap, null_fd);
  int status = 0;
  rusage usage{};
  while (::wait4(pid, &status, 0, &usage) < 0) {
    if (errno != EINTR) fail("cannot wait for " + c.name);
  }
  const std::chrono::duration<double> took = std::chrono::steady_clock::now() - begin;
  if (WIFSIGNALED(status) && WTERMSIG(status) == SIGALRM) return false;
  if (WIFEXITED(status) && WEXITSTATUS(status) == kNotStarted) {
    fail("cannot start " + c.name + ": " + c.argv[0] + " in " + c.dir +
         " with its input and output");
  }
  c.times.push_back(took.count());
  c.cpu_times.push_back(static_cast<double>(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
                        static_cast<double>(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6);
  c.rss_kb.push_back(usage.ru_maxrss);
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 5) fail("usage: mrd_in_turn RUNS WARMUP CAP COMMAND [:: COMMAND]...");
  const int runs = std::atoi(argv[1]), warmup = std::atoi(argv[2]), cap = std::atoi(argv[3]);
  if (runs < 1 || warmup < 0 || cap < 0) fail("RUNS must be at least 1, WARMUP and CAP at least 0");
  std::vector<Command> commands;
  for (int i = 4; i < argc; ++i) {  // one command, up to its "::"
    Command c;
    c.name = argv[i++];
    for (; i + 1 < argc && std::strlen(argv[i]) == 2 && argv[i][0] == '-'; i += 2) {
      std::string* option = argv[i][1] == 'C'   ? &c.dir
                            : argv[i][1] == 'i' ? &c.in
                            : argv[i][1] == 'o' ? &c.out
                                                : nullptr;
      if (option == nullptr) fail(c.name + ": a command takes only -C, -i and -o");
      *option = argv[i + 1];
    }
    for (; i < argc && std::strcmp(argv[i], "::") != 0; ++i) c.argv.push_back(argv[i]);
    if (c.argv.empty()) fail(c.name + ": no program");
    c.argv.push_back(nullptr);
    commands.push_back(std::move(c));
  }

  const int null_fd = ::open("/dev/null", O_RDWR | O_CLOEXEC);
  if (null_fd < 0) fail("cannot open /dev/null");
  bool in_time = true;
  for (int round = 0; round < warmup + runs && in_time; ++round) {
    for (Command& c : commands) {
      in_time = run_once(c, static_cast<unsigned>(cap), null_fd);
      if (!in_time) {
        std::fprintf(stderr, "mrd_in_turn: %s took more than %d s\n", c.name.c_str(), cap);
        break;
      }
      if (round < warmup) c.times.pop_back(), c.cpu_times.pop_back(), c.rss_kb.pop_back();
    }
  }

  std::printf("{\"results\": [");
  for (const Command& c : commands) {
    std::printf("%s\n {\"command\": \"%s\", \"times\": [", &c == &commands[0] ? "" : ",",
                c.name.c_str());
    for (std::size_t r = 0; r < c.times.size(); ++r) {
      std::printf("%s%.6f", r ? ", " : "", c.times[r]);
    }
    std::printf("], \"cpu_times\": [");
    for (std::size_t r = 0; r < c.cpu_times.size(); ++r) {
      std::printf("%s%.6f", r ? ", " : "", c.cpu_times[r]);
    }
    std::printf("], \"max_rss_kb\": [");
    for (std::size_t r = 0; r < c.rss_kb.size(); ++r) {
      std::printf("%s%ld", r ? ", " : "", c.rss_kb[r]);
    }
    std::printf("]}");
  }
  std::printf("]}\n");
  return in_time ? 0 : 3;
}
