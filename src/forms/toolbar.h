// A toolbar: one child window that lays out, draws and runs a row of buttons itself, as the
// system's buttons look (themed where a theme is on). The keyboard reaches each button (Tab
// walks them as separate stops, the arrows, Home and End move among them, Space and Enter
// press), a tooltip names each, and a screen reader reads them as the push buttons of a toolbar.
// One window instead of a window per button: it lays out and paints in a fraction of the time.
#pragma once

#include <windows.h>
#include <uxtheme.h>

#include <functional>
#include <string>
#include <vector>

#include "forms/accessible.h"
#include "forms/control.h"
#include "handles/handle.h"

namespace forms {

struct ToolbarDesign {
  int tabIndex = 0;
  const char* name = "Toolbar";  // what a screen reader calls the bar
  int buttonHeight = 375;        // twips
  int gap = 45;                  // twips, around and between the buttons
};

struct ToolbarButton {
  const char* caption = "";
  std::string name;      // its tooltip, and its name for a screen reader: "Rectangle (R)"
  std::string shortcut;  // the key alone, as a reader reports it: "R"; "" for none
  bool tool = false;     // held down while checked (a tool); else a plain push button
  int width = 0;         // twips at least; wider where the caption needs it
  // Run by a click, by Space or Enter on it (`byKeyboard`), and by a reader's default action.
  std::function<void(bool byKeyboard)> run;
  // Optional: a square of this colour is the button's face (a colour to pick); CLR_NONE for none.
  COLORREF swatch = CLR_NONE;
  std::string tip;  // the tooltip and a reader's description, where they say more than `name`
  std::function<void()> runOther;  // a right click, where it does something
  // The mouse wheel while the keys are on the button: + for each notch up, - down.
  std::function<void(int notches)> wheel;
};

class Toolbar : public Windowed {
 public:
  Toolbar(Container& parent, ToolbarDesign design);
  ~Toolbar() override;

  // Before the form loads. Answers the button's index.
  size_t Add(ToolbarButton button);
  // The gap after the last button added is three gaps wide: the group before it ends there.
  void EndGroup();

  void Create() override;
  void ResetToDesign() override;  // no button checked, every one enabled
  bool TakesTabStop() const override;
  bool TabWithin(bool back) override;
  void TabInto(bool back) override;

  // The bar's height for a client area `width` pixels wide, at the form's scale; the window is
  // then given that size by its form, and places its buttons in rows to fit.
  int HeightFor(int width);

  size_t Count() const { return buttons_.size(); }
  // The index of the button showing `caption`; Count() for none.
  size_t Find(const char* caption) const;
  // A change repaints that button alone and is announced; setting what is set does nothing. The
  // keyboard leaves a button greyed under it for the next one that can do something.
  void SetChecked(size_t index, bool checked);
  void SetEnabled(size_t index, bool enabled);
  bool Checked(size_t index) const { return buttons_[index].checked; }
  bool Enabled(size_t index) const { return buttons_[index].enabled; }
  const char* Caption(size_t index) const { return buttons_[index].caption.c_str(); }
  // A caption and a name that tell a value (a width): repainted and told to a reader where they
  // changed. The button keeps its place: its design width holds the longest caption.
  void SetCaption(size_t index, const std::string& caption, const std::string& name);
  // The button the keyboard is on (while the bar has the focus, its focus rectangle shows there).
  size_t Focused() const { return focus_; }
  // The keys to the bar, on that button.
  void Focus(size_t index);
  // Where a button is, in the bar's client pixels.
  RECT ButtonPlace(size_t index) const { return buttons_[index].place; }

 private:
  struct Button {
    ToolbarButton design;
    std::string caption;  // the design's, or the last set
    bool groupEnd = false;
    bool checked = false;
    bool enabled = true;
    RECT place{};
    int textWidth = -1;  // the caption's width in the form's font, at `measuredDpi_`
  };

  LRESULT HandleMessage(UINT message, WPARAM wParam, LPARAM lParam) override;
  std::vector<RECT> Arrange(int width);
  void Paint(HDC dc, const RECT& area);
  void PaintButton(HDC dc, size_t index);
  void Repaint(size_t index);
  size_t HitTest(LPARAM lParam) const;
  void MoveFocus(size_t index);
  void LeaveGreyed();
  size_t NextEnabled(size_t from, int step) const;
  void Press(size_t index, bool byKeyboard);
  void SetHot(size_t index);
  void UpdateTips();
  std::vector<AccessibleDescription> Describe() const;

  ToolbarDesign design_;
  std::vector<Button> buttons_;
  size_t focus_ = 0;
  size_t pressed_;  // held by the mouse or by Space; none: Count()
  size_t hot_;      // under the pointer
  bool pressedShows_ = false;  // the pointer is over the pressed button (a mouse press)
  bool spaceHeld_ = false;
  int measuredDpi_ = 0;
  HFONT measuredFont_ = nullptr;
  int wheelRest_ = 0;  // the part of a notch the wheel has turned
  HWND tooltip_ = nullptr;  // goes with the form's window, which owns it
  handles::UniqueHandle<HTHEME, ::CloseThemeData> theme_;  // the buttons' theme, while one is on
};

}  // namespace forms
