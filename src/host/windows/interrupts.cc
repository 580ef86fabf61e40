// Interrupts on Windows: the console's control events. Ctrl-C and
// Ctrl-Break are SIGINT's (exit status 130), the console window closing
// SIGHUP's (129), a log-off or shutdown SIGTERM's (143). Windows runs the
// handler on a thread of its own while the program's thread goes on, so
// the handler first shuts the pending-removal slot (no new temporary file
// can then be made), runs the cleanup and ends the process. A Ctrl-C that
// the program was started to ignore is still ignored: Windows does not
// call the handler for it.
#include "host/interrupts.h"

#include <windows.h>

#include <atomic>
#include <mutex>

#include "host/windows/pending_shut.h"

namespace kestovar {
namespace {

std::mutex state_lock;
InterruptCleanup cleanup_now;
bool held = false;          // HoldInterrupts() until InstallInterruptHandlers()
bool blocked = false;       // BlockInterrupts(): the program ends its own way
HANDLE released = nullptr;  // set when held interrupts may go on
std::atomic<bool> ending{false};

UINT ExitStatusOf(DWORD event) {
  switch (event) {
    case CTRL_C_EVENT:
    case CTRL_BREAK_EVENT:
      return 128 + 2;
    case CTRL_CLOSE_EVENT:
      return 128 + 1;
    default:
      return 128 + 15;
  }
}

BOOL WINAPI OnControl(DWORD event) {
  HANDLE wait_for = nullptr;
  {
    std::lock_guard<std::mutex> hold(state_lock);
    if (blocked) return TRUE;  // dropped; the program is ending
    if (held) wait_for = released;
  }
  if (wait_for != nullptr) WaitForSingleObject(wait_for, INFINITE);
  // One handler at a time: a second interrupt waits for the first to end
  // the process.
  if (ending.exchange(true)) {
    Sleep(INFINITE);
    return TRUE;
  }
  InterruptCleanup cleanup;
  {
    std::lock_guard<std::mutex> hold(state_lock);
    cleanup = cleanup_now;
  }
  ShutPendingRemoval();
  if (cleanup.run != nullptr) cleanup.run(cleanup.context);
  ExitProcess(ExitStatusOf(event));
}

void EnsureHandler() {
  static const bool installed = [] {
    released = CreateEventW(nullptr, TRUE, FALSE, nullptr);
    return SetConsoleCtrlHandler(OnControl, TRUE) != 0;
  }();
  (void)installed;
}

}  // namespace

void FailWritesInsteadOfEnding() {
  // Windows ends no process for a write to a closed pipe or past a limit:
  // the write fails.
}

void HoldInterrupts() {
  EnsureHandler();
  std::lock_guard<std::mutex> hold(state_lock);
  held = true;
  ResetEvent(released);
}

void InstallInterruptHandlers(InterruptCleanup cleanup) {
  EnsureHandler();
  std::lock_guard<std::mutex> hold(state_lock);
  cleanup_now = cleanup;
  blocked = false;
  held = false;
  SetEvent(released);
}

void BlockInterrupts() {
  EnsureHandler();
  std::lock_guard<std::mutex> hold(state_lock);
  blocked = true;
  cleanup_now = InterruptCleanup{};
  SetEvent(released);
}

struct InterruptsDuring::Saved {
  InterruptCleanup cleanup;
  bool blocked;
  bool held;
};

InterruptsDuring::InterruptsDuring(InterruptCleanup cleanup)
    : saved_(std::make_unique<Saved>()) {
  EnsureHandler();
  std::lock_guard<std::mutex> hold(state_lock);
  *saved_ = Saved{cleanup_now, blocked, held};
  cleanup_now = cleanup;
  blocked = false;
  held = false;
  SetEvent(released);
}

InterruptsDuring::~InterruptsDuring() {
  std::lock_guard<std::mutex> hold(state_lock);
  cleanup_now = saved_->cleanup;
  blocked = saved_->blocked;
  held = saved_->held;
  if (held) ResetEvent(released);
}

}  // namespace kestovar
