# Cross build for Windows (x86_64) with Debian's mingw-w64 (posix thread model). Its programs run
# here under Wine, which is also the tests' emulator.
set(CMAKE_SYSTEM_PROCESSOR x86_64)
set(TOOLCHAIN_PREFIX x86_64-w64-mingw32)
include(${CMAKE_CURRENT_LIST_DIR}/mingw-common.cmake)
# The emulator runs each program in the build's own Wine prefix on a private display
# (cmake/wine-session.sh); the tests' fixture keeps that session up while ctest runs.
set(KESTROVA_WINE_SESSION ${CMAKE_CURRENT_LIST_DIR}/wine-session.sh)
set(KESTROVA_WINE_SESSION_DIR ${CMAKE_BINARY_DIR}/wine-session)
set(CMAKE_CROSSCOMPILING_EMULATOR ${KESTROVA_WINE_SESSION} run ${KESTROVA_WINE_SESSION_DIR})
