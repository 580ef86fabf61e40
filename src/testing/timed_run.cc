/*
 * Forks and runs one command, then sleeps in poll on a pidfd for its end and, if asked, on an
 * inotify watch for files renamed into a folder. The watch and the filled key pipe are ready
 * before the clock starts and before the fork, so no early rename is missed and their setup is not
 * timed. wait4 then collects the exit status and the resource use for the result.
 */
#include "testing/timed_run.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/inotify.h>
#include <sys/resource.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <stdexcept>

namespace kestovar {
namespace {

double Now() {
  timespec now{};
  clock_gettime(CLOCK_MONOTONIC, &now);
  return static_cast<double>(now.tv_sec) + now.tv_nsec / 1e9;
}

[[noreturn]] void Fail(const std::string& what) {
  throw std::runtime_error(what + ": " + std::strerror(errno));
}

double Seconds(const timeval& t) {
  return static_cast<double>(t.tv_sec) + t.tv_usec / 1e6;
}

}  // namespace

TimedRun TimeRun(const std::vector<std::string>& command,
                 const TimedRunOptions& options) {
  if (command.empty()) throw std::runtime_error("no command to run");
  std::vector<char*> argv;
  for (const std::string& arg : command) {
    argv.push_back(const_cast<char*>(arg.c_str()));
  }
  argv.push_back(nullptr);

  int watch = -1;
  if (!options.renamed_folder.empty()) {
    watch = inotify_init1(IN_CLOEXEC | IN_NONBLOCK);
    if (watch < 0) Fail("inotify_init1");
    if (inotify_add_watch(watch, options.renamed_folder.c_str(), IN_MOVED_TO) <
        0) {
      Fail("watching " + options.renamed_folder);
    }
  }
  int key_pipe[2] = {-1, -1};
  if (options.keys) {
    if (pipe2(key_pipe, O_CLOEXEC) != 0) Fail("pipe2");
    // A pipe holds far more than this without blocking.
    if (write(key_pipe[1], "\n\n\n\n\n\n\n\n", 8) != 8) Fail("write");
    // With this end closed, and the child's copy closed by exec, the child reads eight line ends
    // and then end of file.
    close(key_pipe[1]);
  }

  TimedRun result;
  const double start = Now();
  const pid_t child = fork();
  if (child < 0) Fail("fork");
  if (child == 0) {
    // The copy dup2 makes does not inherit close-on-exec, so it survives execvp.
    if (options.keys) dup2(key_pipe[0], STDIN_FILENO);
    int out = open(options.output.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    int null = open("/dev/null", O_WRONLY);
    if (out < 0 || null < 0) _exit(127);
    dup2(out, STDOUT_FILENO);
    dup2(null, STDERR_FILENO);
    execvp(argv[0], argv.data());
    // _exit skips the exit handlers and the stdio buffers copied from the parent.
    _exit(127);
  }
  if (options.keys) close(key_pipe[0]);
  // A pidfd turns readable when its process ends, so one poll covers both events.
  const int done = static_cast<int>(syscall(SYS_pidfd_open, child, 0));
  if (done < 0) Fail("pidfd_open");

  for (;;) {
    pollfd fds[2] = {{done, POLLIN, 0}, {watch, POLLIN, 0}};
    if (poll(fds, watch >= 0 ? 2 : 1, -1) < 0) {
      if (errno == EINTR) continue;
      Fail("poll");
    }
    // Looked at before the child's end, so a rename just before the exit still counts when both
    // are ready at once.
    if (watch >= 0 && (fds[1].revents & POLLIN) != 0) {
      alignas(inotify_event) char events[4096];
      // Later events are still read, or poll would keep returning at once, but only the first sets
      // the time.
      if (read(watch, events, sizeof events) > 0 && result.renamed < 0) {
        result.renamed = Now() - start;
      }
    }
    if ((fds[0].revents & POLLIN) != 0) break;
  }
  int status = 0;
  rusage usage{};
  if (wait4(child, &status, 0, &usage) < 0) Fail("wait4");
  result.elapsed = Now() - start;
  close(done);
  if (watch >= 0) close(watch);
  result.user = Seconds(usage.ru_utime);
  result.system = Seconds(usage.ru_stime);
  result.peak_kilobytes = usage.ru_maxrss;
  // A child ended by SIGKILL (9) gives 128 + 9 = 137.
  result.status =
      WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
  return result;
}

}  // namespace kestovar
