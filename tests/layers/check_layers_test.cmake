# The layer check on small made-up trees: one that keeps its layers passes, and each way of breaking
# them is reported. Run as: cmake -DCHECK=<cmake/check_layers.cmake> -DWORK=<dir> -P this file.
cmake_minimum_required(VERSION 3.20)
file(REMOVE_RECURSE ${WORK})

# A tree: core libraries low and high (high links low), the Win32 library plat; `links_of_low` is
# what the core library low links, `include_in_low` a line of low/low.cpp.
function(check_tree name links_of_low include_in_low out_status out_output)
  set(root ${WORK}/${name})
  file(WRITE ${root}/src/low/low.h "#pragma once\n")
  file(WRITE ${root}/src/low/low.cpp "#include \"low/low.h\"\n${include_in_low}\n")
  file(WRITE ${root}/src/low/low_win32.cpp "#include <windows.h>\n#include \"plat/plat.h\"\n")
  file(WRITE ${root}/src/high/high.cpp "#include \"low/low.h\"\n#include <vector>\n")
  file(WRITE ${root}/src/plat/plat.h "#include <windows.h>\n#include \"low/low.h\"\n")
  file(WRITE ${root}/layers.cmake
       "set(LIBRARIES kestrova_low kestrova_high kestrova_plat kestrova_low_win32)\n"
       "set(FOLDER_kestrova_low low)\nset(KIND_kestrova_low core)\n"
       "set(LINKS_kestrova_low ${links_of_low})\n"
       "set(FOLDER_kestrova_high high)\nset(KIND_kestrova_high core)\n"
       "set(LINKS_kestrova_high kestrova_low ${links_of_low})\n"
       "set(FOLDER_kestrova_plat plat)\nset(KIND_kestrova_plat win32)\n"
       "set(LINKS_kestrova_plat kestrova_low gdi32)\n"
       "set(FOLDER_kestrova_low_win32 low)\nset(KIND_kestrova_low_win32 win32)\n"
       "set(LINKS_kestrova_low_win32 kestrova_low kestrova_plat gdi32)\n")
  execute_process(COMMAND ${CMAKE_COMMAND} -DLAYERS=${root}/layers.cmake -DSOURCE_ROOT=${root}/src
                          -P ${CHECK}
                  RESULT_VARIABLE status OUTPUT_VARIABLE output ERROR_VARIABLE output)
  set(${out_status} ${status} PARENT_SCOPE)
  set(${out_output} "${output}" PARENT_SCOPE)
endfunction()

set(failures "")
check_tree(kept "" "#include <string>" status output)
if(NOT status EQUAL 0)
  list(APPEND failures "a tree that keeps its layers failed:\n${output}")
endif()

foreach(case
    "core_links_win32|kestrova_plat|#include <string>|kestrova_low (core) links kestrova_plat (Win32)"
    "core_links_system|gdi32|#include <string>|kestrova_low (core) links gdi32 (Win32)"
    "windows_header||#include <Windows.h>|low/low.cpp (core) includes a Windows header"
    "upward_include||#include \"high/high.h\"|low/low.cpp (kestrova_low) includes from high/ without linking it"
    "win32_include||#include \"plat/plat.h\"|low/low.cpp (kestrova_low) includes from plat/ without linking it")
  string(REPLACE "|" ";" parts "${case}")
  list(GET parts 0 name)
  list(GET parts 1 links)
  list(GET parts 2 include)
  list(GET parts 3 expected)
  check_tree(${name} "${links}" "${include}" status output)
  string(REPLACE "\n" " " flat "${output}")
  string(FIND "${flat}" "${expected}" at)
  if(status EQUAL 0 OR at EQUAL -1)
    list(APPEND failures "${name}: expected a failure reporting '${expected}', got ${status}:\n${output}")
  endif()
endforeach()

if(failures)
  list(JOIN failures "\n" text)
  message(FATAL_ERROR "${text}")
endif()
message(STATUS "layer check: the kept tree passes, each broken one is reported")
