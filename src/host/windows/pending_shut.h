// Between the disk file system and the console control handler, which
// runs on a thread of its own: a temporary file is created and registered
// for removal in one step that the handler waits for, and once the
// handler shut the slot no temporary file can be registered, so none is
// made.
#ifndef KESTOVAR_HOST_WINDOWS_PENDING_SHUT_H_
#define KESTOVAR_HOST_WINDOWS_PENDING_SHUT_H_

#include <mutex>

namespace kestovar {

// Held while a temporary file is created and registered.
std::unique_lock<std::mutex> HoldPendingRemovalStep();

// For the handler: waits for a step under way, then shuts the slot.
void ShutPendingRemoval() noexcept;

}  // namespace kestovar

#endif  // KESTOVAR_HOST_WINDOWS_PENDING_SHUT_H_
