// Writing the display file from the section lists.
#ifndef KESTOVAR_BULLETIN_WRITE_BULLETIN_H_
#define KESTOVAR_BULLETIN_WRITE_BULLETIN_H_

#include "almanac/run_state.h"
#include "base/dos_files.h"
#include "console/console.h"

namespace kestovar {

// Creates the display file named by state.settings.outputFile and writes
// it in one pass, header and footer copied in, row 15 reporting which of
// them were inserted. The file replaces the previous one only when it is
// complete. Throws Failure when it cannot be created or written.
void WriteBulletin(RunState& state, Console& console, const DosFiles& files);

}  // namespace kestovar

#endif  // KESTOVAR_BULLETIN_WRITE_BULLETIN_H_
