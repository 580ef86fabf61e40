// The Windows handle behind one of the program's stream numbers: 0, 1 and
// 2 are the standard handles, any other number the C run time's file
// descriptor of that number.
#ifndef KESTOVAR_HOST_WINDOWS_STREAM_HANDLE_H_
#define KESTOVAR_HOST_WINDOWS_STREAM_HANDLE_H_

#include <windows.h>

namespace kestovar {

// INVALID_HANDLE_VALUE (or null) when the stream is not open.
HANDLE StreamHandle(int stream) noexcept;

// Whether `handle` is a console (input or screen buffer).
bool IsConsole(HANDLE handle) noexcept;

}  // namespace kestovar

#endif  // KESTOVAR_HOST_WINDOWS_STREAM_HANDLE_H_
