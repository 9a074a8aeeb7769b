#pragma once
// The program's command line as the system keeps it, wide, so that a path outside the user's code
// page reaches the program whole.

#include <string>
#include <vector>

namespace kestrova::win32 {

// The arguments after the program's own name, in UTF-8.
std::vector<std::string> ProgramArguments();

}  // namespace kestrova::win32
