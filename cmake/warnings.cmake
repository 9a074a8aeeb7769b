# Warnings as errors for the project's own code only: third-party sources (GoogleTest built from
# Debian's sources, the benchmark library) are not linked against this target.
add_library(kestrova_warnings INTERFACE)
target_compile_options(kestrova_warnings INTERFACE -Wall -Wextra -Wshadow -Wpedantic -Wold-style-cast
                                                   -Wnon-virtual-dtor -Werror)
# GCC 12's flow analysis reports accesses inside inlined libstdc++ vector and string code that
# cannot happen (GCC bugs 105329, 105651); they stay warnings there instead of failing the build.
if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU" AND CMAKE_CXX_COMPILER_VERSION VERSION_GREATER_EQUAL 12)
  target_compile_options(kestrova_warnings INTERFACE -Wno-error=array-bounds -Wno-error=restrict
                                                     -Wno-error=stringop-overflow)
endif()
