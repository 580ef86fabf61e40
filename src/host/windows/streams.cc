// Streams on Windows. A console is written as UTF-16 (WriteConsoleW), so
// that the program's UTF-8 shows whatever the console's code page; a file
// or pipe gets the bytes as they are. The console control handler may
// write too: it runs on a thread of its own while the program's thread
// goes on, so memory can be had there.
#include "host/streams.h"

#include <io.h>
#include <windows.h>

#include <cerrno>
#include <string>
#include <string_view>

#include "host/windows/stream_handle.h"

namespace kestovar {
namespace {

// The length of the longest start of `data` (at most `size` bytes) that
// ends on a UTF-8 character boundary, or `size` when none is cut.
std::size_t WholeCharacters(const char* data, std::size_t size) {
  std::size_t end = size;
  std::size_t back = 0;
  while (back < 3 && back < end &&
         (static_cast<unsigned char>(data[end - 1 - back]) & 0xC0) == 0x80) {
    ++back;
  }
  if (back < end) {
    const unsigned char lead = static_cast<unsigned char>(data[end - 1 - back]);
    const std::size_t length = lead >= 0xF0   ? 4
                               : lead >= 0xE0 ? 3
                               : lead >= 0xC0 ? 2
                                              : 1;
    if (length > back + 1) return end - 1 - back;
  }
  return end;
}

bool WriteWide(HANDLE console, const wchar_t* at, DWORD left) {
  while (left > 0) {
    DWORD written = 0;
    if (!WriteConsoleW(console, at, left, &written, nullptr) || written == 0) {
      return false;
    }
    at += written;
    left -= written;
  }
  return true;
}

// The whole text in one write where memory allows: Wine's console (and
// older Windows ones) lose an escape sequence that two writes split.
// Else in pieces that end before an escape sequence's start.
bool WriteConsoleAll(HANDLE console, const char* data, std::size_t size) {
  try {
    const int length = MultiByteToWideChar(CP_UTF8, 0, data,
                                           static_cast<int>(size), nullptr, 0);
    if (length <= 0) return size == 0;
    std::wstring wide(static_cast<std::size_t>(length), L'\0');
    MultiByteToWideChar(CP_UTF8, 0, data, static_cast<int>(size), wide.data(),
                        length);
    return WriteWide(console, wide.data(), static_cast<DWORD>(length));
  } catch (...) {
  }
  wchar_t wide[2048];
  while (size > 0) {
    std::size_t chunk = size < 1024 ? size : 1024;
    if (chunk < size) {
      const std::size_t escape =
          std::string_view(data, chunk).find_last_of('\x1b');
      if (escape != std::string_view::npos && escape > 0) chunk = escape;
      const std::size_t whole = WholeCharacters(data, chunk);
      if (whole > 0) chunk = whole;
    }
    const int length = MultiByteToWideChar(CP_UTF8, 0, data,
                                           static_cast<int>(chunk), wide, 2048);
    if (length <= 0 || !WriteWide(console, wide, static_cast<DWORD>(length))) {
      return false;
    }
    data += chunk;
    size -= chunk;
  }
  return true;
}

}  // namespace

HANDLE StreamHandle(int stream) noexcept {
  switch (stream) {
    case kStandardInput:
      return GetStdHandle(STD_INPUT_HANDLE);
    case kStandardOutput:
      return GetStdHandle(STD_OUTPUT_HANDLE);
    case kStandardError:
      return GetStdHandle(STD_ERROR_HANDLE);
    default:
      return reinterpret_cast<HANDLE>(_get_osfhandle(stream));
  }
}

bool IsConsole(HANDLE handle) noexcept {
  DWORD mode = 0;
  return handle != nullptr && handle != INVALID_HANDLE_VALUE &&
         GetConsoleMode(handle, &mode);
}

bool WriteAll(int stream, const char* data, std::size_t size) noexcept {
  HANDLE handle = StreamHandle(stream);
  if (handle == nullptr || handle == INVALID_HANDLE_VALUE) {
    errno = EBADF;
    return false;
  }
  if (IsConsole(handle)) {
    if (WriteConsoleAll(handle, data, size)) return true;
    errno = EIO;
    return false;
  }
  while (size > 0) {
    const DWORD chunk =
        static_cast<DWORD>(size > (1u << 30) ? (1u << 30) : size);
    DWORD written = 0;
    if (!WriteFile(handle, data, chunk, &written, nullptr)) {
      const DWORD error = GetLastError();
      errno = error == ERROR_NO_DATA || error == ERROR_BROKEN_PIPE ? EPIPE
              : error == ERROR_DISK_FULL                           ? ENOSPC
                                                                   : EIO;
      return false;
    }
    if (written == 0) {
      errno = EIO;
      return false;
    }
    data += written;
    size -= written;
  }
  return true;
}

bool IsTerminal(int stream) { return IsConsole(StreamHandle(stream)); }

}  // namespace kestovar
