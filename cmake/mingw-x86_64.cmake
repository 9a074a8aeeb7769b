# Cross build for Windows (x86_64) with Debian's mingw-w64 (posix thread model). Its programs run
# here under Wine, which is also the tests' emulator.
set(CMAKE_SYSTEM_PROCESSOR x86_64)
set(TOOLCHAIN_PREFIX x86_64-w64-mingw32)
include(${CMAKE_CURRENT_LIST_DIR}/mingw-common.cmake)
