# How a test joins ctest: with its labels, so that a tier or one library's tests run alone
# (`ctest -L storage`, `ctest -L unit`, `ctest -LE wine`). The labels in use:
#   unit      the GoogleTest programs of tests/unit, each also labelled with the library it tests
#   cli       kestrova-cli run as a user runs it (tests/cli) and its own unit tests
#   wine      runs under Wine (the Windows trees)
#   e2e       the end-to-end tests of tests/e2e (the win64 tree)
#   fuzz      the fuzzers and their seed replays
#   check     the checks of the sources: format, layers, clang-tidy, the architecture diagram
#   scripts   the test command's and the release script's own tests

# kestrova_add_test(NAME name LABELS label... [WINE] COMMAND command... [ENVIRONMENT var=value...]
#                   [TIMEOUT seconds]): one ctest entry. WINE runs it inside the Wine session the
# tree's tests share and adds the label `wine`.
function(kestrova_add_test)
  cmake_parse_arguments(arg "WINE" "NAME;TIMEOUT" "LABELS;COMMAND;ENVIRONMENT" ${ARGN})
  if(NOT arg_NAME OR NOT arg_COMMAND OR NOT arg_LABELS)
    message(FATAL_ERROR "kestrova_add_test needs NAME, LABELS and COMMAND")
  endif()
  add_test(NAME ${arg_NAME} COMMAND ${arg_COMMAND})
  kestrova_label_test(${arg_NAME} ${arg_LABELS})
  if(arg_WINE)
    kestrova_label_test(${arg_NAME} wine)
    set_tests_properties(${arg_NAME} PROPERTIES FIXTURES_REQUIRED wine_session)
  endif()
  if(arg_ENVIRONMENT)
    set_tests_properties(${arg_NAME} PROPERTIES ENVIRONMENT "${arg_ENVIRONMENT}")
  endif()
  if(arg_TIMEOUT)
    set_tests_properties(${arg_NAME} PROPERTIES TIMEOUT ${arg_TIMEOUT})
  endif()
endfunction()

# Adds labels to a test already registered (the labels it had stay).
function(kestrova_label_test name)
  set_property(TEST ${name} APPEND PROPERTY LABELS ${ARGN})
endfunction()

# Labels every test gtest_discover_tests found in `program`. Its PROPERTIES flatten a list of labels
# into separate words, so the labels are set by a file ctest reads after the discovered tests.
function(kestrova_label_discovered_tests program)
  set(file ${CMAKE_CURRENT_BINARY_DIR}/${program}_labels.cmake)
  file(WRITE ${file} "if(${program}_TESTS)\n"
                     "  set_tests_properties(\${${program}_TESTS} PROPERTIES LABELS \"${ARGN}\")\n"
                     "endif()\n")
  set_property(DIRECTORY APPEND PROPERTY TEST_INCLUDE_FILES ${file})
endfunction()

# The unit test files whose first word is not the library they test.
set(KESTROVA_UNIT_TEST_LIBRARY_OF_WORD format=text rider=recording store=recording
                                       strip=recording)

# The library a unit test file tests, in `out`: the first word of its name
# (storage_ride_journal_test.cpp tests storage), through the table above where that word is not a
# library. A word that names no folder of src/ or tools/ is kept as the label, with a warning.
function(kestrova_unit_test_library file out)
  get_filename_component(name ${file} NAME_WE)
  string(REGEX MATCH "^[a-z0-9]+" word ${name})
  set(library ${word})
  foreach(entry IN LISTS KESTROVA_UNIT_TEST_LIBRARY_OF_WORD)
    if(entry MATCHES "^${word}=(.*)$")
      set(library ${CMAKE_MATCH_1})
    endif()
  endforeach()
  if(NOT IS_DIRECTORY ${PROJECT_SOURCE_DIR}/src/${library}
     AND NOT IS_DIRECTORY ${PROJECT_SOURCE_DIR}/tools/${library})
    message(WARNING "${name}.cpp: '${library}' is no library of src/ or tools/; name the file after "
                    "the library it tests, or add its first word to "
                    "KESTROVA_UNIT_TEST_LIBRARY_OF_WORD (cmake/tests.cmake)")
  endif()
  set(${out} ${library} PARENT_SCOPE)
endfunction()
