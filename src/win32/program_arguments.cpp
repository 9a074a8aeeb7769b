#include "win32/program_arguments.h"

#include "win32/wide_text.h"
#include "win32/win32_api.h"

namespace kestrova::win32 {

std::vector<std::string> ProgramArguments() {
  int count = 0;
  LPWSTR* words = CommandLineToArgvW(GetCommandLineW(), &count);
  std::vector<std::string> arguments;
  for (int i = 1; words != nullptr && i < count; ++i) arguments.push_back(Utf8FromWide(words[i]));
  LocalFree(words);
  return arguments;
}

}  // namespace kestrova::win32
