# The part of the Linux cross toolchains (toolchain-arm64.cmake,
# toolchain-armhf.cmake) that is the same for every target: Debian's cross
# compiler for KESTOVAR_TRIPLET, the target's libraries from Debian's
# multiarch folders (/usr/lib/TRIPLET, installed as PACKAGE:ARCH), its
# pkg-config and qemu-user to run what is built (the tests and ctest).
set(CMAKE_SYSTEM_NAME Linux)
set(CMAKE_LIBRARY_ARCHITECTURE ${KESTOVAR_TRIPLET})
set(CMAKE_C_COMPILER ${KESTOVAR_TRIPLET}-gcc)
set(CMAKE_CXX_COMPILER ${KESTOVAR_TRIPLET}-g++)
set(CMAKE_CROSSCOMPILING_EMULATOR ${KESTOVAR_QEMU})

# Programs (pkg-config, bash) are the build machine's; libraries, headers
# and packages the target's only.
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE BOTH)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# Debian's pkg-config for the target (pkgconf:ARCH) reads the target's .pc
# files. libical-dev cannot be installed for two architectures at once
# (its libdb5.3-dev is not Multi-Arch: same), so the target has only the
# shared libraries (libical3:ARCH) and cross-pkgconfig/libical.pc names
# them; the headers are those of the build machine's libical-dev, which
# Multi-Arch: same keeps identical with every other architecture's.
set(PKG_CONFIG_EXECUTABLE ${KESTOVAR_TRIPLET}-pkg-config)
set(ENV{PKG_CONFIG_PATH} ${CMAKE_CURRENT_LIST_DIR}/cross-pkgconfig)
