# 32-bit ARM Linux with hardware floating point (Debian armhf: ARMv7,
# VFPv3-D16, Thumb-2), built with g++-arm-linux-gnueabihf and run with
# qemu-arm. See linux_cross.cmake and scripts/cross.
set(CMAKE_SYSTEM_PROCESSOR armv7l)
set(KESTOVAR_TRIPLET arm-linux-gnueabihf)
set(KESTOVAR_QEMU qemu-arm)
include(${CMAKE_CURRENT_LIST_DIR}/linux_cross.cmake)
