// The completion report on rows 17 to 21 after the bulletin is written.
#ifndef KESTOVAR_BULLETIN_COMPLETION_REPORT_H_
#define KESTOVAR_BULLETIN_COMPLETION_REPORT_H_

#include "almanac/run_state.h"
#include "console/console.h"

namespace kestovar {

// Clears rows 17 to 21, shows where the file went and the counts on rows
// 18, 20 and 21, then waits 2 seconds (a key ends the wait).
void ShowCompletionReport(const RunState& state, Console& console);

}  // namespace kestovar

#endif  // KESTOVAR_BULLETIN_COMPLETION_REPORT_H_
