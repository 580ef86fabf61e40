// The temporary output file to remove when a signal ends the program.
//
// A signal handler cannot reach the objects of the run, yet a temporary
// file must not stay behind beside the previous bulletin when Ctrl-C or
// SIGTERM ends the run. So the disk file system registers the name of its
// temporary file here while the file has one, and the handler calls
// RemovePendingFile(), which only reads a fixed buffer and calls unlink()
// (both async-signal-safe). One slot: the program writes one file at a
// time.
#ifndef KESTOVAR_HOST_PENDING_REMOVAL_H_
#define KESTOVAR_HOST_PENDING_REMOVAL_H_

#include <cstddef>

namespace kestovar {

// The longest name the slot holds, in bytes.
inline constexpr std::size_t kPendingRemovalCapacity = 4096;

// Registers `path` (a host path, relative to the current directory or
// absolute) in place of any earlier one. A name longer than the capacity
// is not registered and false is returned. Not to be called from a signal
// handler.
bool SetPendingRemoval(const char* path) noexcept;

// Empties the slot when it holds `path`; another name stays registered.
void ClearPendingRemoval(const char* path) noexcept;

// The registered name, or nullptr when the slot is empty. For tests and
// diagnostics; the pointer is valid until the next Set or Clear.
const char* PendingRemoval() noexcept;

// Async-signal-safe: removes the registered file, if any, and empties the
// slot. Keeps errno as it was.
void RemovePendingFile() noexcept;

}  // namespace kestovar

#endif  // KESTOVAR_HOST_PENDING_REMOVAL_H_
