# Cross build for Windows (i686) with Debian's mingw-w64 (posix thread model): compiled and linked
# only, since 32-bit programs cannot run under this machine's 64-bit Wine.
set(CMAKE_SYSTEM_PROCESSOR i686)
set(TOOLCHAIN_PREFIX i686-w64-mingw32)
include(${CMAKE_CURRENT_LIST_DIR}/mingw-common.cmake)
