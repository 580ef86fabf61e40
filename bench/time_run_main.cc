// kestovar_time_run [--renamed DIR] [--keys] [--output FILE] -- COMMAND ...
//
// Runs COMMAND once and prints, on one line,
//   elapsed=S renamed=S user=S system=S rss_kb=N status=N
// with the wall-clock time from just before the start to the end,
// the time to the first file renamed (or moved) into DIR ("-" without
// --renamed, or when none was), user and system time, and the peak
// resident memory. --renamed is how a run of kestovar is timed to its
// finished bulletin, leaving out the key wait that follows it. --keys puts
// a few bytes on COMMAND's standard input (and then its end), so that its
// key waits end at their first check; otherwise standard input is passed
// on. Standard output goes to FILE, or else to /dev/null (where grep, for
// one, stops at its first match), standard error to /dev/null.
#include <fcntl.h>
#include <poll.h>
#include <sys/inotify.h>
#include <sys/resource.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

namespace {

double Now() {
  timespec now{};
  clock_gettime(CLOCK_MONOTONIC, &now);
  return static_cast<double>(now.tv_sec) + now.tv_nsec / 1e9;
}

[[noreturn]] void Fail(const std::string& what) {
  std::fprintf(stderr, "kestovar_time_run: %s: %s\n", what.c_str(),
               std::strerror(errno));
  std::exit(1);
}

double Seconds(const timeval& t) {
  return static_cast<double>(t.tv_sec) + t.tv_usec / 1e6;
}

int Usage() {
  std::fprintf(stderr,
               "usage: kestovar_time_run [--renamed DIR] [--keys] "
               "[--output FILE] -- COMMAND [ARGS...]\n");
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  std::string renamed_dir;
  std::string output = "/dev/null";
  bool keys = false;
  int i = 1;
  for (; i < argc; ++i) {
    std::string arg = argv[i];
    if (arg == "--renamed" && i + 1 < argc) {
      renamed_dir = argv[++i];
    } else if (arg == "--output" && i + 1 < argc) {
      output = argv[++i];
    } else if (arg == "--keys") {
      keys = true;
    } else if (arg == "--") {
      ++i;
      break;
    } else {
      return Usage();
    }
  }
  if (i >= argc) return Usage();

  int watch = -1;
  if (!renamed_dir.empty()) {
    watch = inotify_init1(IN_CLOEXEC | IN_NONBLOCK);
    if (watch < 0) Fail("inotify_init1");
    if (inotify_add_watch(watch, renamed_dir.c_str(), IN_MOVED_TO) < 0) {
      Fail("watching " + renamed_dir);
    }
  }
  int key_pipe[2] = {-1, -1};
  if (keys) {
    if (pipe2(key_pipe, O_CLOEXEC) != 0) Fail("pipe2");
    // A pipe holds far more than this without blocking.
    if (write(key_pipe[1], "\n\n\n\n\n\n\n\n", 8) != 8) Fail("write");
    close(key_pipe[1]);
  }

  double start = Now();
  pid_t child = fork();
  if (child < 0) Fail("fork");
  if (child == 0) {
    if (keys) dup2(key_pipe[0], STDIN_FILENO);
    int out = open(output.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    int null = open("/dev/null", O_WRONLY);
    if (out < 0 || null < 0) _exit(127);
    dup2(out, STDOUT_FILENO);
    dup2(null, STDERR_FILENO);
    execvp(argv[i], argv + i);
    _exit(127);
  }
  if (keys) close(key_pipe[0]);
  int done = static_cast<int>(syscall(SYS_pidfd_open, child, 0));
  if (done < 0) Fail("pidfd_open");

  double renamed = -1;
  for (;;) {
    pollfd fds[2] = {{done, POLLIN, 0}, {watch, POLLIN, 0}};
    if (poll(fds, watch >= 0 ? 2 : 1, -1) < 0) {
      if (errno == EINTR) continue;
      Fail("poll");
    }
    if (watch >= 0 && (fds[1].revents & POLLIN) != 0) {
      alignas(inotify_event) char events[4096];
      if (read(watch, events, sizeof events) > 0 && renamed < 0) {
        renamed = Now() - start;
      }
    }
    if ((fds[0].revents & POLLIN) != 0) break;
  }
  int status = 0;
  rusage usage{};
  if (wait4(child, &status, 0, &usage) < 0) Fail("wait4");
  double elapsed = Now() - start;

  std::printf("elapsed=%.4f renamed=", elapsed);
  if (renamed >= 0) {
    std::printf("%.4f", renamed);
  } else {
    std::printf("-");
  }
  std::printf(" user=%.4f system=%.4f rss_kb=%ld status=%d\n",
              Seconds(usage.ru_utime), Seconds(usage.ru_stime), usage.ru_maxrss,
              WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status));
  return 0;
}
