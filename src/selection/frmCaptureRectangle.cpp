#include "selection/frmCaptureRectangle.h"

#include <windows.h>
#include <mmsystem.h>

#include <algorithm>
#include <array>
#include <cmath>

#include "capture/modKestrand.h"
#include "forms/app.h"
#include "mainwindow/frmMain.h"
#include "monitors/modMonitors.h"
#include "options/modOptions.h"
#include "selection/modWindowList.h"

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

POINT Rounded(float x, float y) { return POINT{std::lrintf(x), std::lrintf(y)}; }

bool Same(const std::optional<RECT>& a, const std::optional<RECT>& b) {
  return a.has_value() == b.has_value() && (!a || ::EqualRect(&*a, &*b));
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

// The windows first: those the picture shows, in the order they were in front.
bool frmCaptureRectangle::FreezeScreen() {
  windows_ = modWindowList::WindowsOnScreen();
  monitors_ = modMonitors::MonitorRects();
  picture::Picture frozen = modKestrand::GrabEntireScreen();
  SetPicture(frozen);
  return static_cast<bool>(frozen);
}

RECT frmCaptureRectangle::Selection(float x1, float y1, float x2, float y2) {
  auto round = [](float v) { return static_cast<LONG>(std::lrintf(v)); };
  LONG left = round(x2 > x1 ? x1 : x2), top = round(y2 > y1 ? y1 : y2);
  return RECT{left, top, left + round(std::fabs(x2 - x1)), top + round(std::fabs(y2 - y1))};
}

// Covers every monitor where it is, at negative coordinates too: the bounds of the desktop,
// as the frozen picture does; its left and top edges two twips beyond them. Then the aids,
// where the pointer is.
void frmCaptureRectangle::Form_Activate() {
  RECT desktop = modMonitors::Desktop();
  int perPixel = static_cast<int>(forms::Screen::TwipsPerPixelX());
  Move(desktop.left * perPixel - 2, desktop.top * perPixel - 2, (desktop.right - desktop.left) * perPixel + 2,
       (desktop.bottom - desktop.top) * perPixel + 2);
  DrawStyle = PS_DOT;
  origin_ = POINT{0, 0};
  ::ClientToScreen(hwnd(), &origin_);
  if (monitors_.empty()) monitors_ = modMonitors::MonitorRects();  // a picture set without a freeze
  TEXTMETRICA text{};
  if (HDC measure = FrozenSource()) {
    handles::Selection font(measure, Font());
    ::GetTextMetricsA(measure, &text);
  }
  metrics_ = modOverlayAids::Metrics::ForDpi(Dpi(), text.tmHeight);
  POINT cursor{};
  ::GetCursorPos(&cursor);
  Track(POINT{cursor.x - origin_.x, cursor.y - origin_.y});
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
  dragging_ = true;
  Track(Rounded(e.x, e.y));
}

// The left button alone draws the rectangle; no button, the window under the pointer.
void frmCaptureRectangle::Form_MouseMove(const forms::MouseArgs& e) {
  if (e.button & ~1) return;
  if (e.button == 1) dragging_ = true;
  Track(Rounded(e.x, e.y));
}

// The right button leaves without a capture, as Esc; any other ends the selection.
void frmCaptureRectangle::Form_MouseUp(const forms::MouseArgs& e) {
  if (e.button == 2) {
    Form_Cancel();
    return;
  }
  Finish(e.x, e.y);
}

// The arrow keys move the pointer by a pixel, by ten with Shift; Enter and Space act as the
// button: the first press starts the rectangle at the pointer, the second ends it.
bool frmCaptureRectangle::Form_KeyPreview(const MSG& msg) {
  if (msg.message != WM_KEYDOWN) return false;
  int step = ::GetKeyState(VK_SHIFT) < 0 ? 10 : 1;
  switch (msg.wParam) {
    case VK_LEFT: MovePointer(-step, 0); return true;
    case VK_RIGHT: MovePointer(step, 0); return true;
    case VK_UP: MovePointer(0, -step); return true;
    case VK_DOWN: MovePointer(0, step); return true;
    case VK_RETURN:
    case VK_SPACE:
      if (!(msg.lParam & (1 << 30))) Press();  // not again while the key is held
      return true;
    default: return false;
  }
}

void frmCaptureRectangle::MovePointer(int dx, int dy) {
  RECT client = ClientArea();
  POINT to{std::clamp(pointer_.x + dx, client.left, std::max(client.left, client.right - 1)),
           std::clamp(pointer_.y + dy, client.top, std::max(client.top, client.bottom - 1))};
  ::SetCursorPos(to.x + origin_.x, to.y + origin_.y);
  Track(to);
}

void frmCaptureRectangle::Press() {
  if (!dragging_) {
    StartX = static_cast<float>(pointer_.x);
    StartY = static_cast<float>(pointer_.y);
    dragging_ = true;
    Track(pointer_);
    return;
  }
  Finish(static_cast<float>(pointer_.x), static_cast<float>(pointer_.y));
}

// Shows the outline, the label and the magnifier for the pointer at `pointer`, repainting
// only what changed: each side of the outline, the label and the magnifier, its old and its
// new place together, one after the other.
void frmCaptureRectangle::Track(POINT pointer) {
  if (!hwnd()) return;
  handles::WindowDC dc(hwnd(), handles::WindowDC::Area::Client);
  pointer_ = pointer;
  RECT client = ClientArea();
  std::optional<RECT> outline;
  if (dragging_) {
    outline = Inside(Selection(StartX, StartY, static_cast<float>(pointer.x), static_cast<float>(pointer.y)), client);
  } else if (ShowAids) {
    RECT target = Inside(TargetAt(pointer), client);
    if (!::IsRectEmpty(&target)) outline = target;
  }
  if (!Same(outline, outline_)) {
    auto before = OutlineSides();
    outline_ = outline;
    auto after = OutlineSides();
    for (size_t side = 0; side < before.size(); ++side) Repaint(dc.get(), before[side], after[side]);
  }

  std::optional<RECT> magnifier, label;
  std::string text;
  if (ShowAids && FrozenSource()) {
    // The magnifier on the pointer's monitor; the label beside the selection, on the monitor
    // that shows the most of it, or before the button beside the pointer.
    const RECT pixel{pointer.x, pointer.y, pointer.x + 1, pointer.y + 1};
    RECT monitor = ToClient(MonitorOf(ToScreen(pixel)));
    magnifier = modOverlayAids::PlaceMagnifier(pointer, modOverlayAids::MagnifierSize(metrics_), monitor, metrics_);
    RECT anchor = dragging_ ? *outline : pixel;
    if (dragging_) monitor = ToClient(MonitorOf(ToScreen(anchor)));
    RECT screen = ToScreen(pixel);
    text = dragging_ ? modOverlayAids::SizeText(anchor) : modOverlayAids::PlaceText(POINT{screen.left, screen.top});
    SIZE size = modOverlayAids::LabelSize(FrozenSource(), Font(), text);
    label = modOverlayAids::PlaceLabel(anchor, size, monitor, pointer, *magnifier, metrics_);
  }
  if (!Same(label, label_) || text != labelText_) {
    std::optional<RECT> before = label_;
    label_ = label;
    labelText_ = text;
    Repaint(dc.get(), before, label_);
  }
  std::optional<RECT> before = magnifier_;  // its pixels follow the pointer: always drawn again
  magnifier_ = magnifier;
  Repaint(dc.get(), before, magnifier_);
}

// Draws both places now, straight onto the window (no paint message each time), and puts
// them on the screen before anything else is drawn. Where the system composes the screen
// (Windows) that costs nothing more; Wine on X sends a window's pixels when its thread next
// waits, as the one rectangle that bounds all it drew since: the sides of a large outline
// and the magnifier in one go would be most of the screen.
void frmCaptureRectangle::Repaint(HDC dc, const std::optional<RECT>& before, const std::optional<RECT>& after) {
  if (!before && !after) return;
  for (const std::optional<RECT>* area : {&before, &after})
    if (*area) Draw(dc, **area);
  ::MsgWaitForMultipleObjects(0, nullptr, FALSE, 0, QS_ALLINPUT);  // a wait that returns at once
}

void frmCaptureRectangle::Finish(float x, float y) {
  RECT client = ClientArea();
  // A click without a drag takes what was outlined under the pointer: a window, or the
  // monitor; a drag along one line selects nothing. Nothing beyond the desktop's bounds: a
  // pointer let go beyond the overlay (which the capture of the pointer reports) selects up
  // to its edge.
  bool click = x == StartX && y == StartY;
  RECT area = Inside(click ? TargetAt(Rounded(x, y)) : Selection(StartX, StartY, x, y), client);
  dragging_ = false;
  // The frozen picture alone, painted before its pixels are read back.
  outline_.reset();
  label_.reset();
  magnifier_.reset();
  Refresh();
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
  if (!modOptions::EditEachCapture.value) main.picScreen.SetPicture(picture);
  captured_ = picture;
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
  label_.reset();
  magnifier_.reset();
  dragging_ = false;
  windows_.clear();
  monitors_.clear();
  ReleaseFrozen();
  picture::Picture captured = std::exchange(captured_, picture::Picture{});
  if (TakeCapture) return;  // the main window has no part in it
  frmMain& main = frmMain::Instance();
  if (!main.Loaded()) return;  // the program is on its way out
  // Whatever closed the overlay, the main window comes back; only a selection is saved,
  // never the previous capture again.
  main.SetWindowState(forms::vbNormal);
  main.Show();
  if (!captured) return;
  if (modOptions::EditEachCapture.value)
    main.CaptureTaken(captured);
  else
    main.SaveStep();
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

void frmCaptureRectangle::Paint() {
  handles::PaintDC paint(hwnd());
  Draw(paint.get(), paint.area());  // the painting context is clipped to the update region
}

// Straight onto the window, inside `area` alone: the frozen picture from the context that
// holds it, then the outline, the label and the magnifier where they reach into it. No back
// buffer: what is drawn is the picture itself, so nothing flickers between states.
void frmCaptureRectangle::Draw(HDC dc, const RECT& area) {
  int saved = ::SaveDC(dc);
  ::IntersectClipRect(dc, area.left, area.top, area.right, area.bottom);
  HDC source = FrozenSource();
  SIZE size = frozen_.PixelSize();
  if (!source || area.right > size.cx || area.bottom > size.cy) ::FillRect(dc, &area, ::GetSysColorBrush(kBackColor));
  std::optional<handles::PaletteSelection> palette;
  if (source) {
    if (HPALETTE own = frozen_.Palette()) {
      palette.emplace(dc, own);
      ::RealizePalette(dc);
    }
    ::BitBlt(dc, area.left, area.top, area.right - area.left, area.bottom - area.top, source, area.left,
             area.top, SRCCOPY);
  }
  // Each part only where it reaches: a move draws one part at a time.
  auto touched = [&area](const std::optional<RECT>& part) {
    RECT common{};
    return part && ::IntersectRect(&common, &*part, &area);
  };
  auto sides = OutlineSides();
  if (std::any_of(sides.begin(), sides.end(), touched)) {
    handles::UniquePen pen(::CreatePen(DrawStyle, DrawWidth, ForeColor));
    handles::Selection penSelected(dc, pen.get());
    handles::Selection brushSelected(dc, ::GetStockObject(NULL_BRUSH));
    // Both corners belong to the box.
    ::Rectangle(dc, outline_->left, outline_->top, outline_->right + 1, outline_->bottom + 1);
  }
  if (touched(label_)) modOverlayAids::DrawLabel(dc, *label_, Font(), labelText_);
  if (touched(magnifier_)) modOverlayAids::DrawMagnifier(dc, *magnifier_, source, size, pointer_, Font(), metrics_);
  ::RestoreDC(dc, saved);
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

// The window under the pointer as it was at the freeze, else the monitor; in the overlay's pixels.
RECT frmCaptureRectangle::TargetAt(POINT pointer) const {
  RECT screen = ToScreen(RECT{pointer.x, pointer.y, pointer.x + 1, pointer.y + 1});
  return ToClient(modWindowList::TargetAt(windows_, monitors_, POINT{screen.left, screen.top}));
}

// The monitor that shows the most of `area` (screen coordinates), else the first.
RECT frmCaptureRectangle::MonitorOf(const RECT& area) const {
  RECT best{0, 0, 0, 0};
  long long most = -1;
  for (const RECT& monitor : monitors_) {
    RECT common{};
    ::IntersectRect(&common, &monitor, &area);
    long long shown = static_cast<long long>(common.right - common.left) * (common.bottom - common.top);
    if (shown > most) {
      most = shown;
      best = monitor;
    }
  }
  return best;
}

// An empty rectangle (none found) stays empty either way.
RECT frmCaptureRectangle::ToClient(RECT screen) const {
  ::OffsetRect(&screen, -origin_.x, -origin_.y);
  return screen;
}

RECT frmCaptureRectangle::ToScreen(RECT client) const {
  ::OffsetRect(&client, origin_.x, origin_.y);
  return client;
}

// The four sides of the outline, each as wide as the pen with a pixel to spare; none without one.
std::array<std::optional<RECT>, 4> frmCaptureRectangle::OutlineSides() const {
  if (!outline_) return {};
  RECT r = *outline_;
  int pad = DrawWidth + 1;
  return {RECT{r.left - pad, r.top - pad, r.right + pad + 1, r.top + pad},
          RECT{r.left - pad, r.bottom - pad, r.right + pad + 1, r.bottom + pad + 1},
          RECT{r.left - pad, r.top - pad, r.left + pad, r.bottom + pad + 1},
          RECT{r.right - pad, r.top - pad, r.right + pad + 1, r.bottom + pad + 1}};
}
