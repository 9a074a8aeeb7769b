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
  kCaptureStripImage = 100,
  kMainArea,
  kHelpPanel,
  kGraphImage,
  kViewStartCaption,
  kCursorReadout,
  kSideList,
  kTopStrip,
  kStartButton,
  kStopButton,
  kSaveButton,
  kLoadButton,
  kHelpButton,
  kShowButton,
  kCutStartButton,
  kCutEndButton,
  kAutoChangeCarBox,
  kAutoBrakesBox,
  kOptimizeDataBox,
  kRecIndicator,
  kPauseIndicator,
  kCarsIndicator,
  kTimeScaleCaption,
  kTimeScaleBar,
  kTimePositionCaption,
  kTimePositionBar,
  kYPositionCaption,
  kYPositionBar,
  kShowHeading,
  kColorHeading,
  kLimitHeading,
  kMaxHeading,
  kMinHeading,
  kShowVerticalBox,
  kShowLateralBox,
  kShowAccelerationBox,
  kShowSpeedBox,
  kVerticalColorButton,
  kLateralColorButton,
  kAccelerationColorButton,
  kVerticalLimitColorButton,
  kLateralLimitColorButton,
  kAccelerationLimitColorButton,
  kSpeedColorButton,
  kVerticalMaxEdit,
  kVerticalMaxUpDown,
  kVerticalMinEdit,
  kVerticalMinUpDown,
  kLateralMaxEdit,
  kLateralMaxUpDown,
  kLateralMinEdit,
  kLateralMinUpDown,
  kAccelerationMaxEdit,
  kAccelerationMaxUpDown,
  kAccelerationMinEdit,
  kAccelerationMinUpDown,
  kMphButton,
  kKphButton,
  kAbsLateralBox,
  kGridLinesColorButton,
  kGridLinesCaption,
  kBackgroundColorButton,
  kBackgroundCaption,
  // The help panel.
  kHelpTitleBand,
  kHelpTitleShadow,
  kHelpSubtitleShadow,
  kHelpSubtitle,
  kHelpTitle,
  kContactButton,
  kPageCaption,
  kHelpOkButton,
  kHelpView,
  kPage1Button,
  kPage2Button,
  kPage3Button,
  kPage4Button,
  kUserEmailCaption,
  kUserEmailEdit,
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
  kColorButton,  // ColorButtonControl: owner-drawn BUTTON with a colour swatch
  kShape,        // no window: a rectangle its panel paints, filled and outlined in `initial`
  kTitleText,    // no window: text its panel paints without a background, in the title font,
                 // centred across and down its box, in the colour `initial`
  kDrawButton,   // DrawnButton in the contact font
  kOkButton,     // push BUTTON with a check-mark glyph beside its caption
  kRichText,     // the help pages' read-only RichEdit view
};

// Kinds that are painted by their panel and have no window of their own.
inline bool Windowless(ControlKind kind) {
  return kind == ControlKind::kShape || kind == ControlKind::kTitleText;
}

// What a control's event runs.
enum class Handler {
  kNone,
  kStartRecording,
  kStopRecording,
  kShowListing,
  kSaveRecording,
  kLoadRecording,
  kCutEnd,
  kShowHelp,
  kRedrawGraph,
  kPickColor,
  kHideHelp,
  kShowHelpPage,  // the page named by the button's caption
  kOpenContactLink,
  kUserEmailChanged,
};

enum class Bevel { kNone, kLoweredInner };

struct ControlRow {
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

std::span<const ControlRow> ControlTable();
// The entry of `id`; nullptr when the table has none.
const ControlRow* FindControl(int id);

// ColorBtn1..ColorBtn9 and UpDown1..UpDown6 by their number, from 1.
ControlId ColorButtonId(int number);
ControlId UpDownId(int number);

inline constexpr int kClientWidth = 850;
inline constexpr int kClientHeightAtStart = 645;
inline constexpr int kClientHeightAfterRedraw = 610;
inline constexpr int kWindowLeft = 119;
inline constexpr int kWindowTop = 33;

}  // namespace kestrova::ui
