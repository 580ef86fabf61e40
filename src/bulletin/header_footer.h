// The operator's own header and footer, copied into the bulletin.
//
// ZNHEADER.DAT and ZNTAIL.DAT in the data directory are optional; their
// lines go into the bulletin exactly as read (WriteRaw: no colour code,
// blanks kept, no breaking).
//
// Each copy has a trap of its own: a Failure or std::bad_alloc while it
// runs (the file exists but cannot be opened, a line cannot be read, a
// line cannot be written) stops the copy, lines already copied stay, and
// the run goes on; nothing is shown for it. A file counts as found once it
// has been opened, so one that cannot be opened counts as not found and
// one that failed part-way counts as inserted. A failure of the bulletin
// itself is not lost by this: the writer stays broken and throws it again
// at its next write (see BulletinWriter).
#ifndef KESTOVAR_BULLETIN_HEADER_FOOTER_H_
#define KESTOVAR_BULLETIN_HEADER_FOOTER_H_

#include <string>

#include "almanac/run_state.h"
#include "base/dos_files.h"
#include "bulletin/bulletin_writer.h"
#include "console/console.h"

namespace kestovar {

inline constexpr char kHeaderFileName[] = "ZNHEADER.DAT";
inline constexpr char kFooterFileName[] = "ZNTAIL.DAT";

// Copies dataPath + ZNHEADER.DAT into the bulletin; true when it was
// found. Sets state.currentFileName to that name.
bool InsertHeader(RunState& state, const DosFiles& files,
                  BulletinWriter& writer);

// Copies dataPath + ZNTAIL.DAT into the bulletin, then shows on row 15
// which of the two files were inserted; true when the footer was found.
// Sets state.currentFileName to that name.
bool InsertFooter(RunState& state, const DosFiles& files,
                  BulletinWriter& writer, bool headerFound, Console& console);

// The row 15 message for the two flags.
std::string HeaderFooterMessage(bool headerFound, bool footerFound);

}  // namespace kestovar

#endif  // KESTOVAR_BULLETIN_HEADER_FOOTER_H_
