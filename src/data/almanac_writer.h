// Merges imported lines into the almanac files of a data folder.
//
// Each file keeps its existing lines first, byte for byte; the imported
// lines follow in the order given, each ended by CR LF. A line that, with
// the continuation lines that belong to it, stands in the file as it was
// before the import is skipped as a duplicate, so importing the same source
// again changes nothing. When the file holds a CTRL-Z, where kestovar
// stops reading, the lines go before it. A file without a line end after
// its last line gets one first.
//
// All new contents are worked out before anything is written; each file
// is then written through FileSystem::CreateForWriting, so it is replaced
// only when complete, and none is put in place before all are written.
#ifndef KESTOVAR_DATA_ALMANAC_WRITER_H_
#define KESTOVAR_DATA_ALMANAC_WRITER_H_

#include <map>
#include <string>
#include <vector>

#include "base/file_system.h"
#include "data/record.h"

namespace kestovar::data {

struct MergeReport {
  // (file, category letter) -> records written.
  std::map<std::pair<std::string, char>, int> written;
  int duplicates = 0;
  // file -> its new contents (also for a dry run).
  std::map<std::string, std::string> contents;
};

// Finds `name` in `folder` as kestovar does: exactly, else ignoring the
// case of a to z; the name as given when there is none.
std::string FindInFolder(FileSystem& fs, const std::string& folder,
                         const std::string& name);

// Works out the new files and, unless `dry_run`, writes them. Throws
// Failure when a file cannot be read or written, every file then left as
// it was (only a failure while putting files in place, after all were
// written, keeps those put in place before it; a second import completes
// the rest, since it skips what is there).
MergeReport MergeIntoFolder(FileSystem& fs, const std::string& folder,
                            const std::vector<ImportLine>& lines, bool dry_run);

// The lines of `bytes` as kestovar reads them: ended by CR, CR LF or LF,
// NULs dropped, up to the first CTRL-Z.
std::vector<std::string> AlmanacLines(std::string_view bytes);

}  // namespace kestovar::data

#endif  // KESTOVAR_DATA_ALMANAC_WRITER_H_
