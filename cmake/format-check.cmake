# Fails when a C++ source of the project differs from what clang-format makes of it with the
# project's .clang-format. Run as: cmake -DCLANG_FORMAT=... -DSOURCE_DIR=... -P format-check.cmake
if(NOT CLANG_FORMAT)
  message(FATAL_ERROR "clang-format is not installed (scripts/install-deps.sh installs it)")
endif()
file(GLOB_RECURSE sources LIST_DIRECTORIES false
     ${SOURCE_DIR}/src/*.cpp ${SOURCE_DIR}/src/*.h
     ${SOURCE_DIR}/tools/*.cpp ${SOURCE_DIR}/tools/*.h
     ${SOURCE_DIR}/tests/*.cpp ${SOURCE_DIR}/tests/*.h)
list(SORT sources)
execute_process(COMMAND ${CLANG_FORMAT} --dry-run -Werror --style=file ${sources}
                WORKING_DIRECTORY ${SOURCE_DIR} RESULT_VARIABLE status)
list(LENGTH sources count)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "format: files above differ from clang-format's layout "
                      "(clang-format -i FILE rewrites one)")
endif()
message(STATUS "format: ${count} files as clang-format lays them out")
