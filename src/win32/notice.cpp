#include "win32/notice.h"

#include "win32/wide_text.h"

namespace kestrova::win32 {

bool Notice(HWND owner, std::string_view text, NoticeKind kind, std::string_view title) {
  UINT style = MB_OK;
  switch (kind) {
    case NoticeKind::kError:
      style |= MB_ICONERROR;
      break;
    case NoticeKind::kWarning:
      style |= MB_ICONWARNING;
      break;
    case NoticeKind::kInformation:
      style |= MB_ICONINFORMATION;
      break;
    case NoticeKind::kQuestion:
      style = MB_YESNO | MB_ICONINFORMATION;
      break;
  }
  const int answer =
      MessageBoxW(owner, WideFromUtf8(text).c_str(), WideFromUtf8(title).c_str(), style);
  return answer == IDOK || answer == IDYES;
}

}  // namespace kestrova::win32
