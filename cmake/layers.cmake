# The libraries of src/ and the layers they form. Each folder declares its library with
# kestrova_core_library or kestrova_win32_library, naming the libraries it uses; those links are the
# layer diagram of ARCHITECTURE.md. kestrova_check_layers then writes down every library's folder
# and everything it links, and cmake/check_layers.cmake fails the build where a core library links
# a Win32 one, a core file includes a Windows header, or any file includes a folder whose library
# its own library does not link.

set(KESTROVA_SOURCE_ROOT ${PROJECT_SOURCE_DIR}/src)
# The libraries Windows brings: a core library that reaches one of them is no longer portable.
set(KESTROVA_WINDOWS_SYSTEM_LIBRARIES advapi32 comctl32 comdlg32 gdi32 kernel32 ole32 shell32
                                      shlwapi user32 uuid winmm ws2_32)

function(kestrova_register_library target folder kind)
  set_property(GLOBAL APPEND PROPERTY KESTROVA_LAYER_LIBRARIES ${target})
  set_property(GLOBAL PROPERTY KESTROVA_FOLDER_${target} ${folder})
  set_property(GLOBAL PROPERTY KESTROVA_KIND_${target} ${kind})
endfunction()

# kestrova_core_library(FOLDER [SOURCES file...] [USES core-library...]): kestrova_FOLDER, the
# portable core's library of src/FOLDER; without sources a header-only (INTERFACE) library.
function(kestrova_core_library folder)
  cmake_parse_arguments(arg "" "" "SOURCES;USES" ${ARGN})
  set(target kestrova_${folder})
  if(arg_SOURCES)
    add_library(${target} STATIC ${arg_SOURCES})
    target_include_directories(${target} PUBLIC ${KESTROVA_SOURCE_ROOT})
    target_link_libraries(${target} PUBLIC ${arg_USES} PRIVATE kestrova_warnings)
  else()
    add_library(${target} INTERFACE)
    target_include_directories(${target} INTERFACE ${KESTROVA_SOURCE_ROOT})
    target_link_libraries(${target} INTERFACE ${arg_USES})
  endif()
  kestrova_register_library(${target} ${folder} core)
endfunction()

# kestrova_win32_library(TARGET FOLDER SOURCES file... [USES library...]): a library of the Win32
# layer made of FOLDER's *_win32 files (or all of src/win32 and src/ui).
function(kestrova_win32_library target folder)
  cmake_parse_arguments(arg "" "" "SOURCES;USES" ${ARGN})
  add_library(${target} STATIC ${arg_SOURCES})
  target_include_directories(${target} PUBLIC ${KESTROVA_SOURCE_ROOT})
  target_link_libraries(${target} PUBLIC ${arg_USES} PRIVATE kestrova_warnings)
  kestrova_register_library(${target} ${folder} win32)
endfunction()

# The libraries `target` names in its own target_link_libraries, in `out`.
function(kestrova_named_links target out)
  get_target_property(type ${target} TYPE)
  if(type STREQUAL "INTERFACE_LIBRARY")
    get_target_property(links ${target} INTERFACE_LINK_LIBRARIES)
  else()
    get_target_property(links ${target} LINK_LIBRARIES)
  endif()
  list(TRANSFORM links REPLACE "^\\$<LINK_ONLY:(.*)>$" "\\1")
  set(${out} ${links} PARENT_SCOPE)
endfunction()

# What `target` links, directly and through what those link: the libraries of src/ and the Windows
# system libraries, in `out`.
function(kestrova_links_of target out)
  set(visited ${target})
  set(found "")
  set(pending ${target})
  get_property(known GLOBAL PROPERTY KESTROVA_LAYER_LIBRARIES)
  while(pending)
    list(POP_FRONT pending current)
    kestrova_named_links(${current} links)
    foreach(link IN LISTS links)
      if(link IN_LIST visited)
        continue()
      endif()
      list(APPEND visited ${link})
      if(link IN_LIST known OR link IN_LIST KESTROVA_WINDOWS_SYSTEM_LIBRARIES)
        list(APPEND found ${link})
      endif()
      if(TARGET ${link})
        list(APPEND pending ${link})  # kestrova_core and the like pass their links on
      endif()
    endforeach()
  endwhile()
  set(${out} ${found} PARENT_SCOPE)
endfunction()

# What `target` links itself (its USES), libraries of src/ and Windows system libraries, in `out`;
# a grouping target such as kestrova_core stands for what it links.
function(kestrova_direct_links_of target out)
  get_property(known GLOBAL PROPERTY KESTROVA_LAYER_LIBRARIES)
  kestrova_named_links(${target} links)
  set(found "")
  foreach(link IN LISTS links)
    if(link IN_LIST known OR link IN_LIST KESTROVA_WINDOWS_SYSTEM_LIBRARIES)
      list(APPEND found ${link})
    elseif(TARGET ${link} AND NOT link STREQUAL "kestrova_warnings")
      kestrova_direct_links_of(${link} passed_on)
      list(APPEND found ${passed_on})
    endif()
  endforeach()
  list(REMOVE_DUPLICATES found)
  set(${out} ${found} PARENT_SCOPE)
endfunction()

# Writes what check_layers.cmake reads (every library's kind, folder and links) and what the
# architecture test compares with ARCHITECTURE.md's diagram (what each library links itself), and
# has every library of src/ wait for the check. Call once all of them are declared.
function(kestrova_check_layers)
  get_property(libraries GLOBAL PROPERTY KESTROVA_LAYER_LIBRARIES)
  set(text "set(LIBRARIES ${libraries})\n")
  set(files "")
  foreach(library IN LISTS libraries)
    get_property(folder GLOBAL PROPERTY KESTROVA_FOLDER_${library})
    get_property(kind GLOBAL PROPERTY KESTROVA_KIND_${library})
    kestrova_links_of(${library} links)
    kestrova_direct_links_of(${library} uses)
    string(APPEND text "set(FOLDER_${library} ${folder})\nset(KIND_${library} ${kind})\n"
                       "set(LINKS_${library} ${links})\nset(USES_${library} ${uses})\n")
    file(GLOB folder_files CONFIGURE_DEPENDS ${KESTROVA_SOURCE_ROOT}/${folder}/*.h
         ${KESTROVA_SOURCE_ROOT}/${folder}/*.cpp)
    list(APPEND files ${folder_files})
  endforeach()
  list(REMOVE_DUPLICATES files)
  set(layers ${CMAKE_BINARY_DIR}/layers.cmake)
  file(CONFIGURE OUTPUT ${layers} CONTENT "${text}")
  set(stamp ${CMAKE_BINARY_DIR}/layers_checked.stamp)
  add_custom_command(
    OUTPUT ${stamp}
    COMMAND ${CMAKE_COMMAND} -DLAYERS=${layers} -DSOURCE_ROOT=${KESTROVA_SOURCE_ROOT}
            -P ${PROJECT_SOURCE_DIR}/cmake/check_layers.cmake
    COMMAND ${CMAKE_COMMAND} -E touch ${stamp}
    DEPENDS ${files} ${layers} ${PROJECT_SOURCE_DIR}/cmake/check_layers.cmake
    COMMENT "Checking the layers: links and includes of every library of src/")
  add_custom_target(kestrova_layers_checked DEPENDS ${stamp})
  foreach(library IN LISTS libraries)
    add_dependencies(${library} kestrova_layers_checked)
  endforeach()
endfunction()
