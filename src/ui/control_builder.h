#pragma once
// Builds the controls of a control table on a window. The system's controls get their initial
// states and the window's font; every control goes into the keyboard order and the z-order of the
// table. Once all stand, labels are sized to their captions (narrowed where the font at hand is
// wider than the room up to the next control) and a track bar gives up the rows its caption
// covers. The builder knows controls, not what they are for: the controls of the program's own
// classes come from a maker that the caller gives. Each system control is a typed object of its
// kind (win32/controls.h) that owns its window; the builder alone makes them, and hands out a
// control of one kind only for an id of that kind.

#include <functional>
#include <map>
#include <memory>
#include <span>
#include <string>

#include "ui/control_table.h"
#include "win32/controls.h"
#include "win32/win32_api.h"
#include "win32/win32_handles.h"

namespace kestrova::ui {

class ControlBuilder {
 public:
  // Makes a control of the program's own classes (panels, images, colour buttons, the drawn
  // button, the rich-text view) for `row` under `parent`; nullptr when it cannot.
  using OwnControlMaker = std::function<HWND(const ControlRow& row, HWND parent)>;

  ControlBuilder() = default;
  ControlBuilder(const ControlBuilder&) = delete;
  ControlBuilder& operator=(const ControlBuilder&) = delete;

  // The picture beside the caption of kOkButton controls; set before Build.
  void SetOkGlyph(HBITMAP glyph) { ok_glyph_ = glyph; }

  // Creates every control of `table` under `window` in the table's order, then fits the labels
  // and the track bars. False when a control cannot be made.
  bool Build(HWND window, std::span<const ControlRow> table, const OwnControlMaker& make_own);

  // The control of `id`; nullptr when there is none.
  HWND Control(int id) const;
  // The typed control of `id` when it is of kind T; otherwise (another kind's id, or none) a
  // control of no window, whose calls do nothing and read as zero.
  template <typename T>
  T& Typed(int id) const {
    const auto it = typed_.find(id);
    if (it != typed_.end()) {
      if (auto* typed = dynamic_cast<T*>(it->second.get())) return *typed;
    }
    static T none(win32::ControlKey{}, nullptr);
    return none;
  }
  // The system control of `id` whatever its kind, for its event; nullptr when there is none.
  win32::SystemControl* SystemControlOf(int id) const;
  // The window's font: "MS Sans Serif" where it exists, else the nearest sans face, 8 point.
  HFONT font() const { return font_.get(); }

  // Sets a label's caption, sized to its text: a shorter caption leaves no old text behind, a
  // longer one is not cut off, and one wider than the room up to the next control on its row is
  // drawn with narrowed characters rather than run into it.
  void SetLabelCaption(int id, const std::string& caption);

 private:
  const ControlRow* Row(int id) const;
  HWND CreateSystemControl(const ControlRow& control, HWND parent);
  void MakeTyped(const ControlRow& control, HWND created);
  void JoinRadioGroups();
  bool StartsRadioGroup(const ControlRow& control) const;
  void PlaceInZOrder(const ControlRow& control, HWND created);
  void GiveWayToCaption(const ControlRow& bar);
  int LabelRoom(const ControlRow& label) const;
  HFONT NarrowFontFor(const std::string& caption, int width);

  HWND window_ = nullptr;
  std::span<const ControlRow> table_;
  HBITMAP ok_glyph_ = nullptr;
  win32::UniqueFont font_;
  std::map<int, HWND> controls_;                                // by control id
  std::map<int, std::unique_ptr<win32::SystemControl>> typed_;  // the system's, by control id
  std::map<LONG, win32::UniqueFont> narrow_fonts_;  // the window's font, narrower characters
};

}  // namespace kestrova::ui
