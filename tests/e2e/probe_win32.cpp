// probe.exe: looks into other programs' windows for the end-to-end tests. Each command prints one
// result on stdout and exits 0, or prints why on stderr and exits 1 (2 for a usage error).
//
//   probe find TITLE                 the window's handle, in hex
//   probe rect TITLE                 screen x y width height, then client width height
//   probe visible TITLE              "visible" or "hidden": the window's own show state
//   probe client-origin TITLE        screen position of the client area's top-left corner
//   probe control TITLE ID           screen x y width height of the child (at any depth) whose
//                                    Win32 control id is ID
//   probe move TITLE X Y             moves the window's top-left corner to screen X Y
//   probe foreground                 the title of the foreground window
//   probe list-count TITLE           LB_GETCOUNT of the window's list box
//   probe list-items TITLE           every line of that list box, one per output line
//   probe button TITLE CAPTION       "enabled|disabled checked|unchecked" of a button or box
//   probe text TITLE CLASS INDEX     the text of the INDEX-th (from 0) child of that class
//   probe send-char TITLE CHAR       sends WM_CHAR to the window, as a program would
//   probe front TITLE                SetForegroundWindow
//   probe close TITLE                posts WM_CLOSE, as the close box does
//   probe dialog TITLE               the texts of a dialog or message box (class #32770) of that
//                                    title, one per line (found even when a main window has the
//                                    same title)
//   probe dialog-focus TITLE         the text of the control of that dialog that has the keyboard
//                                    focus (fails when the focus is elsewhere)
//   probe dialog-ok TITLE            presses that dialog's OK button
//   probe dialog-yes/dialog-no TITLE presses that message box's Yes or No button
//   probe trackbar TITLE INDEX       "position minimum maximum" of the INDEX-th (from 0) track bar
//   probe trackbar-id TITLE ID       the same of the track bar whose control id is ID

#include <windows.h>
// clang-format off
#include <commctrl.h>
// clang-format on

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

HWND FindTopWindow(const char* title) {
  return FindWindowA(nullptr, title);
}

struct ChildSearch {
  std::string class_name;
  std::string caption;  // empty: any
  int skip = 0;
  HWND found = nullptr;
};

BOOL CALLBACK VisitChild(HWND child, LPARAM param) {
  auto* search = reinterpret_cast<ChildSearch*>(param);
  char name[64] = {};
  GetClassNameA(child, name, sizeof name);
  if (!search->class_name.empty() && lstrcmpiA(name, search->class_name.c_str()) != 0) return TRUE;
  if (!search->caption.empty()) {
    char text[256] = {};
    GetWindowTextA(child, text, sizeof text);
    if (search->caption != text) return TRUE;
  }
  if (search->skip-- > 0) return TRUE;
  search->found = child;
  return FALSE;
}

HWND FindChild(HWND parent, const std::string& class_name, const std::string& caption, int skip) {
  ChildSearch search{class_name, caption, skip, nullptr};
  EnumChildWindows(parent, &VisitChild, reinterpret_cast<LPARAM>(&search));
  return search.found;
}

struct IdSearch {
  int id = 0;
  HWND found = nullptr;
};

BOOL CALLBACK VisitChildForId(HWND child, LPARAM param) {
  auto* search = reinterpret_cast<IdSearch*>(param);
  if (GetDlgCtrlID(child) != search->id) return TRUE;
  search->found = child;
  return FALSE;
}

// EnumChildWindows visits every descendant, so a control inside a panel is found too.
HWND FindChildById(HWND parent, int id) {
  IdSearch search{id, nullptr};
  EnumChildWindows(parent, &VisitChildForId, reinterpret_cast<LPARAM>(&search));
  return search.found;
}

int Fail(const char* what) {
  std::fprintf(stderr, "probe: %s\n", what);
  return 1;
}

// WM_GETTEXT, not GetWindowText: for a window of another process GetWindowText reads only the
// caption the system keeps, and an edit control keeps its text itself. A window that does not
// answer within a few seconds reads as empty. The text is read wide and printed in UTF-8, so a
// name in letters outside the code page comes whole.
std::string WindowText(HWND window) {
  constexpr UINT kFlags = SMTO_ABORTIFHUNG | SMTO_BLOCK;
  constexpr UINT kTimeoutMs = 5000;
  DWORD_PTR length = 0;
  if (!SendMessageTimeoutW(window, WM_GETTEXTLENGTH, 0, 0, kFlags, kTimeoutMs, &length)) return {};
  std::wstring text(length + 1, L'\0');
  DWORD_PTR copied = 0;
  if (!SendMessageTimeoutW(window, WM_GETTEXT, static_cast<WPARAM>(length + 1),
                           reinterpret_cast<LPARAM>(text.data()), kFlags, kTimeoutMs, &copied)) {
    return {};
  }
  text.resize(copied < length ? copied : length);
  const int size = WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()),
                                       nullptr, 0, nullptr, nullptr);
  std::string utf8(static_cast<std::size_t>(size > 0 ? size : 0), '\0');
  if (size > 0) {
    WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), utf8.data(), size,
                        nullptr, nullptr);
  }
  return utf8;
}

int Run(const std::vector<std::string>& args) {
  if (args.empty()) return 2;
  const std::string& command = args[0];
  if (command == "foreground") {
    HWND window = GetForegroundWindow();
    if (window == nullptr) return Fail("no foreground window");
    std::printf("%s\n", WindowText(window).c_str());
    return 0;
  }
  if (args.size() < 2) return 2;
  if (command == "dialog" || command == "dialog-ok" || command == "dialog-yes" ||
      command == "dialog-no" || command == "dialog-focus") {
    HWND dialog = FindWindowA("#32770", args[1].c_str());
    if (dialog == nullptr) return Fail("no such dialog");
    if (command == "dialog-focus") {
      GUITHREADINFO info{};
      info.cbSize = sizeof(info);
      if (!GetGUIThreadInfo(GetWindowThreadProcessId(dialog, nullptr), &info) ||
          info.hwndFocus == nullptr || !IsChild(dialog, info.hwndFocus)) {
        return Fail("the keyboard focus is not in that dialog");
      }
      std::printf("%s\n", WindowText(info.hwndFocus).c_str());
      return 0;
    }
    if (command != "dialog") {
      const WPARAM answer = command == "dialog-ok" ? IDOK : command == "dialog-yes" ? IDYES : IDNO;
      PostMessageA(dialog, WM_COMMAND, answer, 0);
      return 0;
    }
    for (int i = 0; HWND text = FindChild(dialog, "Static", "", i); ++i) {
      const std::string line = WindowText(text);
      if (!line.empty()) std::printf("%s\n", line.c_str());
    }
    return 0;
  }
  HWND window = FindTopWindow(args[1].c_str());
  if (window == nullptr) return Fail("no such window");

  if (command == "find") {
    std::printf("%llx\n",
                static_cast<unsigned long long>(reinterpret_cast<std::uintptr_t>(window)));
  } else if (command == "visible") {
    std::printf("%s\n", IsWindowVisible(window) ? "visible" : "hidden");
  } else if (command == "rect") {
    RECT outer{}, client{};
    GetWindowRect(window, &outer);
    GetClientRect(window, &client);
    std::printf("%ld %ld %ld %ld %ld %ld\n", outer.left, outer.top, outer.right - outer.left,
                outer.bottom - outer.top, client.right, client.bottom);
  } else if (command == "client-origin") {
    POINT origin{0, 0};
    ClientToScreen(window, &origin);
    std::printf("%ld %ld\n", origin.x, origin.y);
  } else if (command == "control" && args.size() >= 3) {
    HWND control = FindChildById(window, std::atoi(args[2].c_str()));
    if (control == nullptr) return Fail("no control with that id");
    RECT rect{};
    GetWindowRect(control, &rect);
    std::printf("%ld %ld %ld %ld\n", rect.left, rect.top, rect.right - rect.left,
                rect.bottom - rect.top);
  } else if (command == "move" && args.size() >= 4) {
    if (!SetWindowPos(window, nullptr, std::atoi(args[2].c_str()), std::atoi(args[3].c_str()), 0, 0,
                      SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE)) {
      return Fail("SetWindowPos failed");
    }
  } else if (command == "list-count" || command == "list-items") {
    HWND list = FindChild(window, "ListBox", "", 0);
    if (list == nullptr) return Fail("no list box");
    const LRESULT count = SendMessageA(list, LB_GETCOUNT, 0, 0);
    if (command == "list-count") {
      std::printf("%lld\n", static_cast<long long>(count));
      return 0;
    }
    for (LRESULT i = 0; i < count; ++i) {
      const LRESULT length = SendMessageA(list, LB_GETTEXTLEN, static_cast<WPARAM>(i), 0);
      if (length < 0) continue;
      std::string line(static_cast<std::size_t>(length) + 1, '\0');
      SendMessageA(list, LB_GETTEXT, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(line.data()));
      std::printf("%s\n", line.c_str());
    }
  } else if (command == "button" && args.size() >= 3) {
    HWND button = FindChild(window, "Button", args[2], 0);
    if (button == nullptr) return Fail("no such button");
    const LRESULT state = SendMessageA(button, BM_GETCHECK, 0, 0);
    std::printf("%s %s\n", IsWindowEnabled(button) ? "enabled" : "disabled",
                state == BST_CHECKED ? "checked" : "unchecked");
  } else if (command == "text" && args.size() >= 4) {
    HWND child = FindChild(window, args[2], "", std::atoi(args[3].c_str()));
    if (child == nullptr) return Fail("no such control");
    std::printf("%s\n", WindowText(child).c_str());
  } else if ((command == "trackbar" || command == "trackbar-id") && args.size() >= 3) {
    const int number = std::atoi(args[2].c_str());
    HWND bar = command == "trackbar" ? FindChild(window, TRACKBAR_CLASSA, "", number)
                                     : FindChildById(window, number);
    if (bar == nullptr) return Fail("no such track bar");
    std::printf("%lld %lld %lld\n", static_cast<long long>(SendMessageA(bar, TBM_GETPOS, 0, 0)),
                static_cast<long long>(SendMessageA(bar, TBM_GETRANGEMIN, 0, 0)),
                static_cast<long long>(SendMessageA(bar, TBM_GETRANGEMAX, 0, 0)));
  } else if (command == "send-char" && args.size() >= 3 && !args[2].empty()) {
    SendMessageA(window, WM_CHAR, static_cast<unsigned char>(args[2][0]), 0x00190001);
  } else if (command == "close") {
    PostMessageA(window, WM_CLOSE, 0, 0);
  } else if (command == "front") {
    if (!SetForegroundWindow(window)) return Fail("SetForegroundWindow failed");
  } else {
    return 2;
  }
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  const int status = Run(std::vector<std::string>(argv + 1, argv + argc));
  if (status == 2) std::fprintf(stderr, "probe: see the usage at the top of probe_win32.cpp\n");
  std::fflush(stdout);
  return status;
}
