// The FileSystem of the host, through POSIX calls.
//
// Writing is safe replacement: CreateForWriting() opens a temporary file
// beside the target and Commit() renames it over the target only when
// everything was written, so a failed or interrupted run leaves the
// previous file untouched and no temporary file behind. A replaced file
// keeps its permission bits; a symbolic link is followed (the file it
// points to is replaced, the link stays). A target that exists and is not
// a regular file (a device, a named pipe) is opened and written in place
// and never renamed over. Output is buffered: a bulletin is a handful of
// system calls.
//
// The temporary file is ".NAME.xxxxxxxx" in the target's directory (the
// directory of the file a link points to), created with O_EXCL. Commit()
// writes what is buffered, fsyncs, gives the file the old one's permission
// bits (and its owner, where this process may) or 0666 less the umask for
// a new file, and renames it over the target. Any failure removes the
// temporary file at once; so does destroying an uncommitted OutputFile.
// Reading a directory, or writing over one, fails with 75; a missing
// directory is 76 and a missing file 53; a full disk 61.
//
// While an OutputFile is open its temporary file's name is registered with
// the pending-removal slot (base/pending_removal.h), so a signal handler
// can remove it.
#ifndef KESTOVAR_BASE_DISK_FILE_SYSTEM_H_
#define KESTOVAR_BASE_DISK_FILE_SYSTEM_H_

#include "base/file_system.h"

namespace kestovar {

class DiskFileSystem : public FileSystem {
 public:
  EntryKind Kind(const std::string& path) override;
  std::vector<std::string> List(const std::string& path) override;
  std::unique_ptr<InputFile> OpenForReading(const std::string& path) override;
  std::unique_ptr<OutputFile> CreateForWriting(
      const std::string& path) override;
  void CreateDirectory(const std::string& path) override;
};

}  // namespace kestovar

#endif  // KESTOVAR_BASE_DISK_FILE_SYSTEM_H_
