#include "host/pending_removal.h"

#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstring>

namespace kestovar {
namespace {

// The slot is armed only while `slot_name` holds a complete name: Set disarms
// before it writes and arms after, with fences so that a handler running
// in between on this thread never sees a half-written name.
char slot_name[kPendingRemovalCapacity + 1];
std::atomic<bool> slot_armed{false};
static_assert(std::atomic<bool>::is_always_lock_free);

}  // namespace

bool SetPendingRemoval(const char* path) noexcept {
  slot_armed.store(false);
  std::atomic_signal_fence(std::memory_order_seq_cst);
  std::size_t length = std::strlen(path);
  if (length > kPendingRemovalCapacity) return false;
  std::memcpy(slot_name, path, length + 1);
  std::atomic_signal_fence(std::memory_order_seq_cst);
  slot_armed.store(true);
  return true;
}

void ClearPendingRemoval(const char* path) noexcept {
  if (slot_armed.load() && std::strcmp(slot_name, path) == 0)
    slot_armed.store(false);
}

const char* PendingRemoval() noexcept {
  return slot_armed.load() ? slot_name : nullptr;
}

void RemovePendingFile() noexcept {
  if (!slot_armed.exchange(false)) return;
  int saved = errno;
  unlink(slot_name);
  errno = saved;
}

}  // namespace kestovar
