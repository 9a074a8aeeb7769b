# The parts of the mingw-w64 cross builds that do not depend on the target processor. The
# including toolchain file sets CMAKE_SYSTEM_PROCESSOR and TOOLCHAIN_PREFIX first.
set(CMAKE_SYSTEM_NAME Windows)
find_program(CMAKE_C_COMPILER NAMES ${TOOLCHAIN_PREFIX}-gcc-posix ${TOOLCHAIN_PREFIX}-gcc REQUIRED)
find_program(CMAKE_CXX_COMPILER NAMES ${TOOLCHAIN_PREFIX}-g++-posix ${TOOLCHAIN_PREFIX}-g++ REQUIRED)
find_program(CMAKE_RC_COMPILER NAMES ${TOOLCHAIN_PREFIX}-windres REQUIRED)
set(CMAKE_FIND_ROOT_PATH /usr/${TOOLCHAIN_PREFIX})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
# The emulator runs each program in the build's own Wine prefix on a private display
# (cmake/wine-session.sh); the tests' fixture keeps that session up while ctest runs. One prefix
# runs 32- and 64-bit programs alike, as 64-bit Windows does.
set(KESTROVA_WINE_SESSION ${CMAKE_CURRENT_LIST_DIR}/wine-session.sh)
set(KESTROVA_WINE_SESSION_DIR ${CMAKE_BINARY_DIR}/wine-session)
set(CMAKE_CROSSCOMPILING_EMULATOR ${KESTROVA_WINE_SESSION} run ${KESTROVA_WINE_SESSION_DIR})
