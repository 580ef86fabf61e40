// The two screens that end a run whose KESTOVAR.CFG is missing or not
// valid. Their texts start at column 10 of rows 10, 12 and 16, in the
// colours in force; then the cursor rests on row 22 (its column as the
// last text left it) through a bell and an 8-second wait that a key ends.
// The screen is left as it is: no FinishRun follows.
#ifndef KESTOVAR_DRIVER_SETTINGS_SCREENS_H_
#define KESTOVAR_DRIVER_SETTINGS_SCREENS_H_

#include "console/console.h"

namespace kestovar {

// No KESTOVAR.CFG: on a cleared screen, after a bell.
void ShowSettingsMissing(Console& console);

// A path not in drive form (or missing), or no category: after a bell,
// written over the frame and the messages already shown.
void ShowSettingsFormatError(Console& console);

}  // namespace kestovar

#endif  // KESTOVAR_DRIVER_SETTINGS_SCREENS_H_
