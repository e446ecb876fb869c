#include "selection/frmCaptureRectangle.h"

#include <windows.h>
#include <mmsystem.h>

#include <algorithm>
#include <cmath>

#include "capture/modKestrand.h"
#include "forms/app.h"
#include "mainwindow/frmMain.h"
#include "monitors/modMonitors.h"

namespace {

constexpr int kBackColor = COLOR_SCROLLBAR;  // beyond the picture's edge, if the window is larger

forms::FormDesign OverlayDesign() {
  forms::FormDesign design;
  design.border = forms::BorderStyle::None;
  design.startUp = forms::StartUpPosition::Manual;
  design.scaleMode = forms::ScaleMode::Pixels;
  design.backSysColor = kBackColor;
  design.foreColor = RGB(0, 0, 128);
  design.drawStyle = PS_DASH;
  design.drawWidth = 2;
  design.topMost = true;
  return design;
}

}  // namespace

frmCaptureRectangle& frmCaptureRectangle::Instance() {
  static frmCaptureRectangle form;
  return form;
}

frmCaptureRectangle::frmCaptureRectangle() : Form(OverlayDesign()) {
  MouseDown = [this](const forms::MouseArgs& e) { Form_MouseDown(e); };
  MouseMove = [this](const forms::MouseArgs& e) { Form_MouseMove(e); };
  MouseUp = [this](const forms::MouseArgs& e) { Form_MouseUp(e); };
  DblClick = [this] { Form_DblClick(); };
}

RECT frmCaptureRectangle::Selection(float x1, float y1, float x2, float y2) {
  auto round = [](float v) { return static_cast<LONG>(std::lrintf(v)); };
  LONG left = round(x2 > x1 ? x1 : x2), top = round(y2 > y1 ? y1 : y2);
  return RECT{left, top, left + round(std::fabs(x2 - x1)), top + round(std::fabs(y2 - y1))};
}

// Covers every monitor where it is, at negative coordinates too: the bounds of the desktop,
// as the frozen picture does; its left and top edges two twips beyond them.
void frmCaptureRectangle::Form_Activate() {
  RECT desktop = modMonitors::Desktop();
  int perPixel = static_cast<int>(forms::Screen::TwipsPerPixelX());
  Move(desktop.left * perPixel - 2, desktop.top * perPixel - 2, (desktop.right - desktop.left) * perPixel + 2,
       (desktop.bottom - desktop.top) * perPixel + 2);
  DrawStyle = PS_DOT;
}

RECT frmCaptureRectangle::Inside(const RECT& area, const RECT& client) {
  RECT inside{};
  ::IntersectRect(&inside, &area, &client);
  return inside;
}

void frmCaptureRectangle::Form_MouseDown(const forms::MouseArgs& e) {
  if (e.button != 1) return;
  StartX = e.x;
  StartY = e.y;
}

// Shows what a whole repaint and then the new outline would show, in one update that
// touches only the old and the new outline.
void frmCaptureRectangle::Form_MouseMove(const forms::MouseArgs& e) {
  if (e.button != 1) return;
  InvalidateOutline();
  outline_ = Inside(Selection(StartX, StartY, e.x, e.y), ClientArea());
  InvalidateOutline();
  ::UpdateWindow(hwnd());
}

void frmCaptureRectangle::Form_MouseUp(const forms::MouseArgs& e) {
  // The frozen picture alone, painted before its pixels are read back.
  outline_.reset();
  Refresh();
  // Nothing beyond the desktop's bounds: a pointer let go beyond the overlay (which the
  // capture of the pointer reports) selects up to its edge.
  RECT area = Inside(Selection(StartX, StartY, e.x, e.y), ClientArea());
  // A click, or a drag along one line, selects nothing: as Esc, no capture.
  if (::IsRectEmpty(&area)) {
    Unload();
    return;
  }
  picture::Picture picture = modKestrand::GrabWindowArea(hwnd(), false, area.left, area.top,
                                                       area.right - area.left, area.bottom - area.top);
  if (TakeCapture) {
    TakeCapture(picture);
    Unload();
    return;
  }
  frmMain& main = frmMain::Instance();
  if (!picture) {
    // No room for the picture: the overlay goes, the last capture stays, and the user is told.
    Unload();
    main.NoPicture(modKestrand::LastGrabProblem());
    return;
  }
  main.picScreen.SetPicture(picture);
  captured_ = true;
  main.Show();
  forms::DoEvents();
  ::sndPlaySoundA((forms::App::Path() + "/camera.wav").c_str(), SND_ASYNC);
  main.SetWindowState(forms::vbNormal);
  Unload();
}

void frmCaptureRectangle::Form_DblClick() { Unload(); }

// Esc leaves without a capture.
void frmCaptureRectangle::Form_Cancel() { Unload(); }

void frmCaptureRectangle::Form_Unload(int& /*cancel*/) {
  outline_.reset();
  ReleaseFrozen();
  bool captured = std::exchange(captured_, false);
  if (TakeCapture) return;  // the main window has no part in it
  frmMain& main = frmMain::Instance();
  if (!main.Loaded()) return;  // the program is on its way out
  // Whatever closed the overlay, the main window comes back; only a selection is saved,
  // never the previous capture again.
  main.SetWindowState(forms::vbNormal);
  main.Show();
  if (captured) main.SaveStep();
}

bool frmCaptureRectangle::Form_Message(UINT message, WPARAM /*wParam*/, LPARAM /*lParam*/, LRESULT& result) {
  if (message == WM_DISPLAYCHANGE) {
    // The frozen picture no longer matches the monitors: leave as Esc does.
    Form_Cancel();
    result = 0;
    return true;
  }
  if (message == WM_ERASEBKGND) {
    result = 1;  // painted with everything else
    return true;
  }
  if (message != WM_PAINT) return false;
  Paint();
  result = 0;
  return true;
}

// Straight onto the window: the frozen picture from the context that holds it, copied only
// where the update region lies (the painting context is clipped to it), then the outline.
// No back buffer: what is drawn is the picture itself, so nothing flickers between states.
void frmCaptureRectangle::Paint() {
  handles::PaintDC paint(hwnd());
  HDC dc = paint.get();
  const RECT& area = paint.area();
  HDC source = FrozenSource();
  SIZE size = frozen_.PixelSize();
  if (!source || area.right > size.cx || area.bottom > size.cy) ::FillRect(dc, &area, ::GetSysColorBrush(kBackColor));
  if (source) {
    std::optional<handles::PaletteSelection> palette;
    if (HPALETTE own = frozen_.Palette()) {
      palette.emplace(dc, own);
      ::RealizePalette(dc);
    }
    ::BitBlt(dc, area.left, area.top, area.right - area.left, area.bottom - area.top, source, area.left,
             area.top, SRCCOPY);
  }
  if (!outline_) return;
  handles::UniquePen pen(::CreatePen(DrawStyle, DrawWidth, ForeColor));
  handles::Selection penSelected(dc, pen.get());
  handles::Selection brushSelected(dc, ::GetStockObject(NULL_BRUSH));
  // Both corners belong to the box.
  ::Rectangle(dc, outline_->left, outline_->top, outline_->right + 1, outline_->bottom + 1);
}

// The context holding the form's picture; made again when the picture changed.
HDC frmCaptureRectangle::FrozenSource() {
  const picture::Picture& picture = GetPicture();
  if (!picture) {
    ReleaseFrozen();
    return nullptr;
  }
  if (!frozen_.SameObject(picture)) {
    ReleaseFrozen();
    frozenDC_.reset(::CreateCompatibleDC(nullptr));
    frozen_ = picture;
    frozenSelected_.emplace(frozenDC_.get(), frozen_.Bitmap());
  }
  return frozenDC_.get();
}

void frmCaptureRectangle::ReleaseFrozen() {
  frozenSelected_.reset();
  frozenDC_.reset();
  frozen_ = picture::Picture{};
}

RECT frmCaptureRectangle::ClientArea() const {
  RECT client{0, 0, 0, 0};
  if (hwnd()) ::GetClientRect(hwnd(), &client);
  return client;
}

void frmCaptureRectangle::InvalidateOutline() {
  if (!outline_ || !hwnd()) return;
  // The four edges, each as wide as the pen with a pixel to spare.
  RECT r = *outline_;
  int pad = DrawWidth + 1;
  RECT edges[] = {{r.left - pad, r.top - pad, r.right + pad + 1, r.top + pad},
                  {r.left - pad, r.bottom - pad, r.right + pad + 1, r.bottom + pad + 1},
                  {r.left - pad, r.top - pad, r.left + pad, r.bottom + pad + 1},
                  {r.right - pad, r.top - pad, r.right + pad + 1, r.bottom + pad + 1}};
  for (const RECT& edge : edges) ::InvalidateRect(hwnd(), &edge, FALSE);
}
