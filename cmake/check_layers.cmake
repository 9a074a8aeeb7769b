# Fails when the libraries of src/ break their layers. Run by the build (cmake/layers.cmake) as
#   cmake -DLAYERS=<build>/layers.cmake -DSOURCE_ROOT=<src> -P check_layers.cmake
# LAYERS names every library with its kind (core or win32), its folder and all it links. A core
# library may link no Win32 library and no Windows system library; a core file (any file of a core
# library's folder but the *_win32 ones) may include no Windows header; and every file may include
# from another folder of src/ only what a library it links holds.
cmake_minimum_required(VERSION 3.20)
include(${LAYERS})

set(found "")
# The folder of each library, and which libraries hold a folder's files.
set(folders "")
set(core_folders "")
foreach(library IN LISTS LIBRARIES)
  list(APPEND folders ${FOLDER_${library}})
  if(KIND_${library} STREQUAL "core")
    list(APPEND core_folders ${FOLDER_${library}})
  endif()
endforeach()
list(REMOVE_DUPLICATES folders)

foreach(library IN LISTS LIBRARIES)
  set(folder ${FOLDER_${library}})
  set(links ${LINKS_${library}})
  # The folders it may include from: its own, and those of every library of src/ it links.
  set(allowed ${folder})
  foreach(link IN LISTS links)
    if(DEFINED FOLDER_${link})
      list(APPEND allowed ${FOLDER_${link}})
    endif()
  endforeach()
  if(KIND_${library} STREQUAL "core")
    foreach(link IN LISTS links)
      if(NOT DEFINED KIND_${link} OR KIND_${link} STREQUAL "win32")
        list(APPEND found "${library} (core) links ${link} (Win32)")
      endif()
    endforeach()
  endif()

  file(GLOB files ${SOURCE_ROOT}/${folder}/*.h ${SOURCE_ROOT}/${folder}/*.cpp)
  foreach(file IN LISTS files)
    set(win32_file FALSE)
    if(file MATCHES "_win32\\.(h|cpp)$")
      set(win32_file TRUE)
    endif()
    # A core library's folder also holds its subsystem's Win32 files, which belong to the
    # folder's Win32 library; a folder without a core library is all its Win32 library's.
    if(KIND_${library} STREQUAL "core" AND win32_file)
      continue()
    endif()
    if(KIND_${library} STREQUAL "win32" AND folder IN_LIST core_folders AND NOT win32_file)
      continue()
    endif()
    file(RELATIVE_PATH shown ${SOURCE_ROOT} ${file})
    file(STRINGS ${file} lines REGEX "^[ \t]*#[ \t]*include[ \t]*[<\"]")
    foreach(line IN LISTS lines)
      string(TOLOWER "${line}" lower)
      if(KIND_${library} STREQUAL "core" AND lower MATCHES
         "[<\"/](windows|windef|winbase|winuser|wingdi|winreg|commctrl|commdlg|shellapi|objbase)\\.h[>\"]")
        list(APPEND found "${shown} (core) includes a Windows header: ${line}")
      endif()
      if(line MATCHES "#[ \t]*include[ \t]*\"([a-z0-9_]+)/")
        set(included ${CMAKE_MATCH_1})
        if(included IN_LIST folders AND NOT included IN_LIST allowed)
          list(APPEND found
               "${shown} (${library}) includes from ${included}/ without linking it: ${line}")
        endif()
      endif()
    endforeach()
  endforeach()
endforeach()

if(found)
  list(JOIN found "\n  " shown)
  message(FATAL_ERROR "The layers are broken (see ARCHITECTURE.md: link the library in the "
                      "folder's CMakeLists.txt where the arrow is allowed, or move the code):\n"
                      "  ${shown}")
endif()
