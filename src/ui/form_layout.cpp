/*
 * Holds the main window's controls as one constant table and answers lookups on it. Rows stand
 * parent first: Panel4 comes before Panel3, and Panel3 before the controls inside it, so a pass in
 * table order meets a parent before its children. The rows run in the same sequence as the
 * ControlId values, and the two number-to-id functions at the end compute ids from that numbering
 * without reading the table, so reordering the enum can break them unnoticed. An up-down's initial
 * position repeats the number in its edit's caption, such as 49 for Edit2 and UpDown1, so change
 * both together.
 */
#include "ui/form_layout.h"

#include <algorithm>
#include <array>

namespace kestrova::ui {
namespace {

using K = ControlKind;
using H = Handler;

// Colours of the channel grid (0x00BBGGRR).
constexpr std::int32_t kMaroon = 0x000080, kRed = 0x0000FF, kTeal = 0x808000, kLime = 0x00FF00,
                       kOlive = 0x008080, kYellow = 0x00FFFF, kDarkBlue = 0xA00000,
                       kSilver = 0xC0C0C0, kWhite = 0xFFFFFF;

// Columns: id, name, kind, parent, x, y, width, height, caption, visible, initial, range_min,
// range_max, page_step, handler, bevel. Labels of width 0 are sized to their text.
constexpr ControlSpec kLayout[] = {
    // Window-level children.
    {kImage4, "Image4", K::kImage, kNoControl, 200, 616, 640, 17, "", false},
    {kPanel4, "Panel4", K::kPanel, kNoControl, 0, 0, 849, 601, ""},
    {kPanel1, "Panel1", K::kPanel, kNoControl, 8, 2, 832, 591, "", false, 0, 0, 0, 0, H::kNone,
     Bevel::kLoweredInner},
    // Main area.
    {kImage1, "Image1", K::kImage, kPanel4, 200, 112, 640, 480, ""},
    {kLabel25, "Label25", K::kLabel, kPanel4, 200, 112, 0, 0, "                             "},
    {kEdit1, "Edit1", K::kEdit, kPanel4, 8, 112, 185, 21, "Edit1"},
    {kEbox, "Ebox", K::kListBox, kPanel4, 8, 136, 185, 456, ""},
    {kPanel3, "Panel3", K::kPanel, kPanel4, 0, 0, 825, 112, ""},
    // Top strip, left: recording and files.
    {kStart, "Start", K::kButton, kPanel3, 8, 8, 57, 25, "Start", true, 0, 0, 0, 0, H::kStartClick},
    {kStop, "Stop", K::kButton, kPanel3, 72, 8, 57, 25, "Stop", true, 0, 0, 0, 0, H::kStopClick},
    {kButton2, "Button2", K::kButton, kPanel3, 136, 8, 57, 25, "Save", true, 0, 0, 0, 0,
     H::kButton2Click},
    {kButton3, "Button3", K::kButton, kPanel3, 200, 8, 57, 25, "Load", true, 0, 0, 0, 0,
     H::kButton3Click},
    {kBitBtn2, "BitBtn2", K::kButton, kPanel3, 8, 40, 57, 25, "Help", true, 0, 0, 0, 0,
     H::kBitBtn2Click},
    {kButton1, "Button1", K::kButton, kPanel3, 72, 40, 57, 25, "Show", true, 0, 0, 0, 0,
     H::kButton1Click},
    {kButton5, "Button5", K::kButton, kPanel3, 136, 40, 57, 25, "Cut Start"},
    {kButton4, "Button4", K::kButton, kPanel3, 200, 40, 57, 25, "Cut End", true, 0, 0, 0, 0,
     H::kButton4Click},
    {kCheckBox7, "CheckBox7", K::kCheckBox, kPanel3, 8, 70, 105, 17, "Auto ChangeCar"},
    {kCheckBox5, "CheckBox5", K::kCheckBox, kPanel3, 8, 94, 81, 17, "Auto Brakes"},
    {kCheckBox4, "CheckBox4", K::kCheckBox, kPanel3, 144, 68, 97, 17, "Optimize Data"},
    {kImage2, "Image2", K::kImage, kPanel3, 88, 0, 20, 10, "", false},
    {kImage3, "Image3", K::kImage, kPanel3, 41, 0, 31, 10, "", false},
    {kImage6, "Image6", K::kImage, kPanel3, 121, 0, 31, 10, "", false},
    // Top strip, middle: graph view.
    {kLabel1, "Label1", K::kLabel, kPanel3, 272, 0, 0, 0, "Time Scale"},
    {kTrackBar1, "TrackBar1", K::kTrackBar, kPanel3, 264, 11, 223, 25, "", true, 150, 0, 200, 2,
     H::kLabel1Click},
    {kLabel2, "Label2", K::kLabel, kPanel3, 272, 36, 0, 0, "Time Position"},
    {kTrackBar2, "TrackBar2", K::kTrackBar, kPanel3, 264, 47, 223, 25, "", true, 0, 0, 100, 10,
     H::kLabel1Click},
    {kLabel24, "Label24", K::kLabel, kPanel3, 272, 74, 0, 0, "Y Position"},
    {kTrackBar3, "TrackBar3", K::kTrackBar, kPanel3, 264, 85, 223, 25, "", true, 320, 0, 500, 10,
     H::kLabel1Click},
    // Top strip, right: channel grid.
    {kLabelShow, "LabelShow", K::kLabel, kPanel3, 496, 0, 0, 0, "Show"},
    {kLabelColor, "LabelColor", K::kLabel, kPanel3, 544, 0, 0, 0, "Color"},
    {kLabelLimit, "LabelLimit", K::kLabel, kPanel3, 576, 0, 0, 0, "Limit"},
    {kLabelMax, "LabelMax", K::kLabel, kPanel3, 608, 0, 0, 0, "Max *10"},
    {kLabelMin, "LabelMin", K::kLabel, kPanel3, 656, 0, 0, 0, "Min *10"},
    {kCheckBox1, "CheckBox1", K::kCheckBox, kPanel3, 496, 16, 41, 17, "Vert", true, 1, 0, 0, 0,
     H::kLabel1Click},
    {kCheckBox2, "CheckBox2", K::kCheckBox, kPanel3, 496, 40, 41, 17, "Lat", true, 1, 0, 0, 0,
     H::kLabel1Click},
    {kCheckBox3, "CheckBox3", K::kCheckBox, kPanel3, 496, 64, 41, 17, "Acc", true, 0, 0, 0, 0,
     H::kLabel1Click},
    {kCheckBox6, "CheckBox6", K::kCheckBox, kPanel3, 496, 88, 41, 17, "Spd", true, 0, 0, 0, 0,
     H::kLabel1Click},
    {kColorBtn1, "ColorBtn1", K::kColorButton, kPanel3, 544, 16, 25, 21, "", true, kMaroon, 0, 0, 0,
     H::kColorBtn1Click},
    {kColorBtn2, "ColorBtn2", K::kColorButton, kPanel3, 544, 40, 25, 21, "", true, kTeal, 0, 0, 0,
     H::kColorBtn1Click},
    {kColorBtn3, "ColorBtn3", K::kColorButton, kPanel3, 544, 64, 25, 21, "", true, kOlive, 0, 0, 0,
     H::kColorBtn1Click},
    {kColorBtn4, "ColorBtn4", K::kColorButton, kPanel3, 576, 16, 25, 21, "", true, kRed, 0, 0, 0,
     H::kColorBtn1Click},
    {kColorBtn5, "ColorBtn5", K::kColorButton, kPanel3, 576, 40, 25, 21, "", true, kLime, 0, 0, 0,
     H::kColorBtn1Click},
    {kColorBtn6, "ColorBtn6", K::kColorButton, kPanel3, 576, 64, 25, 21, "", true, kYellow, 0, 0, 0,
     H::kColorBtn1Click},
    {kColorBtn7, "ColorBtn7", K::kColorButton, kPanel3, 544, 88, 25, 21, "", true, kDarkBlue, 0, 0,
     0, H::kColorBtn1Click},
    {kEdit2, "Edit2", K::kEdit, kPanel3, 608, 16, 33, 21, "49", true, 0, 0, 0, 0, H::kLabel1Click},
    {kUpDown1, "UpDown1", K::kUpDown, kPanel3, 641, 16, 16, 21, "", true, 49, -100, 100},
    {kEdit3, "Edit3", K::kEdit, kPanel3, 656, 16, 33, 21, "-20", true, 0, 0, 0, 0, H::kLabel1Click},
    {kUpDown2, "UpDown2", K::kUpDown, kPanel3, 689, 16, 16, 21, "", true, -20, -100, 100},
    {kEdit4, "Edit4", K::kEdit, kPanel3, 608, 40, 33, 21, "19", true, 0, 0, 0, 0, H::kLabel1Click},
    {kUpDown3, "UpDown3", K::kUpDown, kPanel3, 641, 40, 16, 21, "", true, 19, -100, 100},
    {kEdit5, "Edit5", K::kEdit, kPanel3, 656, 40, 33, 21, "-19", true, 0, 0, 0, 0, H::kLabel1Click},
    {kUpDown4, "UpDown4", K::kUpDown, kPanel3, 689, 40, 16, 21, "", true, -19, -100, 100},
    {kEdit6, "Edit6", K::kEdit, kPanel3, 608, 64, 33, 21, "20", true, 0, 0, 0, 0, H::kLabel1Click},
    {kUpDown5, "UpDown5", K::kUpDown, kPanel3, 641, 64, 16, 21, "", true, 20, -100, 100},
    {kEdit7, "Edit7", K::kEdit, kPanel3, 656, 64, 33, 21, "-20", true, 0, 0, 0, 0, H::kLabel1Click},
    {kUpDown6, "UpDown6", K::kUpDown, kPanel3, 689, 64, 16, 21, "", true, -20, -100, 100},
    {kRadioButton1, "RadioButton1", K::kRadioButton, kPanel3, 576, 90, 49, 16, "mph", true, 1},
    {kRadioButton2, "RadioButton2", K::kRadioButton, kPanel3, 624, 90, 49, 16, "kph", true, 0},
    // Further right.
    {kCheckBox8, "CheckBox8", K::kCheckBox, kPanel3, 712, 43, 105, 17, "Abs Lat G Force", true, 0,
     0, 0, 0, H::kLabel1Click},
    {kColorBtn9, "ColorBtn9", K::kColorButton, kPanel3, 712, 64, 25, 21, "", true, kSilver, 0, 0, 0,
     H::kColorBtn1Click},
    {kLabelLines, "LabelLines", K::kLabel, kPanel3, 744, 68, 0, 0, "Lines"},
    {kColorBtn8, "ColorBtn8", K::kColorButton, kPanel3, 712, 88, 25, 21, "", true, kWhite, 0, 0, 0,
     H::kColorBtn1Click},
    {kLabelBackground, "LabelBackground", K::kLabel, kPanel3, 744, 92, 0, 0, "Background"},
};

}  // namespace

// The array converts to a span that takes its length from the array type, so a new row is included
// without a count to update. The span only views the table and copies nothing; the table is a
// constant with static lifetime, so the view stays valid for the whole run.
std::span<const ControlSpec> FormLayout() {
  return kLayout;
}

// Returns a pointer into the constant table, so the caller neither frees it nor has to worry about
// its lifetime. Passing kNoControl gives nullptr, because that value marks a missing parent and no
// row uses it as its own id.
const ControlSpec* FindControlSpec(int id) {
  // A linear scan by id, which does not depend on ids being contiguous or sorted. If two rows
  // shared an id, the first would win.
  auto it = std::find_if(std::begin(kLayout), std::end(kLayout),
                         [id](const ControlSpec& control) { return control.id == id; });
  // The end iterator must not be dereferenced, so the miss is tested before the address of the
  // found row is taken.
  return it == std::end(kLayout) ? nullptr : &*it;
}

// Maps the number in a button's name to its id. Numbers 1 to 7 are computed, while 8 and 9 need
// their own cases because their ids lie apart from the others in the enum. The number is not
// checked, so callers must stay within 1 to 9.
ControlId ColorButtonId(int number) {
  switch (number) {
    // The formula below would give 137 + 8 - 1 = 144 here, which is kEdit2; the button's real id
    // is 161.
    case 8:
      return kColorBtn8;
    // ColorBtn9 comes before ColorBtn8 in the enum, with LabelLines between them, so even these
    // two cannot share an offset.
    case 9:
      return kColorBtn9;
    default:
      // Relies on kColorBtn1 to kColorBtn7 being consecutive: 7 gives 137 + 7 - 1 = 143,
      // kColorBtn7. A number out of range yields another control's id and no error; 10 gives 146,
      // kEdit3.
      return static_cast<ControlId>(kColorBtn1 + number - 1);
  }
}

// Does no range check: 7 would give 157, which is kRadioButton2. LimitPosition rejects indexes
// outside 1 to 6 before it calls this.
ControlId UpDownId(int number) {
  // Edits and up-downs alternate in the enum, hence the step of 2: number 3 gives 145 + 2 * 2 =
  // 149, kUpDown3. An id inserted anywhere between kUpDown1 and kUpDown6 would shift the later
  // results onto wrong controls.
  return static_cast<ControlId>(kUpDown1 + 2 * (number - 1));  // each follows its edit box
}

}  // namespace kestrova::ui
