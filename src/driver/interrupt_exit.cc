#include "driver/interrupt_exit.h"

#include <string_view>

#include "console/ansi_terminal.h"
#include "console/log_terminal.h"
#include "console/terminal_keyboard.h"
#include "host/interrupts.h"
#include "host/pending_removal.h"
#include "host/terminal_control.h"
#include "shell/standard_error.h"

namespace kestovar {
namespace {

// The targets a signal handler reaches: it cannot be handed the run's
// objects, so pointers to them are kept here while they live.
InterruptTargets targets;

void CleanUp(const void*) noexcept {
  if (targets.keyboard != nullptr) targets.keyboard->mode().Restore();
  if (targets.terminal != nullptr) {
    char end[64];
    WriteAll(targets.output, end,
             targets.terminal->InterruptedEnd(end, sizeof end));
  }
  if (targets.sequences != nullptr) targets.sequences->Restore();
  RemovePendingFile();
  if (targets.log != nullptr) WriteAll(targets.output, targets.log->Text());
  if (targets.diagnostics != nullptr) {
    WriteAll(targets.diagnostics->fd(), targets.diagnostics->Held());
  }
}

}  // namespace

void InstallInterruptExit(const InterruptTargets& wanted) {
  targets = wanted;
  InstallInterruptHandlers({CleanUp, nullptr});
}

}  // namespace kestovar
