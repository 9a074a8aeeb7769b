#include "ui/control_table.h"

#include <algorithm>
#include <array>

namespace kestrova::ui {
namespace {

using K = ControlKind;
using H = Handler;

// Colours of the channel grid (0x00BBGGRR).
constexpr std::int32_t kBlack = 0x000000, kBlue = 0xFF0000;
constexpr std::int32_t kMaroon = 0x000080, kRed = 0x0000FF, kTeal = 0x808000, kLime = 0x00FF00,
                       kOlive = 0x008080, kYellow = 0x00FFFF, kDarkBlue = 0xA00000,
                       kSilver = 0xC0C0C0, kWhite = 0xFFFFFF;

// Columns: id, name, kind, parent, x, y, width, height, caption, visible, initial, range_min,
// range_max, page_step, handler, bevel. Labels of width 0 are sized to their text.
constexpr ControlRow kLayout[] = {
    // Window-level children.
    {kCaptureStripImage, "Image4", K::kImage, kNoControl, 200, 616, 640, 17, "", false},
    {kMainArea, "Panel4", K::kPanel, kNoControl, 0, 0, 849, 601, ""},
    {kHelpPanel, "Panel1", K::kPanel, kNoControl, 8, 2, 832, 591, "", false, 0, 0, 0, 0, H::kNone,
     Bevel::kLoweredInner},
    // Main area.
    {kGraphImage, "Image1", K::kImage, kMainArea, 200, 112, 640, 480, ""},
    {kViewStartCaption, "Label25", K::kLabel, kMainArea, 200, 112, 0, 0,
     "                             "},
    {kCursorReadout, "Edit1", K::kEdit, kMainArea, 8, 112, 185, 21, "Edit1"},
    {kSideList, "Ebox", K::kListBox, kMainArea, 8, 136, 185, 456, ""},
    {kTopStrip, "Panel3", K::kPanel, kMainArea, 0, 0, 825, 112, ""},
    // Top strip, left: recording and files.
    {kStartButton, "Start", K::kButton, kTopStrip, 8, 8, 57, 25, "Start", true, 0, 0, 0, 0,
     H::kStartRecording},
    {kStopButton, "Stop", K::kButton, kTopStrip, 72, 8, 57, 25, "Stop", true, 0, 0, 0, 0,
     H::kStopRecording},
    {kSaveButton, "Button2", K::kButton, kTopStrip, 136, 8, 57, 25, "Save", true, 0, 0, 0, 0,
     H::kSaveRecording},
    {kLoadButton, "Button3", K::kButton, kTopStrip, 200, 8, 57, 25, "Load", true, 0, 0, 0, 0,
     H::kLoadRecording},
    {kHelpButton, "BitBtn2", K::kButton, kTopStrip, 8, 40, 57, 25, "Help", true, 0, 0, 0, 0,
     H::kShowHelp},
    {kShowButton, "Button1", K::kButton, kTopStrip, 72, 40, 57, 25, "Show", true, 0, 0, 0, 0,
     H::kShowListing},
    {kCutStartButton, "Button5", K::kButton, kTopStrip, 136, 40, 57, 25, "Cut Start"},
    {kCutEndButton, "Button4", K::kButton, kTopStrip, 200, 40, 57, 25, "Cut End", true, 0, 0, 0, 0,
     H::kCutEnd},
    {kAutoChangeCarBox, "CheckBox7", K::kCheckBox, kTopStrip, 8, 70, 105, 17, "Auto ChangeCar"},
    {kAutoBrakesBox, "CheckBox5", K::kCheckBox, kTopStrip, 8, 94, 81, 17, "Auto Brakes"},
    {kOptimizeDataBox, "CheckBox4", K::kCheckBox, kTopStrip, 144, 68, 97, 17, "Optimize Data"},
    {kRecIndicator, "Image2", K::kImage, kTopStrip, 88, 0, 20, 10, "", false},
    {kPauseIndicator, "Image3", K::kImage, kTopStrip, 41, 0, 31, 10, "", false},
    {kCarsIndicator, "Image6", K::kImage, kTopStrip, 121, 0, 31, 10, "", false},
    // Top strip, middle: graph view.
    {kTimeScaleCaption, "Label1", K::kLabel, kTopStrip, 272, 0, 0, 0, "Time Scale"},
    {kTimeScaleBar, "TrackBar1", K::kTrackBar, kTopStrip, 264, 11, 223, 25, "", true, 150, 0, 200,
     2, H::kRedrawGraph},
    {kTimePositionCaption, "Label2", K::kLabel, kTopStrip, 272, 36, 0, 0, "Time Position"},
    {kTimePositionBar, "TrackBar2", K::kTrackBar, kTopStrip, 264, 47, 223, 25, "", true, 0, 0, 100,
     10, H::kRedrawGraph},
    {kYPositionCaption, "Label24", K::kLabel, kTopStrip, 272, 74, 0, 0, "Y Position"},
    {kYPositionBar, "TrackBar3", K::kTrackBar, kTopStrip, 264, 85, 223, 25, "", true, 320, 0, 500,
     10, H::kRedrawGraph},
    // Top strip, right: channel grid.
    {kShowHeading, "LabelShow", K::kLabel, kTopStrip, 496, 0, 0, 0, "Show"},
    {kColorHeading, "LabelColor", K::kLabel, kTopStrip, 544, 0, 0, 0, "Color"},
    {kLimitHeading, "LabelLimit", K::kLabel, kTopStrip, 576, 0, 0, 0, "Limit"},
    {kMaxHeading, "LabelMax", K::kLabel, kTopStrip, 608, 0, 0, 0, "Max *10"},
    {kMinHeading, "LabelMin", K::kLabel, kTopStrip, 656, 0, 0, 0, "Min *10"},
    {kShowVerticalBox, "CheckBox1", K::kCheckBox, kTopStrip, 496, 16, 41, 17, "Vert", true, 1, 0, 0,
     0, H::kRedrawGraph},
    {kShowLateralBox, "CheckBox2", K::kCheckBox, kTopStrip, 496, 40, 41, 17, "Lat", true, 1, 0, 0,
     0, H::kRedrawGraph},
    {kShowAccelerationBox, "CheckBox3", K::kCheckBox, kTopStrip, 496, 64, 41, 17, "Acc", true, 0, 0,
     0, 0, H::kRedrawGraph},
    {kShowSpeedBox, "CheckBox6", K::kCheckBox, kTopStrip, 496, 88, 41, 17, "Spd", true, 0, 0, 0, 0,
     H::kRedrawGraph},
    {kVerticalColorButton, "ColorBtn1", K::kColorButton, kTopStrip, 544, 16, 25, 21, "", true,
     kMaroon, 0, 0, 0, H::kPickColor},
    {kLateralColorButton, "ColorBtn2", K::kColorButton, kTopStrip, 544, 40, 25, 21, "", true, kTeal,
     0, 0, 0, H::kPickColor},
    {kAccelerationColorButton, "ColorBtn3", K::kColorButton, kTopStrip, 544, 64, 25, 21, "", true,
     kOlive, 0, 0, 0, H::kPickColor},
    {kVerticalLimitColorButton, "ColorBtn4", K::kColorButton, kTopStrip, 576, 16, 25, 21, "", true,
     kRed, 0, 0, 0, H::kPickColor},
    {kLateralLimitColorButton, "ColorBtn5", K::kColorButton, kTopStrip, 576, 40, 25, 21, "", true,
     kLime, 0, 0, 0, H::kPickColor},
    {kAccelerationLimitColorButton, "ColorBtn6", K::kColorButton, kTopStrip, 576, 64, 25, 21, "",
     true, kYellow, 0, 0, 0, H::kPickColor},
    {kSpeedColorButton, "ColorBtn7", K::kColorButton, kTopStrip, 544, 88, 25, 21, "", true,
     kDarkBlue, 0, 0, 0, H::kPickColor},
    {kVerticalMaxEdit, "Edit2", K::kEdit, kTopStrip, 608, 16, 33, 21, "49", true, 0, 0, 0, 0,
     H::kRedrawGraph},
    {kVerticalMaxUpDown, "UpDown1", K::kUpDown, kTopStrip, 641, 16, 16, 21, "", true, 49, -100,
     100},
    {kVerticalMinEdit, "Edit3", K::kEdit, kTopStrip, 656, 16, 33, 21, "-20", true, 0, 0, 0, 0,
     H::kRedrawGraph},
    {kVerticalMinUpDown, "UpDown2", K::kUpDown, kTopStrip, 689, 16, 16, 21, "", true, -20, -100,
     100},
    {kLateralMaxEdit, "Edit4", K::kEdit, kTopStrip, 608, 40, 33, 21, "19", true, 0, 0, 0, 0,
     H::kRedrawGraph},
    {kLateralMaxUpDown, "UpDown3", K::kUpDown, kTopStrip, 641, 40, 16, 21, "", true, 19, -100, 100},
    {kLateralMinEdit, "Edit5", K::kEdit, kTopStrip, 656, 40, 33, 21, "-19", true, 0, 0, 0, 0,
     H::kRedrawGraph},
    {kLateralMinUpDown, "UpDown4", K::kUpDown, kTopStrip, 689, 40, 16, 21, "", true, -19, -100,
     100},
    {kAccelerationMaxEdit, "Edit6", K::kEdit, kTopStrip, 608, 64, 33, 21, "20", true, 0, 0, 0, 0,
     H::kRedrawGraph},
    {kAccelerationMaxUpDown, "UpDown5", K::kUpDown, kTopStrip, 641, 64, 16, 21, "", true, 20, -100,
     100},
    {kAccelerationMinEdit, "Edit7", K::kEdit, kTopStrip, 656, 64, 33, 21, "-20", true, 0, 0, 0, 0,
     H::kRedrawGraph},
    {kAccelerationMinUpDown, "UpDown6", K::kUpDown, kTopStrip, 689, 64, 16, 21, "", true, -20, -100,
     100},
    {kMphButton, "RadioButton1", K::kRadioButton, kTopStrip, 576, 90, 49, 16, "mph", true, 1},
    {kKphButton, "RadioButton2", K::kRadioButton, kTopStrip, 624, 90, 49, 16, "kph", true, 0},
    // Further right.
    {kAbsLateralBox, "CheckBox8", K::kCheckBox, kTopStrip, 712, 43, 105, 17, "Abs Lat G Force",
     true, 0, 0, 0, 0, H::kRedrawGraph},
    {kGridLinesColorButton, "ColorBtn9", K::kColorButton, kTopStrip, 712, 64, 25, 21, "", true,
     kSilver, 0, 0, 0, H::kPickColor},
    {kGridLinesCaption, "LabelLines", K::kLabel, kTopStrip, 744, 68, 0, 0, "Lines"},
    {kBackgroundColorButton, "ColorBtn8", K::kColorButton, kTopStrip, 712, 88, 25, 21, "", true,
     kWhite, 0, 0, 0, H::kPickColor},
    {kBackgroundCaption, "LabelBackground", K::kLabel, kTopStrip, 744, 92, 0, 0, "Background"},
    // The help panel: the title as white text with a blue shadow on a black band, the pages'
    // view, the page buttons, OK, and the contact button with the user's own address beside it.
    {kHelpTitleBand, "Shape1", K::kShape, kHelpPanel, 16, 8, 794, 97, "", true, kBlack},
    {kHelpTitleShadow, "Label10", K::kTitleText, kHelpPanel, 32, 8, 762, 57, "Kestrova", true,
     kBlue},
    {kHelpSubtitleShadow, "Label11", K::kTitleText, kHelpPanel, 32, 52, 762, 57, "By Tarnwick",
     true, kBlue},
    {kHelpSubtitle, "Label12", K::kTitleText, kHelpPanel, 30, 50, 762, 57, "By Tarnwick", true,
     kWhite},
    {kHelpTitle, "Label13", K::kTitleText, kHelpPanel, 30, 6, 762, 57, "Kestrova", true, kWhite},
    {kContactButton, "DrawBtn1", K::kDrawButton, kHelpPanel, 288, 536, 329, 38, "Tarnwick", true, 0,
     0, 0, 0, H::kOpenContactLink},
    {kPageCaption, "Label26", K::kLabel, kHelpPanel, 115, 539, 0, 0, "Page"},
    {kHelpOkButton, "BitBtn3", K::kOkButton, kHelpPanel, 744, 552, 75, 25, "OK", true, 0, 0, 0, 0,
     H::kHideHelp},
    {kHelpView, "RichEdit1", K::kRichText, kHelpPanel, 6, 113, 819, 421, ""},
    {kPage1Button, "BitBtn7", K::kButton, kHelpPanel, 144, 536, 15, 17, "1", true, 0, 0, 0, 0,
     H::kShowHelpPage},
    {kPage2Button, "BitBtn8", K::kButton, kHelpPanel, 160, 536, 15, 17, "2", true, 0, 0, 0, 0,
     H::kShowHelpPage},
    {kPage3Button, "BitBtn9", K::kButton, kHelpPanel, 176, 536, 15, 17, "3", true, 0, 0, 0, 0,
     H::kShowHelpPage},
    {kPage4Button, "BitBtn10", K::kButton, kHelpPanel, 192, 536, 15, 17, "4", true, 0, 0, 0, 0,
     H::kShowHelpPage},
    {kUserEmailCaption, "LabelEmail", K::kLabel, kHelpPanel, 624, 536, 0, 0, "Your e-mail:"},
    {kUserEmailEdit, "EditEmail", K::kEdit, kHelpPanel, 624, 552, 113, 21, "", true, 0, 0, 0, 0,
     H::kUserEmailChanged},
};

}  // namespace

std::span<const ControlRow> ControlTable() {
  return kLayout;
}

const ControlRow* FindControl(int id) {
  auto it = std::find_if(std::begin(kLayout), std::end(kLayout),
                         [id](const ControlRow& control) { return control.id == id; });
  return it == std::end(kLayout) ? nullptr : &*it;
}

ControlId ColorButtonId(int number) {
  switch (number) {
    case 8:
      return kBackgroundColorButton;
    case 9:
      return kGridLinesColorButton;
    default:
      return static_cast<ControlId>(kVerticalColorButton + number - 1);
  }
}

ControlId UpDownId(int number) {
  return static_cast<ControlId>(kVerticalMaxUpDown +
                                2 * (number - 1));  // each follows its edit box
}

}  // namespace kestrova::ui
