#pragma once
// The controls of the main window as data: kind, parent, place, caption, initial state and the
// handler that their event runs. The window creates them from this table in this order (a later
// control lies above an earlier one).

#include <cstdint>
#include <span>

namespace kestrova::ui {

// Control ids are also the Win32 control ids (GetDlgItem finds them).
enum ControlId : int {
  kNoControl = 0,
  kImage4 = 100,
  kPanel4,
  kPanel1,
  kImage1,
  kLabel25,
  kEdit1,
  kEbox,
  kPanel3,
  kStart,
  kStop,
  kButton2,
  kButton3,
  kBitBtn2,
  kButton1,
  kButton5,
  kButton4,
  kCheckBox7,
  kCheckBox5,
  kCheckBox4,
  kImage2,
  kImage3,
  kImage6,
  kLabel1,
  kTrackBar1,
  kLabel2,
  kTrackBar2,
  kLabel24,
  kTrackBar3,
  kLabelShow,
  kLabelColor,
  kLabelLimit,
  kLabelMax,
  kLabelMin,
  kCheckBox1,
  kCheckBox2,
  kCheckBox3,
  kCheckBox6,
  kColorBtn1,
  kColorBtn2,
  kColorBtn3,
  kColorBtn4,
  kColorBtn5,
  kColorBtn6,
  kColorBtn7,
  kEdit2,
  kUpDown1,
  kEdit3,
  kUpDown2,
  kEdit4,
  kUpDown3,
  kEdit5,
  kUpDown4,
  kEdit6,
  kUpDown5,
  kEdit7,
  kUpDown6,
  kRadioButton1,
  kRadioButton2,
  kCheckBox8,
  kColorBtn9,
  kLabelLines,
  kColorBtn8,
  kLabelBackground,
};

enum class ControlKind {
  kImage,        // the program's own "TImage" class: shows a bitmap
  kPanel,        // the program's own "TPanel" class: a container that passes events up
  kLabel,        // STATIC; a zero width means sized to its text
  kEdit,         // single-line EDIT
  kListBox,      // Ebox: owner-drawn LISTBOX that keeps no strings
  kButton,       // push BUTTON
  kCheckBox,     // BUTTON, auto check box
  kRadioButton,  // BUTTON, auto radio button
  kTrackBar,     // horizontal track bar
  kUpDown,       // up-down bound to the edit just before it
  kColorButton,  // TColorBtn: owner-drawn BUTTON with a colour swatch
};

// What a control's event runs.
enum class Handler {
  kNone,
  kStartClick,
  kStopClick,
  kButton1Click,
  kButton2Click,
  kButton3Click,
  kButton4Click,
  kBitBtn2Click,
  kLabel1Click,
  kColorBtn1Click,
};

enum class Bevel { kNone, kLoweredInner };

struct ControlSpec {
  ControlId id;
  const char* name;  // the designer name, for messages and tests
  ControlKind kind;
  ControlId parent;  // kNoControl: the window itself
  int x, y, width, height;
  const char* caption;
  bool visible = true;
  // Initial value: check state (0/1), track bar or up-down position, or colour (0x00BBGGRR).
  std::int32_t initial = 0;
  std::int32_t range_min = 0;  // track bars and up-downs
  std::int32_t range_max = 0;
  std::int32_t page_step = 0;  // track bars
  Handler handler = Handler::kNone;
  Bevel bevel = Bevel::kNone;  // panels
};

std::span<const ControlSpec> FormLayout();
// The entry of `id`; nullptr when the table has none.
const ControlSpec* FindControlSpec(int id);

// ColorBtn1..ColorBtn9 and UpDown1..UpDown6 by their number, from 1.
ControlId ColorButtonId(int number);
ControlId UpDownId(int number);

inline constexpr int kFormClientWidth = 850;
inline constexpr int kFormClientHeightAtStart = 645;
inline constexpr int kFormClientHeightAfterRedraw = 610;
inline constexpr int kFormLeft = 119;
inline constexpr int kFormTop = 33;

}  // namespace kestrova::ui
