#include "ui/control_table.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>

#include "graph/graph_render.h"
#include "pixels/capture_strip.h"
#include "ui/main_window.h"

namespace kestrova::ui {
namespace {

using K = ControlKind;
using W = MainWindow;

// The graph's controls start at the values the graph is drawn with when nothing is set.
constexpr GraphInputs kGraph = kDefaultGraphInputs;
constexpr std::int32_t Colour(GraphColor slot) {
  return static_cast<std::int32_t>(kGraph.colors[slot]);
}
constexpr Place Above(int x, int y) {
  return {x, y, 0, 0};  // a label sized to its text
}
// Colours of the help panel's title (0x00BBGGRR).
constexpr std::int32_t kBlack = 0x000000, kBlue = 0xFF0000, kWhite = 0xFFFFFF;

// A limit edit's caption: the up-down's position, tenths as a whole number ("-20").
struct LimitCaption {
  std::array<char, 8> text{};
};
constexpr LimitCaption TenthsCaption(std::int16_t tenths) {
  LimitCaption caption;
  std::size_t n = 0;
  int rest = tenths;
  if (rest < 0) caption.text[n++] = '-';
  char digits[5] = {};
  std::size_t count = 0;
  do {
    digits[count++] = static_cast<char>('0' + (rest < 0 ? -(rest % 10) : rest % 10));
    rest /= 10;
  } while (rest != 0);
  while (count > 0) caption.text[n++] = digits[--count];
  return caption;
}
// Each channel's limit captions: its maximum, then its minimum, from the channel table.
constexpr PerChannel<std::array<LimitCaption, 2>> kLimitCaptions = [] {
  PerChannel<std::array<LimitCaption, 2>> captions{};
  for (Channel c : kAllChannels) {
    captions[c] = {TenthsCaption(kChannels[c].default_limits.max),
                   TenthsCaption(kChannels[c].default_limits.min)};
  }
  return captions;
}();
constexpr const char* MaxCaption(Channel c) {
  return kLimitCaptions[c][0].text.data();
}
constexpr const char* MinCaption(Channel c) {
  return kLimitCaptions[c][1].text.data();
}

// Each limit: an edit that shows the value and its up-down beside it.
constexpr ControlRow LimitEdit(ControlId id, int x, int y, const char* caption) {
  return {.id = id,
          .kind = K::kEdit,
          .parent = kTopStrip,
          .place = {x, y, 33, 21},
          .caption = caption,
          .handler = &W::RedrawGraph};
}
constexpr ControlRow LimitUpDown(ControlId id, ControlId edit, int x, int y, std::int16_t initial) {
  return {.id = id,
          .kind = K::kUpDown,
          .parent = kTopStrip,
          .place = {x, y, 16, 21},
          .initial = initial,
          .range_min = -100,
          .range_max = 100,
          .partner = edit};
}
constexpr ControlRow ColourButton(ControlId id, int x, int y, GraphColor colour) {
  return {.id = id,
          .kind = K::kColorButton,
          .parent = kTopStrip,
          .place = {x, y, 25, 21},
          .initial = Colour(colour),
          .handler = &W::RedrawGraph};
}
constexpr ControlRow ShowBox(ControlId id, int y, Channel channel) {
  return {.id = id,
          .kind = K::kCheckBox,
          .parent = kTopStrip,
          .place = {496, y, 41, 17},
          .caption = kChannels[channel].caption,
          .initial = kGraph.shown[channel],
          .handler = &W::RedrawGraph};
}
constexpr ControlRow TopButton(ControlId id, int x, int y, const char* caption,
                               EventHandler handler) {
  return {.id = id,
          .kind = K::kButton,
          .parent = kTopStrip,
          .place = {x, y, 57, 25},
          .caption = caption,
          .handler = handler};
}
constexpr ControlRow Indicator(ControlId id, int x, int width, int picture) {
  return {.id = id,
          .kind = K::kImage,
          .parent = kTopStrip,
          .place = {x, 0, width, 10},
          .visible = false,
          .picture = picture};
}
constexpr ControlRow TopLabel(ControlId id, Place place, const char* caption) {
  return {.id = id, .kind = K::kLabel, .parent = kTopStrip, .place = place, .caption = caption};
}
constexpr ControlRow Slider(ControlId id, int y, std::int32_t initial, std::int32_t max,
                            std::int32_t page_step) {
  return {.id = id,
          .kind = K::kTrackBar,
          .parent = kTopStrip,
          .place = {264, y, 223, 25},
          .initial = initial,
          .range_max = max,
          .page_step = page_step,
          .handler = &W::RedrawGraph};
}
constexpr ControlRow HelpRow(ControlId id, ControlKind kind, Place place, const char* caption,
                             std::int32_t initial = 0, EventHandler handler = nullptr) {
  return {.id = id,
          .kind = kind,
          .parent = kHelpPanel,
          .place = place,
          .caption = caption,
          .initial = initial,
          .handler = handler};
}

const ControlRow kControls[] = {
    // Window-level children.
    {.id = kCaptureStripImage,
     .kind = K::kImage,
     .place = {200, 616, kStripWidth, 17},
     .visible = false},
    {.id = kMainArea, .kind = K::kPanel, .place = {0, 0, 849, 601}},
    {.id = kHelpPanel,
     .kind = K::kPanel,
     .place = {8, 2, 832, 591},
     .visible = false,
     .bevel = Bevel::kLoweredInner},
    // Main area.
    {.id = kGraphImage,
     .kind = K::kImage,
     .parent = kMainArea,
     .place = {200, 112, kGraphWidth, kGraphHeight},
     .cursor = Cursor::kCrosshair},
    {.id = kViewStartCaption,
     .kind = K::kLabel,
     .parent = kMainArea,
     .place = Above(200, 112),
     .caption = "                             "},
    {.id = kCursorReadout,
     .kind = K::kEdit,
     .parent = kMainArea,
     .place = {8, 112, 185, 21},
     .caption = "Edit1"},
    {.id = kSideList, .kind = K::kListBox, .parent = kMainArea, .place = {8, 136, 185, 456}},
    {.id = kTopStrip, .kind = K::kPanel, .parent = kMainArea, .place = {0, 0, 825, 112}},
    // Top strip, left: recording and files.
    TopButton(kStartButton, 8, 8, "Start", &W::StartRecording),
    TopButton(kStopButton, 72, 8, "Stop", &W::StopRecording),
    TopButton(kSaveButton, 136, 8, "Save", &W::SaveRecording),
    TopButton(kLoadButton, 200, 8, "Load", &W::LoadRecording),
    TopButton(kHelpButton, 8, 40, "Help", &W::ShowHelp),
    TopButton(kShowButton, 72, 40, "Show", &W::ShowListing),
    // No action: help page 2 shows it struck through, as not yet available.
    TopButton(kCutStartButton, 136, 40, "Cut Start", nullptr),
    TopButton(kCutEndButton, 200, 40, "Cut End", &W::CutEnd),
    {.id = kAutoChangeCarBox,
     .kind = K::kCheckBox,
     .parent = kTopStrip,
     .place = {8, 70, 105, 17},
     .caption = "Auto ChangeCar"},
    {.id = kAutoBrakesBox,
     .kind = K::kCheckBox,
     .parent = kTopStrip,
     .place = {8, 94, 81, 17},
     .caption = "Auto Brakes"},
    {.id = kOptimizeDataBox,
     .kind = K::kCheckBox,
     .parent = kTopStrip,
     .place = {144, 68, 97, 17},
     .caption = "Optimize Data"},
    // Below "Optimize Data", under the Load and Cut End column, in the strip's free lower edge
    // (the corner beside Report is the live panel's): rides side by side on one page.
    {.id = kCompareButton,
     .kind = K::kButton,
     .parent = kTopStrip,
     .place = {192, 88, 66, 22},
     .caption = "Compare",
     .handler = &W::CompareRides},
    Indicator(kRecIndicator, 88, 20, IDB_INDICATOR_REC),
    Indicator(kPauseIndicator, 41, 31, IDB_INDICATOR_PAUSE),
    Indicator(kCarsIndicator, 121, 31, IDB_INDICATOR_CARS),
    // Top strip, middle: graph view.
    TopLabel(kTimeScaleCaption, Above(272, 0), "Time Scale"),
    Slider(kTimeScaleBar, 11, kGraph.time_scale_position, 200, 2),
    TopLabel(kTimePositionCaption, Above(272, 36), "Time Position"),
    Slider(kTimePositionBar, 47, kGraph.time_position, 100, 10),
    TopLabel(kYPositionCaption, Above(272, 74), "Y Position"),
    Slider(kYPositionBar, 85, kGraph.y_position, 500, 10),
    // Top strip, right: channel grid.
    TopLabel(kShowHeading, Above(496, 0), "Show"),
    TopLabel(kColorHeading, Above(544, 0), "Color"),
    TopLabel(kLimitHeading, Above(576, 0), "Limit"),
    TopLabel(kMaxHeading, Above(608, 0), "Max *10"),
    TopLabel(kMinHeading, Above(656, 0), "Min *10"),
    ShowBox(kShowVerticalBox, 16, kVertical),
    ShowBox(kShowLateralBox, 40, kLateral),
    ShowBox(kShowAccelerationBox, 64, kAcceleration),
    ShowBox(kShowSpeedBox, 88, kSpeed),
    ColourButton(kVerticalColorButton, 544, 16, kVerticalSeriesColor),
    ColourButton(kLateralColorButton, 544, 40, kLateralSeriesColor),
    ColourButton(kAccelerationColorButton, 544, 64, kAccelerationSeriesColor),
    ColourButton(kVerticalLimitColorButton, 576, 16, kVerticalLimitColor),
    ColourButton(kLateralLimitColorButton, 576, 40, kLateralLimitColor),
    ColourButton(kAccelerationLimitColorButton, 576, 64, kAccelerationLimitColor),
    ColourButton(kSpeedColorButton, 544, 88, kSpeedSeriesColor),
    LimitEdit(kVerticalMaxEdit, 608, 16, MaxCaption(kVertical)),
    LimitUpDown(kVerticalMaxUpDown, kVerticalMaxEdit, 641, 16, kGraph.limits[kVertical].max),
    LimitEdit(kVerticalMinEdit, 656, 16, MinCaption(kVertical)),
    LimitUpDown(kVerticalMinUpDown, kVerticalMinEdit, 689, 16, kGraph.limits[kVertical].min),
    LimitEdit(kLateralMaxEdit, 608, 40, MaxCaption(kLateral)),
    LimitUpDown(kLateralMaxUpDown, kLateralMaxEdit, 641, 40, kGraph.limits[kLateral].max),
    LimitEdit(kLateralMinEdit, 656, 40, MinCaption(kLateral)),
    LimitUpDown(kLateralMinUpDown, kLateralMinEdit, 689, 40, kGraph.limits[kLateral].min),
    LimitEdit(kAccelerationMaxEdit, 608, 64, MaxCaption(kAcceleration)),
    LimitUpDown(kAccelerationMaxUpDown, kAccelerationMaxEdit, 641, 64,
                kGraph.limits[kAcceleration].max),
    LimitEdit(kAccelerationMinEdit, 656, 64, MinCaption(kAcceleration)),
    LimitUpDown(kAccelerationMinUpDown, kAccelerationMinEdit, 689, 64,
                kGraph.limits[kAcceleration].min),
    {.id = kMphButton,
     .kind = K::kRadioButton,
     .parent = kTopStrip,
     .place = {576, 90, 49, 16},
     .caption = "mph",
     .initial = 1,
     .radio_group = 1},
    {.id = kKphButton,
     .kind = K::kRadioButton,
     .parent = kTopStrip,
     .place = {624, 90, 49, 16},
     .caption = "kph",
     .initial = 0,
     .radio_group = 1},
    // Further right.
    {.id = kAbsLateralBox,
     .kind = K::kCheckBox,
     .parent = kTopStrip,
     .place = {712, 43, 105, 17},
     .caption = "Abs Lat G Force",
     .initial = kGraph.abs_lat,
     .handler = &W::RedrawGraph},
    ColourButton(kGridLinesColorButton, 712, 64, kGridColor),
    TopLabel(kGridLinesCaption, Above(744, 68), "Lines"),
    ColourButton(kBackgroundColorButton, 712, 88, kBackgroundColor),
    TopLabel(kBackgroundCaption, Above(744, 92), "Background"),
    // In the strip's free corner, above "Abs Lat G Force": the ride's page in the browser.
    TopButton(kReportButton, 712, 8, "Report", &W::OpenRidePage),
    // Narrow, right of Report in what is left of that corner: the live panel, open or closed.
    {.id = kLiveButton,
     .kind = K::kButton,
     .parent = kTopStrip,
     .place = {771, 8, 46, 25},
     .caption = "Live",
     .handler = &W::ToggleLivePanel},
    // The help panel: the title as white text with a blue shadow on a black band, the pages'
    // view, the page buttons, OK, and the contact button with the user's own address beside it.
    HelpRow(kHelpTitleBand, K::kShape, {16, 8, 794, 97}, "", kBlack),
    HelpRow(kHelpTitleShadow, K::kTitleText, {32, 8, 762, 57}, "Kestrova", kBlue),
    HelpRow(kHelpSubtitleShadow, K::kTitleText, {32, 52, 762, 57}, "By Tarnwick", kBlue),
    HelpRow(kHelpSubtitle, K::kTitleText, {30, 50, 762, 57}, "By Tarnwick", kWhite),
    HelpRow(kHelpTitle, K::kTitleText, {30, 6, 762, 57}, "Kestrova", kWhite),
    HelpRow(kContactButton, K::kDrawButton, {288, 536, 329, 38}, "Tarnwick", 0,
            &W::OpenContactLink),
    HelpRow(kPageCaption, K::kLabel, Above(115, 539), "Page"),
    HelpRow(kHelpOkButton, K::kOkButton, {744, 552, 75, 25}, "OK", 0, &W::HideHelp),
    HelpRow(kHelpView, K::kRichText, {6, 113, 819, 421}, ""),
    HelpRow(kPage1Button, K::kButton, {144, 536, 15, 17}, "1", 0, &W::ShowHelpPage<1>),
    HelpRow(kPage2Button, K::kButton, {160, 536, 15, 17}, "2", 0, &W::ShowHelpPage<2>),
    HelpRow(kPage3Button, K::kButton, {176, 536, 15, 17}, "3", 0, &W::ShowHelpPage<3>),
    HelpRow(kPage4Button, K::kButton, {192, 536, 15, 17}, "4", 0, &W::ShowHelpPage<4>),
    HelpRow(kUserEmailCaption, K::kLabel, Above(624, 536), "Your e-mail:"),
    HelpRow(kUserEmailEdit, K::kEdit, {624, 552, 113, 21}, "", 0, &W::OnUserEmailEdited),
};

}  // namespace

// The span views the static array without copying it, so it and pointers to its rows can be kept
// for as long as the program runs.
std::span<const ControlRow> ControlTable() {
  return kControls;
}

// Searches from the front and returns the first match, so ids have to be unique for every row to
// be reachable. It takes a plain int, which lets a caller pass the number a window message
// carries; kNoControl has no row and gives nullptr. The pointer leads into the static table and
// must not be freed.
const ControlRow* FindControl(int id) {
  auto it = std::find_if(std::begin(kControls), std::end(kControls),
                         [id](const ControlRow& control) { return control.id == id; });
  return it == std::end(kControls) ? nullptr : &*it;
}

}  // namespace kestrova::ui
