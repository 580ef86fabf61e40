#include "host/interrupts.h"

#include <signal.h>

#include <iterator>

namespace kestovar {
namespace {

constexpr int kInterrupts[] = {SIGINT, SIGTERM, SIGHUP};
constexpr int kInterruptsAndQuit[] = {SIGINT, SIGTERM, SIGHUP, SIGQUIT};

// The one piece of state a signal handler must reach: it cannot be handed
// the program's objects, so the cleanup is kept here while they live.
InterruptCleanup cleanup_now;

void OnInterrupt(int signal_number) {
  if (cleanup_now.run != nullptr) cleanup_now.run(cleanup_now.context);
  // Ends the process as this signal does by default: the signal is
  // blocked while its handler runs, so it is delivered on the unblock.
  struct sigaction action {};
  action.sa_handler = SIG_DFL;
  sigemptyset(&action.sa_mask);
  sigaction(signal_number, &action, nullptr);
  raise(signal_number);
  sigset_t self;
  sigemptyset(&self);
  sigaddset(&self, signal_number);
  sigprocmask(SIG_UNBLOCK, &self, nullptr);
}

sigset_t InterruptSet() {
  sigset_t set;
  sigemptyset(&set);
  for (int signal_number : kInterrupts) sigaddset(&set, signal_number);
  return set;
}

// The handler's action: while it runs, every other interrupt waits.
struct sigaction HandlerAction() {
  struct sigaction action {};
  action.sa_handler = OnInterrupt;
  sigemptyset(&action.sa_mask);
  for (int signal_number : kInterruptsAndQuit) {
    sigaddset(&action.sa_mask, signal_number);
  }
  return action;
}

bool Ignored(int signal_number, struct sigaction* before) {
  return sigaction(signal_number, nullptr, before) == 0 &&
         before->sa_handler == SIG_IGN;
}

}  // namespace

void FailWritesInsteadOfEnding() {
  signal(SIGPIPE, SIG_IGN);
  signal(SIGXFSZ, SIG_IGN);
}

void HoldInterrupts() {
  const sigset_t set = InterruptSet();
  sigprocmask(SIG_BLOCK, &set, nullptr);
}

void InstallInterruptHandlers(InterruptCleanup cleanup) {
  cleanup_now = cleanup;
  const struct sigaction action = HandlerAction();
  for (int signal_number : kInterrupts) {
    struct sigaction before {};
    if (!Ignored(signal_number, &before)) {
      sigaction(signal_number, &action, nullptr);
    }
  }
  const sigset_t set = InterruptSet();
  sigprocmask(SIG_UNBLOCK, &set, nullptr);
}

void BlockInterrupts() {
  const sigset_t set = InterruptSet();
  sigprocmask(SIG_BLOCK, &set, nullptr);
  cleanup_now = InterruptCleanup{};
}

struct InterruptsDuring::Saved {
  InterruptCleanup cleanup;
  struct sigaction before[std::size(kInterruptsAndQuit)];
};

InterruptsDuring::InterruptsDuring(InterruptCleanup cleanup)
    : saved_(std::make_unique<Saved>()) {
  saved_->cleanup = cleanup_now;
  cleanup_now = cleanup;
  const struct sigaction action = HandlerAction();
  for (std::size_t i = 0; i < std::size(kInterruptsAndQuit); ++i) {
    if (!Ignored(kInterruptsAndQuit[i], &saved_->before[i])) {
      sigaction(kInterruptsAndQuit[i], &action, nullptr);
    }
  }
}

InterruptsDuring::~InterruptsDuring() {
  for (std::size_t i = 0; i < std::size(kInterruptsAndQuit); ++i) {
    sigaction(kInterruptsAndQuit[i], &saved_->before[i], nullptr);
  }
  cleanup_now = saved_->cleanup;
}

}  // namespace kestovar
