#include "ui/ride_page_file.h"

#include <filesystem>
#include <optional>

#include "report/recording_page.h"
#include "storage/atomic_file.h"
#include "storage/atomic_file_system_win32.h"
#include "storage/free_name.h"
#include "win32/system_reason.h"
#include "win32/wide_paths.h"
#include "win32/win32_api.h"

namespace kestrova::ui {
namespace {

// Other names tried beside "NAME.html" before giving up on a folder.
constexpr int kMaxNameNumber = 99;

std::wstring StemOf(const std::wstring& file_name) {
  const std::size_t dot = file_name.find_last_of(L'.');
  return dot == std::wstring::npos || dot == 0 ? file_name : file_name.substr(0, dot);
}

// The first name of "STEM.html", "STEM (2).html", ... in `folder` where nothing is or a page
// that Kestrova wrote, which may be replaced; empty when none may.
std::wstring PagePathIn(const std::wstring& folder, const std::wstring& stem) {
  const std::optional<std::filesystem::path> name =
      FreeOrOwnName(win32::LongPathForm(folder), stem, ".html", kMaxNameNumber, IsKestrovaRidePage,
                    Win32FileSystem());
  return name ? folder + L"\\" + name->wstring() : std::wstring();
}

}  // namespace

std::wstring OwnPageFolder() {
  PWSTR local = nullptr;
  if (FAILED(SHGetKnownFolderPath(FOLDERID_LocalAppData, KF_FLAG_CREATE, nullptr, &local))) {
    return {};
  }
  std::wstring folder = local;
  CoTaskMemFree(local);
  // Each level made in turn; one there already is fine.
  std::wstring part = folder;
  for (const std::wstring& level :
       {std::wstring(kOwnFolderName), std::wstring(kRidePagesFolderName)}) {
    part += L"\\" + level;
    if (!CreateDirectoryW(win32::LongPathForm(part).c_str(), nullptr) &&
        GetLastError() != ERROR_ALREADY_EXISTS) {
      return {};
    }
  }
  return part;
}

WrittenPage WriteRidePageFile(const std::string& html, const std::wstring& ride_file,
                              const std::wstring& unsaved_name, const std::wstring& own_folder) {
  const std::wstring stem = ride_file.empty() ? unsaved_name : StemOf(win32::FileNameOf(ride_file));
  WrittenPage page;
  // Beside the ride's file first; Kestrova's own folder is made only when it is needed.
  for (int attempt = ride_file.empty() ? 1 : 0; attempt < 2; ++attempt) {
    const std::wstring folder = attempt == 0         ? win32::FolderOf(ride_file)
                                : own_folder.empty() ? OwnPageFolder()
                                                     : own_folder;
    if (folder.empty()) {
      page.error += L"\nThe folder " + OwnPageFolderName() +
                    L" cannot be made in the local application data.";
      continue;
    }
    const std::wstring path = PagePathIn(folder, stem);
    if (path.empty()) {
      for (const std::wstring& part :
           {std::wstring(L"\n"), folder, std::wstring(L"\\"), stem,
            std::wstring(L".html: that name and every other up to \""), stem, std::wstring(L" ("),
            std::to_wstring(kMaxNameNumber),
            std::wstring(L").html\" are files that Kestrova did not write.")}) {
        page.error += part;
      }
      continue;
    }
    const SaveResult saved =
        WriteFileAtomically(win32::LongPathForm(path), html, Win32FileSystem());
    if (saved.ok) return WrittenPage{path, {}};
    page.error += L"\n" + path + L": " + win32::WideFromUtf8(saved.error);
  }
  page.error =
      L"Kestrova could not write the ride's page:\n" + page.error + L"\n\nNo file was changed.";
  return page;
}

}  // namespace kestrova::ui
