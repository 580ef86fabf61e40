#include "bulletin/completion_report.h"

namespace kestovar {

void ShowCompletionReport(const RunState& state, Console& console) {
  (void)state;
  console.ClearRows(17, 21);
  console.TimedWait(2);
}

}  // namespace kestovar
