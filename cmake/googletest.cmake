# GoogleTest and GoogleMock built from source, for a target that has no
# prebuilt copy: the Windows cross build takes Debian's sources (package
# googletest, /usr/src/googletest). They define the targets
# find_package(GTest) gives elsewhere (GTest::gtest, GTest::gmock, ...). Included before the project's warning options, which
# are not GoogleTest's.
set(INSTALL_GTEST OFF CACHE BOOL "" FORCE)
set(BUILD_GMOCK ON CACHE BOOL "" FORCE)
set(gtest_disable_pthreads OFF CACHE BOOL "" FORCE)
add_subdirectory(${KESTOVAR_GOOGLETEST_SOURCE}
                 ${CMAKE_BINARY_DIR}/googletest EXCLUDE_FROM_ALL SYSTEM)
