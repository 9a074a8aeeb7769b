#pragma once
// The controls of the main window as data: kind, parent, place, caption, initial state, the
// handler their event runs and the controls they work with. The window creates them in the
// table's order (a later control lies above an earlier one); nothing else about a control is
// written anywhere but in its row.

#include <array>
#include <cstdint>
#include <span>

#include "channels/channels.h"
#include "ui/resource_ids.h"

namespace kestrova::ui {

class MainWindow;

// The Win32 control ids (GetDlgItem finds them); the numbers are the window's own and stay.
enum ControlId : int {
  kNoControl = 0,
  kCaptureStripImage = 100,
  kMainArea = 101,
  kHelpPanel = 102,
  kGraphImage = 103,
  kViewStartCaption = 104,
  kCursorReadout = 105,
  kSideList = 106,
  kTopStrip = 107,
  kStartButton = 108,
  kStopButton = 109,
  kSaveButton = 110,
  kLoadButton = 111,
  kHelpButton = 112,
  kShowButton = 113,
  kCutStartButton = 114,
  kCutEndButton = 115,
  kAutoChangeCarBox = 116,
  kAutoBrakesBox = 117,
  kOptimizeDataBox = 118,
  kRecIndicator = 119,
  kPauseIndicator = 120,
  kCarsIndicator = 121,
  kTimeScaleCaption = 122,
  kTimeScaleBar = 123,
  kTimePositionCaption = 124,
  kTimePositionBar = 125,
  kYPositionCaption = 126,
  kYPositionBar = 127,
  kShowHeading = 128,
  kColorHeading = 129,
  kLimitHeading = 130,
  kMaxHeading = 131,
  kMinHeading = 132,
  kShowVerticalBox = 133,
  kShowLateralBox = 134,
  kShowAccelerationBox = 135,
  kShowSpeedBox = 136,
  kVerticalColorButton = 137,
  kLateralColorButton = 138,
  kAccelerationColorButton = 139,
  kVerticalLimitColorButton = 140,
  kLateralLimitColorButton = 141,
  kAccelerationLimitColorButton = 142,
  kSpeedColorButton = 143,
  kVerticalMaxEdit = 144,
  kVerticalMaxUpDown = 145,
  kVerticalMinEdit = 146,
  kVerticalMinUpDown = 147,
  kLateralMaxEdit = 148,
  kLateralMaxUpDown = 149,
  kLateralMinEdit = 150,
  kLateralMinUpDown = 151,
  kAccelerationMaxEdit = 152,
  kAccelerationMaxUpDown = 153,
  kAccelerationMinEdit = 154,
  kAccelerationMinUpDown = 155,
  kMphButton = 156,
  kKphButton = 157,
  kAbsLateralBox = 158,
  kGridLinesColorButton = 159,
  kGridLinesCaption = 160,
  kBackgroundColorButton = 161,
  kBackgroundCaption = 162,
  // The help panel.
  kHelpTitleBand = 163,
  kHelpTitleShadow = 164,
  kHelpSubtitleShadow = 165,
  kHelpSubtitle = 166,
  kHelpTitle = 167,
  kContactButton = 168,
  kPageCaption = 169,
  kHelpOkButton = 170,
  kHelpView = 171,
  kPage1Button = 172,
  kPage2Button = 173,
  kPage3Button = 174,
  kPage4Button = 175,
  kUserEmailCaption = 176,
  kUserEmailEdit = 177,
  kReportButton = 178,
  kLiveButton = 179,
  kCompareButton = 180,
};

enum class ControlKind {
  kImage,        // the program's own image window: shows a bitmap held in a memory DC
  kPanel,        // the program's own container that passes its children's events up
  kLabel,        // STATIC; a zero width or height means sized to its text
  kEdit,         // single-line EDIT
  kListBox,      // the side list: owner-drawn LISTBOX that keeps no strings
  kButton,       // push BUTTON
  kCheckBox,     // BUTTON, auto check box
  kRadioButton,  // BUTTON, auto radio button
  kTrackBar,     // horizontal track bar
  kUpDown,       // up-down that shows its position in its partner edit
  kColorButton,  // owner-drawn BUTTON with a colour swatch; a click opens the colour dialog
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

// What a control's event runs: a click, a text change, a moved position, or a colour chosen on
// a colour button.
using EventHandler = void (MainWindow::*)();

enum class Bevel { kNone, kLoweredInner };
enum class Cursor { kArrow, kCrosshair };

struct Place {
  int x = 0, y = 0, width = 0, height = 0;
};

struct ControlRow {
  ControlId id = kNoControl;
  ControlKind kind = ControlKind::kLabel;
  ControlId parent = kNoControl;  // kNoControl: the window itself
  Place place;
  const char* caption = "";
  bool visible = true;
  // Initial value: check state (0/1), track bar or up-down position, or colour (0x00BBGGRR).
  std::int32_t initial = 0;
  std::int32_t range_min = 0;  // track bars and up-downs
  std::int32_t range_max = 0;
  std::int32_t page_step = 0;  // track bars
  EventHandler handler = nullptr;
  ControlId partner = kNoControl;  // an up-down's edit, which shows its position
  int radio_group = 0;             // radio buttons: one of each group is ticked (0: none)
  Bevel bevel = Bevel::kNone;      // panels
  Cursor cursor = Cursor::kArrow;  // images
  int picture = 0;                 // images: the bitmap resource shown from the start (0: none)
};

std::span<const ControlRow> ControlTable();
// The row of `id`; nullptr when the table has none.
const ControlRow* FindControl(int id);

// Each channel's controls: its show box and, for a channel with limits, the up-downs of its
// maximum and minimum (kNoControl for a channel without).
struct ChannelControls {
  ControlId show_box = kNoControl;
  ControlId max_up_down = kNoControl;
  ControlId min_up_down = kNoControl;
};
inline constexpr PerChannel<ChannelControls> kChannelControls = {{
    {kShowVerticalBox, kVerticalMaxUpDown, kVerticalMinUpDown},
    {kShowLateralBox, kLateralMaxUpDown, kLateralMinUpDown},
    {kShowAccelerationBox, kAccelerationMaxUpDown, kAccelerationMinUpDown},
    {kShowSpeedBox, kNoControl, kNoControl},
}};
// The colour buttons by the graph's colour slot (whose order GraphColor alone gives).
inline constexpr std::array<ControlId, kGraphColorCount> kGraphColorButtons = [] {
  std::array<ControlId, kGraphColorCount> buttons{};
  buttons[kVerticalSeriesColor] = kVerticalColorButton;
  buttons[kLateralSeriesColor] = kLateralColorButton;
  buttons[kAccelerationSeriesColor] = kAccelerationColorButton;
  buttons[kVerticalLimitColor] = kVerticalLimitColorButton;
  buttons[kLateralLimitColor] = kLateralLimitColorButton;
  buttons[kAccelerationLimitColor] = kAccelerationLimitColorButton;
  buttons[kSpeedSeriesColor] = kSpeedColorButton;
  buttons[kBackgroundColor] = kBackgroundColorButton;
  buttons[kGridColor] = kGridLinesColorButton;
  return buttons;
}();
// The indicator pictures in the recording platform's order: REC, PAUSE, CARS.
inline constexpr int kIndicatorPictures[] = {IDB_INDICATOR_REC, IDB_INDICATOR_PAUSE,
                                             IDB_INDICATOR_CARS};

// The window opens 645 pixels high, with the hidden capture-strip image's row below the main area
// in its client; every redraw of the graph sets the client to 850 x 610, the main area alone, and
// it stays so (a user who made the window larger sees it snap back at the next redraw).
inline constexpr int kClientWidth = 850;
inline constexpr int kClientHeightAtStart = 645;
inline constexpr int kClientHeightAfterRedraw = 610;
inline constexpr int kWindowLeft = 119;
inline constexpr int kWindowTop = 33;

}  // namespace kestrova::ui
