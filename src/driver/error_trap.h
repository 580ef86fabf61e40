// The program's answer to an unexpected failure: the report on rows 20 to
// 23 of the screen.
//
// The run sequence catches every exception that leaves a step (Failure,
// and the standard ones that stand for the same faults) and passes the
// error number here, after the exception has unwound the step, so every
// file the step had open is already closed (each is owned by the step,
// and an unfinished output file leaves the previous file in place).
//
// The report is made once. Nothing in it is expected to fail (screen
// operations do not fail, no file is open); should it throw all the same,
// the report stops where it is and the run ends through FinishRun without
// a second report, so it can never repeat without end.
#ifndef KESTOVAR_DRIVER_ERROR_TRAP_H_
#define KESTOVAR_DRIVER_ERROR_TRAP_H_

#include <exception>

#include "console/console.h"

namespace kestovar {

// The error number the operator is shown for the exception `error`:
// a Failure's own number; 7 (out of memory) for an allocation failure;
// 9 (subscript out of range) for an index out of range; 14 (out of
// string space) for a text grown past its limit; 5 (illegal function
// call) for any other.
int ErrorNumberOf(const std::exception& error);

// Reports failure `number`: rows 20 to 23 cleared, a 660 Hz and a 550 Hz
// tone, then by number:
//   below 70: " ++ TRACEBACK:" and the number on row 21, the request to
//     write it down on row 22, the 5-second notice on row 23, a 5-second
//     wait (a key ends it);
//   70 to 72: the disk message on row 22, the 15-second notice on row 23
//     in 7 on 0, a 15-second wait (a key ends it);
//   73 and above: the last progress message again on row 22, no wait.
// Returns when the report is done; the caller then ends with FinishRun.
void ErrorTrap(Console& console, int number);

}  // namespace kestovar

#endif  // KESTOVAR_DRIVER_ERROR_TRAP_H_
