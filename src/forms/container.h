// A window of ours that holds controls: it paints its windowless children over its own
// background through a back buffer, and routes mouse input and control notifications.
#pragma once

#include <windows.h>

#include <functional>
#include <vector>

#include "forms/accessible.h"
#include "forms/control.h"

namespace forms {

class Form;

class Container {
 public:
  Container() = default;
  virtual ~Container() = default;
  Container(const Container&) = delete;
  Container& operator=(const Container&) = delete;

  virtual HWND hwnd() const = 0;
  virtual Form& OwnerForm() = 0;
  int ToPixels(int twips);  // at the form's DPI

  void Add(Windowless& control) { windowless_.push_back(&control); }
  void Add(Windowed& control) { windowed_.push_back(&control); }
  const std::vector<Windowed*>& WindowedChildren() const { return windowed_; }
  const std::vector<Windowless*>& WindowlessChildren() const { return windowless_; }

  void Invalidate(const RECT& area);
  void InvalidateAll();

  // Events of the bare surface (where no windowless child is hit; for DblClick, none that
  // takes clicks). A pane has double-clicks when DblClick is set before its window is made.
  MouseHandler MouseDown, MouseMove, MouseUp;
  std::function<void()> DblClick;

 protected:
  // Our window class for containers; `this` travels in the creation parameter.
  static const char* RegisterClass(const char* name, UINT classStyle, HICON icon);
  static LRESULT CALLBACK WindowProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

  virtual LRESULT HandleMessage(UINT message, WPARAM wParam, LPARAM lParam);
  virtual void PaintBackground(HDC dc, const RECT& client) = 0;
  virtual float ScaleFromPixels(int pixels);  // mouse coordinates in the form's scale
  virtual void Attach(HWND window) = 0;      // called at WM_NCCREATE
  // What a screen reader reads of the container's client area: by default its window's text.
  virtual AccessibleDescription AccessibleInfo();

  void ResetChildren();
  void PaintAll(HDC dc, const RECT& client);

 private:
  Windowless* HitTest(POINT point) const;
  void OnMouse(UINT message, WPARAM wParam, LPARAM lParam);

  std::vector<Windowless*> windowless_;
  std::vector<Windowed*> windowed_;
  Windowless* pressed_ = nullptr;
};

// Before BeginPaint: the rectangles of `window`'s update region when it is made of several
// (thin strips, an outline that moved), at most `most` of them, those near each other that
// fill most of the box around them as that box; none when it is one rectangle or too many,
// and the paint's own area is what to paint.
std::vector<RECT> UpdateAreas(HWND window, size_t most);

// Draws `area` of `dc` through a bitmap of its size: `draw` gets the bitmap's DC, its origin
// moved so that it takes the same coordinates as `dc`; the result is shown at once, without
// flicker.
void DrawOffScreen(HDC dc, const RECT& area, const std::function<void(HDC)>& draw);

// The answer to WM_PRINTCLIENT (the DC in `wParam`): `paint` draws `window`'s whole client
// area into another's DC, a picture of the window, off screen or not.
LRESULT PrintClient(HWND window, WPARAM wParam, const std::function<void(HDC, const RECT& client)>& paint);

// Puts what the thread drew into `window` so far on the screen now. Where windows are drawn
// into memory first (Wine), the screen gets the box around everything drawn since the thread
// last found no message waiting: a repaint of areas far apart shows each group of them so,
// not the box between them all. Elsewhere the screen has it already and this costs nothing.
void ShowDrawnNow(HWND window);

}  // namespace forms
