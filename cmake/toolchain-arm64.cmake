# 64-bit ARM Linux (Debian arm64), built with g++-aarch64-linux-gnu and run
# with qemu-aarch64. See linux_cross.cmake and scripts/cross.
set(CMAKE_SYSTEM_PROCESSOR aarch64)
set(KESTOVAR_TRIPLET aarch64-linux-gnu)
set(KESTOVAR_QEMU qemu-aarch64)
include(${CMAKE_CURRENT_LIST_DIR}/linux_cross.cmake)
