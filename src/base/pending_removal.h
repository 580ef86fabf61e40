// The temporary output file to remove when a signal ends the program.
//
// This is the program's one deliberate mutable global. A signal handler
// cannot reach the objects of the run, yet when Ctrl-C or SIGTERM arrives
// while the bulletin is being written, the half-written temporary file must
// not stay behind beside the previous bulletin. So the disk file system
// registers that file's name here while it is open, and the handler calls
// RemovePendingFile(), which only reads a fixed buffer and calls unlink():
// both are async-signal-safe. There is one slot, since the program writes
// one file at a time.
#ifndef KESTOVAR_BASE_PENDING_REMOVAL_H_
#define KESTOVAR_BASE_PENDING_REMOVAL_H_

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

#endif  // KESTOVAR_BASE_PENDING_REMOVAL_H_
