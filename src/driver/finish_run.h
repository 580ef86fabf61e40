// The common end of a completed run and of an unexpected failure.
#ifndef KESTOVAR_DRIVER_FINISH_RUN_H_
#define KESTOVAR_DRIVER_FINISH_RUN_H_

#include "console/console.h"

namespace kestovar {

// Leaves the screen to the shell: probes the row count again (below 2 is
// 24, so this is the screen's real last row), makes the whole screen the
// text area, sets 7 on 0 directly, and writes one line end on the last
// row, which scrolls everything up by one row and frees the bottom row for
// the prompt. Files were closed by the steps that opened them; nothing
// here can fail, and the error trap covers nothing after it.
void FinishRun(Console& console);

}  // namespace kestovar

#endif  // KESTOVAR_DRIVER_FINISH_RUN_H_
