// kestrova-cli.exe's entry: the arguments come wide, so that a path outside the user's code page
// reaches the commands whole, in UTF-8. What the commands print is UTF-8 too; a console shows it
// as such while the program runs and returns to its own code page afterwards.

#include <string>
#include <vector>

#include "cli_command.h"
#include "win32/wide_text.h"
#include "win32/win32_api.h"

int wmain(int argc, wchar_t** argv) {
  std::vector<std::string> args;
  for (int i = 1; i < argc; ++i) args.push_back(kestrova::win32::Utf8FromWide(argv[i]));
  const UINT console_page = GetConsoleOutputCP();
  if (console_page != 0) SetConsoleOutputCP(CP_UTF8);
  const int status = kestrova::cli::RunCommandLine(args);
  if (console_page != 0) SetConsoleOutputCP(console_page);
  return status;
}
