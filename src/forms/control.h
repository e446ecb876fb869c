// The parts every control shares: a place in twips inside its container, visibility, and
// the split into windowless controls (painted by their container) and windowed ones.
#pragma once

#include <windows.h>

#include <functional>
#include <vector>

namespace forms {

class Container;

// A rectangle in twips (1/1440 inch) relative to the container's client area.
struct Twips {
  int left = 0, top = 0, width = 0, height = 0;
};

// Mouse event arguments: the button (1 left, 2 right, 4 middle; for a move, the buttons
// held), the shift state (1 Shift, 2 Ctrl, 4 Alt) and the position in the form's scale.
struct MouseArgs {
  int button = 0;
  int shift = 0;
  float x = 0, y = 0;
};

using MouseHandler = std::function<void(const MouseArgs&)>;

class Control {
 public:
  Control(Container& parent, Twips design, bool visible);
  virtual ~Control() = default;
  Control(const Control&) = delete;
  Control& operator=(const Control&) = delete;

  Container& Parent() const { return parent_; }
  const Twips& Rect() const { return rect_; }
  RECT PixelRect() const;  // in the container's client pixels, at the form's DPI

  bool Visible() const { return visible_; }
  void SetVisible(bool visible);

  // Back to the design values: the form calls this when it unloads.
  virtual void ResetToDesign() { visible_ = designVisible_; }

 protected:
  virtual void OnVisibleChanged() = 0;

  Container& parent_;

 private:
  Twips rect_;
  bool designVisible_;
  bool visible_;
};

// Drawn by its container in z-order (later ones on top) and hit-tested there.
class Windowless : public Control {
 public:
  Windowless(Container& parent, Twips design, bool visible);
  virtual void Paint(HDC dc) const = 0;  // dc in the container's client pixels
  // Whether the mouse hits it; one that lets the mouse through leaves it to what lies under it.
  virtual bool TakesMouse() const { return true; }

  std::function<void()> Click;
  MouseHandler MouseMove;

 protected:
  void OnVisibleChanged() override;
};

// A child window of its container.
class Windowed : public Control {
 public:
  Windowed(Container& parent, Twips design, int tabIndex, bool visible);

  HWND hwnd() const { return hwnd_; }
  int TabIndex() const { return tabIndex_; }

  // The form creates its windowed controls at load in tab order, which is also the order
  // that Tab walks through them.
  virtual void Create() = 0;
  void Forget() { hwnd_ = nullptr; }  // its window went with the form's
  void Place();                        // moves the window to its rectangle (DPI changes)
  virtual void OnCommand(WORD /*code*/) {}
  // Whether Tab stops here now (an option group is entered at its selected button).
  virtual bool TakesTabStop() const { return true; }
  // A control that holds several stops itself (a toolbar's buttons): Tab moves the keyboard on
  // to its next stop (Shift+Tab to its previous) and answers true; from its last (first) stop
  // it answers false, and the form goes on to the next control.
  virtual bool TabWithin(bool /*back*/) { return false; }
  // Entered by Tab from another control: the keyboard to its first stop (its last going back).
  virtual void TabInto(bool /*back*/) {}
  virtual bool IsDefaultButton() const { return false; }
  virtual bool IsCancelButton() const { return false; }
  // Alt and `key` pressed: runs what the key stands for here, answering whether it did.
  virtual bool TakeAccessKey(wchar_t /*key*/) { return false; }

 protected:
  HWND CreateChild(const char* windowClass, const char* text, DWORD style, DWORD exStyle = 0,
                   void* param = nullptr);
  // Makes the window of a control whose window class is its own (`windowClass`, registered at
  // the first with `classStyle` and the arrow pointer): the control gets its window's messages
  // in HandleMessage from WM_NCCREATE until WM_NCDESTROY.
  HWND CreateOwnChild(const char* windowClass, UINT classStyle, const char* text, DWORD style);
  virtual LRESULT HandleMessage(UINT message, WPARAM wParam, LPARAM lParam);
  void OnVisibleChanged() override;

  HWND hwnd_ = nullptr;

 private:
  static LRESULT CALLBACK OwnClassProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

  int tabIndex_;
};

}  // namespace forms
