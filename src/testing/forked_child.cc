#include "testing/forked_child.h"

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

namespace kestovar {
namespace {

int NumberOf(TestSignal signal) {
  return signal == TestSignal::kInterrupt ? SIGINT : SIGTERM;
}

}  // namespace

int StatusEndedBy(TestSignal signal) { return 128 + NumberOf(signal); }

void RaiseSignal(TestSignal signal) { raise(NumberOf(signal)); }

ForkedChild::ForkedChild(const std::function<void()>& body) {
  const pid_t child = fork();
  if (child == 0) {
    // A test run started in the background by a shell without job control
    // inherits SIGINT ignored; the child starts as a program started from
    // a terminal does.
    for (int number : {SIGINT, SIGTERM, SIGHUP}) signal(number, SIG_DFL);
    body();
    _exit(3);
  }
  child_ = child;
}

ForkedChild::~ForkedChild() {
  if (child_ <= 0) return;
  kill(child_, SIGKILL);
  Wait();
}

void ForkedChild::Send(TestSignal signal) {
  if (child_ > 0) kill(child_, NumberOf(signal));
}

int ForkedChild::Wait() {
  if (child_ <= 0) return -1;
  int raw = 0;
  const pid_t waited = waitpid(child_, &raw, 0);
  child_ = -1;
  if (waited < 0) return -1;
  return WIFEXITED(raw) ? WEXITSTATUS(raw) : 128 + WTERMSIG(raw);
}

}  // namespace kestovar
