// A form: a top-level window built from its design, with load, show, hide and unload,
// a window state, a background picture and a line-drawing method.
#pragma once

#include <windows.h>

#include <functional>
#include <string>
#include <vector>

#include "forms/container.h"
#include "forms/menu.h"
#include "handles/handle.h"
#include "picture/picture.h"

namespace forms {

// Sizable: a frame the user drags to any size, with minimise and maximise buttons; the form
// lays its controls out itself (Form_Resize), also after a change of DPI.
enum class BorderStyle { None, FixedSingle, Sizable };
enum class ScaleMode { Twips, Pixels };
enum class StartUpPosition { Manual, CenterScreen };

// Window states, as the form reports and takes them.
constexpr int vbNormal = 0, vbMinimized = 1, vbMaximized = 2;
// Why a form is asked to unload.
constexpr int vbFormControlMenu = 0, vbFormCode = 1, vbAppWindows = 2;

struct FormDesign {
  const char* caption = "";
  BorderStyle border = BorderStyle::FixedSingle;
  bool minButton = false, maxButton = false;
  int width = 0, height = 0;  // of the client area, in twips
  int icon = 0;               // icon resource, 0 for none
  StartUpPosition startUp = StartUpPosition::CenterScreen;
  ScaleMode scaleMode = ScaleMode::Twips;
  int backSysColor = COLOR_BTNFACE;
  COLORREF foreColor = RGB(0, 0, 0);
  int drawStyle = PS_SOLID;
  int drawWidth = 1;
  bool topMost = false;
};

class Form : public Container {
 public:
  explicit Form(FormDesign design);
  ~Form() override;

  static Form* FromWindow(HWND window);

  HWND hwnd() const override { return hwnd_; }
  Form& OwnerForm() override { return *this; }
  const FormDesign& Design() const { return design_; }

  bool Loaded() const { return hwnd_ != nullptr; }
  void Load();
  void Show();
  void Hide();
  // Asks QueryUnload and Unload; answers false when one of them refused.
  bool Unload(int unloadMode = vbFormCode);
  // Shows the form as a dialog of `owner`, over its middle, and runs messages until the form
  // unloads; `owner` takes no input meanwhile.
  void ShowModal(HWND owner);

  bool Visible() const;
  int WindowState() const;
  void SetWindowState(int state);
  void Refresh();  // repaints the form and its children at once
  // The window rectangle, in the screen's twips (Screen::TwipsPerPixelX to the pixel).
  void Move(int left, int top, int width, int height);

  const picture::Picture& GetPicture() const { return picture_; }
  void SetPicture(const picture::Picture& picture);

  // The pen of what the form draws itself: style, width in pixels, colour.
  int DrawStyle = PS_SOLID;
  int DrawWidth = 1;
  COLORREF ForeColor = RGB(0, 0, 0);

  void PopupMenu(const MenuItem& menu);

  // Files dropped on the form's window from a file manager, their full paths in the order
  // given; set before the form loads, it makes the window take drops.
  std::function<void(const std::vector<std::string>& paths)> FilesDropped;

  // A key message for any window of the form, before its control sees it; answers whether
  // the form took it.
  virtual bool Form_KeyPreview(const MSG& /*msg*/) { return false; }

  // Tab and Shift+Tab walk the controls in tab order; answers whether `msg` was that.
  bool HandleTabKey(const MSG& msg);
  // Alt and a letter run the control whose access key it is; answers whether one did.
  bool HandleAccessKey(const MSG& msg);
  // The keys to the next control after `control` that takes them, in tab order, as Tab would
  // take them there: for a control that can take them no more.
  void FocusAfter(const Windowed& control);
  // Whether focus rectangles and access keys show: the keyboard was used in this window, or
  // the user asked to see them always.
  bool KeyboardCues() const { return keyboardCues_; }

  int Dpi() const { return dpi_; }
  HFONT Font() const { return font_.get(); }
  HICON Icon() const { return icon_.get(); }
  float ScaleFromPixels(int pixels) override;
  int ScaleToPixels(float value) const;

  void AddMenu(MenuItem& menu) { menus_.push_back(&menu); }
  HMENU MenuBar() const { return menuBar_.get(); }  // nullptr while the form is not loaded

 protected:
  virtual void Form_Load() {}
  virtual void Form_Activate() {}
  virtual void Form_QueryUnload(int& /*cancel*/, int /*unloadMode*/) {}
  virtual void Form_Unload(int& /*cancel*/) {}
  virtual void Form_Resize() {}
  // Esc, where no cancel button takes it.
  virtual void Form_Cancel() {}
  // Messages the layer does not handle itself; answers whether it handled `message`.
  virtual bool Form_Message(UINT /*message*/, WPARAM /*wParam*/, LPARAM /*lParam*/, LRESULT& /*result*/) {
    return false;
  }

  LRESULT HandleMessage(UINT message, WPARAM wParam, LPARAM lParam) override;
  void PaintBackground(HDC dc, const RECT& client) override;
  void Attach(HWND window) override { hwnd_ = window; }

 private:
  DWORD Style() const;
  DWORD ExStyle() const;
  RECT WindowRectFor(int left, int top, int clientWidth, int clientHeight) const;
  void FitClientToDesign(bool centre);
  void MakeFont();
  void PlaceChildren(Container& container);
  void ForgetWindows(Container& container);
  void WindowDestroyed();
  bool OnMenuCommand(UINT id);
  std::vector<Windowed*> TabStops();
  void EnterStop(Windowed& stop, bool back);
  void ShowKeyboardCues();
  const MenuItem* FindMenuItem(const std::vector<MenuItem*>& items, UINT id) const;

  FormDesign design_;
  HWND hwnd_ = nullptr;
  int dpi_ = 96;
  bool unloading_ = false;
  HWND modalOwner_ = nullptr;  // disabled while the form shows as its dialog
  bool keyboardCues_ = false;
  HWND lastFocus_ = nullptr;
  handles::UniqueFont font_;
  handles::UniqueIcon icon_, smallIcon_;
  handles::UniqueMenu menuBar_;
  picture::Picture picture_;
  std::vector<MenuItem*> menus_;
};

}  // namespace forms
