# Cross-compiling for 64-bit Windows with Debian's mingw-w64
# (g++-mingw-w64-x86-64-posix, the thread model std::thread needs):
#
#   cmake -S . -B build-windows --toolchain cmake/mingw-w64.cmake
#
# The C++ and GCC run times and winpthread are linked in (-static), so the
# .exe files need only the DLLs every Windows 10 and later has. Programs
# built for tests run under wine64 (CMAKE_CROSSCOMPILING_EMULATOR), which
# scripts/windows sets up.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)

set(KESTOVAR_MINGW_TRIPLET x86_64-w64-mingw32)
set(CMAKE_C_COMPILER ${KESTOVAR_MINGW_TRIPLET}-gcc-posix)
set(CMAKE_CXX_COMPILER ${KESTOVAR_MINGW_TRIPLET}-g++-posix)
set(CMAKE_RC_COMPILER ${KESTOVAR_MINGW_TRIPLET}-windres)

set(CMAKE_FIND_ROOT_PATH /usr/${KESTOVAR_MINGW_TRIPLET})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

set(CMAKE_EXE_LINKER_FLAGS_INIT "-static -static-libgcc -static-libstdc++")

find_program(KESTOVAR_WINE NAMES wine64 wine PATHS /usr/lib/wine NO_CACHE)
if(KESTOVAR_WINE)
  set(CMAKE_CROSSCOMPILING_EMULATOR ${KESTOVAR_WINE})
endif()
