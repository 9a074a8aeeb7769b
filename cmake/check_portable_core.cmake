# Fails when a file of the portable core includes a Windows header. Run by the build with
# -DCORE_DIR=<src> before kestrova_core compiles: the core is every source and header under the
# subsystem folders except the Win32 implementations (*_win32.*).
set(subsystems text channels recognition recording graph storage serial)
set(found "")
foreach(subsystem IN LISTS subsystems)
  file(GLOB_RECURSE files ${CORE_DIR}/${subsystem}/*.h ${CORE_DIR}/${subsystem}/*.cpp)
  foreach(file IN LISTS files)
    if(file MATCHES "_win32\\.(h|cpp)$")
      continue()
    endif()
    file(STRINGS ${file} lines REGEX "^[ \t]*#[ \t]*include[ \t]*[<\"]")
    foreach(line IN LISTS lines)
      string(TOLOWER "${line}" lower)
      if(lower MATCHES "[<\"/](windows|windef|winbase|winuser|wingdi|winreg|commctrl|commdlg|shellapi|objbase)\\.h[>\"]"
         OR lower MATCHES "[<\"]win32/")
        file(RELATIVE_PATH shown ${CORE_DIR} ${file})
        list(APPEND found "${shown}: ${line}")
      endif()
    endforeach()
  endforeach()
endforeach()
if(found)
  list(JOIN found "\n  " shown)
  message(FATAL_ERROR "The portable core includes Windows headers (move the code to a *_win32 "
                      "file of its subsystem):\n  ${shown}")
endif()
