// The slot on Windows: the console control handler runs on a thread of
// its own while the program's thread goes on, so the slot is guarded by a
// lock instead of signal fences, and the wide name for DeleteFileW is
// made when the name is registered, not in the handler. The handler shuts
// the slot first (ShutPendingRemoval), so that the program's thread, still
// running until the process ends, cannot leave a new temporary file
// behind: registering fails, and with it the write.
#include "host/pending_removal.h"

#include <windows.h>

#include <cstring>
#include <mutex>

#include "host/windows/pending_shut.h"

namespace kestovar {
namespace {

std::mutex step_lock;  // a file being created and registered
std::mutex slot_lock;
char slot_name[kPendingRemovalCapacity + 1];
wchar_t slot_wide[kPendingRemovalCapacity + 1];
bool slot_armed = false;
bool slot_shut = false;  // RemovePendingFile ran

}  // namespace

bool SetPendingRemoval(const char* path) noexcept {
  std::lock_guard<std::mutex> hold(slot_lock);
  slot_armed = false;
  const std::size_t length = std::strlen(path);
  if (slot_shut || length > kPendingRemovalCapacity) return false;
  const int wide = MultiByteToWideChar(CP_UTF8, 0, path, -1, slot_wide,
                                       kPendingRemovalCapacity + 1);
  if (wide <= 0) return false;
  std::memcpy(slot_name, path, length + 1);
  slot_armed = true;
  return true;
}

void ClearPendingRemoval(const char* path) noexcept {
  std::lock_guard<std::mutex> hold(slot_lock);
  if (slot_armed && std::strcmp(slot_name, path) == 0) slot_armed = false;
}

const char* PendingRemoval() noexcept {
  std::lock_guard<std::mutex> hold(slot_lock);
  return slot_armed ? slot_name : nullptr;
}

std::unique_lock<std::mutex> HoldPendingRemovalStep() {
  return std::unique_lock<std::mutex>(step_lock);
}

void ShutPendingRemoval() noexcept {
  std::lock_guard<std::mutex> step(step_lock);
  std::lock_guard<std::mutex> hold(slot_lock);
  slot_shut = true;
}

void RemovePendingFile() noexcept {
  std::lock_guard<std::mutex> hold(slot_lock);
  if (!slot_armed) return;
  slot_armed = false;
  const DWORD saved = GetLastError();
  DeleteFileW(slot_wide);
  SetLastError(saved);
}

}  // namespace kestovar
