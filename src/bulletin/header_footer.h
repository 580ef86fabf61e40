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

#include "base/dos_files.h"
#include "bulletin/bulletin_writer.h"

namespace kestovar {

inline constexpr char kHeaderFileName[] = "ZNHEADER.DAT";
inline constexpr char kFooterFileName[] = "ZNTAIL.DAT";

// Copies data_path + ZNHEADER.DAT into the bulletin; true when it was
// found.
bool InsertHeader(const std::string& data_path, const DosFiles& files,
                  BulletinWriter& writer);

// Copies data_path + ZNTAIL.DAT into the bulletin; true when it was found.
bool InsertFooter(const std::string& data_path, const DosFiles& files,
                  BulletinWriter& writer);

// The operator's message for which of the two files were inserted.
std::string HeaderFooterMessage(bool header_found, bool footer_found);

}  // namespace kestovar

#endif  // KESTOVAR_BULLETIN_HEADER_FOOTER_H_
