# Cross build for Windows (i686) with Debian's mingw-w64 (posix thread model); its programs and tests
# run under Wine with Debian's wine32.
set(CMAKE_SYSTEM_PROCESSOR i686)
set(TOOLCHAIN_PREFIX i686-w64-mingw32)
# SSE2 maths instead of the x87 unit: x87 code keeps running float totals (the distance series)
# at 80 bits in registers, so the 32-bit program's figures would differ from the 64-bit one's.
# With SSE2 every 32-bit float operation rounds to 32 bits, as on x86-64. Windows keeps the
# 32-bit stack aligned to 4 bytes only; -mstackrealign lets functions that spill SSE registers
# realign it when Windows calls them back.
set(CMAKE_C_FLAGS_INIT "-msse2 -mfpmath=sse -mstackrealign")
set(CMAKE_CXX_FLAGS_INIT "-msse2 -mfpmath=sse -mstackrealign")
include(${CMAKE_CURRENT_LIST_DIR}/mingw-common.cmake)
