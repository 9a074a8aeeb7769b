# Warnings as errors for the project's own code only: third-party sources (GoogleTest built from
# Debian's sources, the benchmark library) are not linked against this target.
add_library(kestrova_warnings INTERFACE)
target_compile_options(kestrova_warnings INTERFACE -Wall -Wextra -Werror)
