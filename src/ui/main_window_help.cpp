// The main window's help panel: its title painted on the panel, the pages, OK, and the contact
// link with the user's own address.
#include <string>

#include "help/contact_link.h"
#include "ui/check_mark_glyph.h"
#include "ui/help_view.h"
#include "ui/main_window.h"
#include "win32/wide_text.h"

namespace kestrova::ui {

namespace {

constexpr int kTitlePixelHeight = 35;
constexpr int kContactPixelHeight = 19;

HFONT CreateArialBold(int pixel_height) {
  return CreateFontW(-pixel_height, 0, 0, 0, FW_BOLD, FALSE, FALSE, FALSE, ANSI_CHARSET,
                     OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY,
                     DEFAULT_PITCH | FF_SWISS, L"Arial");
}

}  // namespace

void MainWindow::CreateHelpFonts() {
  title_font_.reset(CreateArialBold(kTitlePixelHeight));
  contact_font_.reset(CreateArialBold(kContactPixelHeight));
  ok_glyph_ = MakeCheckMarkGlyph();
}

void MainWindow::PaintHelpPanel(HDC dc) {
  // The band and the title texts in table order: each text's blue twin lies below it.
  for (const ControlRow& control : ControlTable()) {
    if (control.parent != kHelpPanel || !Windowless(control.kind)) continue;
    const COLORREF colour = static_cast<COLORREF>(control.initial);
    const Place& at = control.place;
    RECT box{at.x, at.y, at.x + at.width, at.y + at.height};
    if (control.kind == ControlKind::kShape) {
      win32::UniqueBrush fill(CreateSolidBrush(colour));
      FillRect(dc, &box, fill.get());
      continue;
    }
    win32::SelectedObject font(dc, title_font_.get());
    const int old_mode = SetBkMode(dc, TRANSPARENT);
    const COLORREF old_colour = SetTextColor(dc, colour);
    DrawTextW(dc, win32::WideFromUtf8(control.caption).c_str(), -1, &box,
              DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
    SetTextColor(dc, old_colour);
    SetBkMode(dc, old_mode);
  }
}

void MainWindow::ShowHelp() {
  // Above every other control; the page shown is the one last loaded.
  HWND panel = Control(kHelpPanel);
  SetWindowPos(panel, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_SHOWWINDOW);
  // The main area lies under the panel: the keyboard must not reach its controls there.
  EnableWindow(Control(kMainArea), FALSE);
  SetFocus(Control(kHelpOkButton));
}

void MainWindow::HideHelp() {
  ShowWindow(Control(kHelpPanel), SW_HIDE);
  EnableWindow(Control(kMainArea), TRUE);
  SetFocus(Control(kHelpButton));
}

void MainWindow::ShowHelpPageNamed(const std::string& page) {
  // Pressing the button of the page on show loads it again.
  LoadHelpPage(Control(kHelpView), kHelpPagePrefix + page);
}

void MainWindow::OpenContactLink() {
  // Whether a mail program takes the link is the shell's business: nothing is reported.
  const std::string link = ContactLink(kContactAddress, user_email_);
  ShellExecuteW(nullptr, L"open", win32::WideFromUtf8(link).c_str(), nullptr, nullptr,
                SW_SHOWNORMAL);
}

void MainWindow::OnUserEmailEdited() {
  SetUserEmail(win32::Text(Control(kUserEmailEdit)));
}

}  // namespace kestrova::ui
