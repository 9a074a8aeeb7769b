#pragma once
// The names the world outside the program stores, finds or shows: registry keys and values,
// window classes, the file dialogs' texts, the calibration's list lines, file names, resources,
// the contact link. They stay exactly as they are, whatever the code around them is called;
// docs/kept-names.md says who keeps or reads each one and which test pins it.

#include <array>
#include <string_view>

namespace kestrova {

// The settings: every value under HKEY_CURRENT_USER\Software\Tarnwick\Kestrova.
inline constexpr std::string_view kSettingsBaseKey = "Software";  // the store's base key
inline constexpr std::string_view kSettingsKey =
    "Tarnwick\\Kestrova";  // the section of every value
inline constexpr std::string_view kEmailValueName = "Email";
// The graph's colours, by colour slot.
inline constexpr std::array<std::string_view, 9> kColorValueNames = {
    "Color1", "Color2", "Color3", "Color4", "Color5", "Color6", "Color7", "Color8", "Color9"};
// The limits' up-downs: each channel with limits in turn, its maximum, then its minimum.
inline constexpr std::array<std::string_view, 6> kPositionValueNames = {
    "Position1", "Position2", "Position3", "Position4", "Position5", "Position6"};
// The time scale, the time position and the y position.
inline constexpr std::array<std::string_view, 3> kTrackBarValueNames = {
    "TrackBar1",
    "TrackBar2",
    "TrackBar3",
};
// The show boxes of vertical, lateral and acceleration, "Optimize Data", "Auto Brakes", the
// show box of speed, "Auto Change Car".
inline constexpr std::array<std::string_view, 7> kCheckValueNames = {
    "Check1", "Check2", "Check3", "Check4", "Check5", "Check6", "Check7"};

// The live panel's place and size on the screen (left, top, width, height), its "Always on top",
// and the live stream: "Stream to" ticked ("1"/"0") and its target as typed ("127.0.0.1:9870").
inline constexpr std::array<std::string_view, 4> kLivePanelPlaceValueNames = {
    "LiveLeft", "LiveTop", "LiveWidth", "LiveHeight"};
inline constexpr std::string_view kLivePanelOnTopValueName = "LiveOnTop";
inline constexpr std::string_view kLiveStreamValueName = "LiveStream";
inline constexpr std::string_view kLiveStreamTargetValueName = "LiveStreamTarget";

// Window classes and titles, by which scripts and tools find the windows.
inline constexpr const char* kMainWindowClass = "TForm1";
inline constexpr const char* kMainWindowTitle = "Kestrova";
inline constexpr const char* kPanelClass = "TPanel";
inline constexpr const char* kImageClass = "TImage";
inline constexpr const char* kCrosshairImageClass = "TImageCross";  // the graph's image
inline constexpr const char* kLivePanelClass = "KestrovaLive";
inline constexpr const char* kLivePanelTitle = "Kestrova Live";
inline constexpr const char* kLiveViewClass = "KestrovaLiveView";  // its figures, as text too
inline constexpr const char* kDemoRideClass = "KestrovaDemoRide";
inline constexpr const char* kDemoRideTitle = "Kestrova Demo Ride";

// The recording file dialogs.
inline constexpr wchar_t kRecordingFileFilter[] = L"ZIveva Files\0*.ksv\0";
inline constexpr wchar_t kRecordingFileExtension[] = L"ksv";
inline constexpr wchar_t kSaveDialogTitle[] = L"Save ZIveva File";
inline constexpr wchar_t kLoadDialogTitle[] = L"Load ZIveva File";

// The calibration: the text painted onto the simulator while a field is searched, and the list
// lines of the positions found, each in the order speed, vertical, lateral, acceleration.
inline constexpr std::array<const char*, 4> kCalibrationProgressFormats = {
    "Shunt1 = %d    ", "Shunt2 = %d    ", "Shunt3 = %d    ", "Shunt4 = %d    "};
inline constexpr std::array<const char*, 4> kCalibrationListFormats = {"Shunt1=%d", "Shunt2=%d",
                                                                       "Shunt3=%d", "Shunt4=%d"};

// Kestrova's own folders under the user's local application data, which README.txt names: the
// kept rides and the ride pages that cannot go beside their ride's file.
inline constexpr wchar_t kOwnFolderName[] = L"Kestrova";
inline constexpr wchar_t kKeptRidesFolderName[] = L"Kept rides";
inline constexpr wchar_t kRidePagesFolderName[] = L"Ride pages";
// A ride that came from no file, on its page and as its page's name ("unsaved recording.html").
inline constexpr std::string_view kUnsavedRecordingName = "unsaved recording";

// Strip snapshots: clip0.bmp, clip1.bmp, ... in the current directory.
inline constexpr std::string_view kSnapshotPrefix = "clip";
inline constexpr std::string_view kSnapshotExtension = ".bmp";

// The help pages: resources of type "RTF" named "PAGE1" .. "PAGE4" (src/ui/res/help_pages.rc).
inline constexpr const char* kHelpPageType = "RTF";
inline constexpr const char* kHelpPagePrefix = "PAGE";

// The contact link: "mailto:" address, this, the user's encoded address, then kContactLinkEnd.
inline constexpr std::string_view kContactLinkQuery = "?Subject=Kestrova&Body=User_EMail%20";
inline constexpr std::string_view kContactLinkEnd = "%0D%0A";

// kestrova-cli decode --json: the positions in the order above, and the calibration's list.
inline constexpr const char* kDecodePositionsKey = "shunts";
inline constexpr const char* kDecodeListKey = "list";
inline constexpr const char* kDecodeSpeedTraceKey = "speed_trace";

}  // namespace kestrova
