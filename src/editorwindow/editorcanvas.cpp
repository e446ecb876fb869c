#include "editorwindow/editorcanvas.h"

#include <windowsx.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <new>
#include <string>

#include "editor/draw/surfacepainter.h"
#include "editor/draw/zoom.h"
#include "forms/accessible.h"
#include "forms/container.h"
#include "forms/form.h"
#include "forms/scrollbars.h"
#include "handles/handle.h"

namespace {

// A while after an opening's first paint: the pixels to draw marks on are made. Set at the
// end of that paint, not at the opening: a paint that outlasts the delay would otherwise
// find the timer due before its pixels reached the screen (they go when the thread next
// finds its queue empty), and the picture would show only after the fill.
constexpr UINT_PTR kFillTimer = 1;
constexpr UINT kFillDelayMs = 100;

bool Empty(const RECT& r) { return r.right <= r.left || r.bottom <= r.top; }

long long PixelCount(const RECT& r) {
  return static_cast<long long>(r.right - r.left) * static_cast<long long>(r.bottom - r.top);
}
// The pixels a group of areas may cover beyond twice their own.
constexpr long long kGroupSlack = 256 * 256;

}  // namespace

EditorCanvas::EditorCanvas(forms::Container& parent, forms::Twips design, int tabIndex)
    : Windowed(parent, design, tabIndex, true) {}

// A canvas that ends before its form's window: its window stops reaching it first.
EditorCanvas::~EditorCanvas() {
  if (hwnd_) ::SetWindowLongPtrW(hwnd_, GWLP_USERDATA, 0);
}

void EditorCanvas::Create() {
  CreateOwnChild("PictorelEditorCanvas", CS_DBLCLKS, "", WS_HSCROLL | WS_VSCROLL | WS_TABSTOP);
  Relayout();
}

bool EditorCanvas::Open(const picture::Picture& picture, std::string& problem) {
  Close();
  document_ = editor::Document::Open(picture, problem);
  if (!document_) return false;
  composite_ = editor::Composite::Of(*document_, problem);
  if (!composite_) {
    document_.reset();
    return false;
  }
  interaction_ = std::make_unique<editor::Interaction>(*document_);
  view_ = editor::View{};
  shownSelection_ = RECT{};
  shownSize_ = PictureSize();
  Relayout();
  fillAfterPaint_ = true;
  return true;
}

void EditorCanvas::Close() {
  dragging_ = false;
  fillAfterPaint_ = false;
  typing_ = 0;
  selectingWords_ = false;
  shownHighlight_.clear();
  PlaceCaret();
  interaction_.reset();
  composite_ = editor::Composite{};
  document_.reset();
  if (hwnd_) ::InvalidateRect(hwnd_, nullptr, FALSE);
}

int EditorCanvas::GripSize() const { return ::MulDiv(7, parent_.OwnerForm().Dpi(), 96) | 1; }

SIZE EditorCanvas::ClientSize() const {
  RECT client{};
  if (hwnd_) ::GetClientRect(hwnd_, &client);
  return SIZE{client.right, client.bottom};
}

// The window's whole size, as its client area is without scroll bars.
SIZE EditorCanvas::WholeSize() const {
  RECT window{};
  if (hwnd_) ::GetWindowRect(hwnd_, &window);
  return SIZE{window.right - window.left, window.bottom - window.top};
}

SIZE EditorCanvas::PictureSize() const {
  return document_ ? SIZE{document_->Width(), document_->Height()} : SIZE{0, 0};
}

// The window pixels that show `pixels` of the picture, with room for the grips around them.
RECT EditorCanvas::ClientArea(const RECT& pixels) const {
  RECT area = view_.ToClient(pixels);
  const int grip = GripSize();
  ::InflateRect(&area, grip, grip);
  return area;
}

RECT EditorCanvas::SelectionPixels() const {
  RECT pixels{};
  for (editor::MarkId id : document_->Selection())
    if (const editor::Mark* mark = document_->Find(id)) pixels = editor::Union(pixels, editor::PixelBounds(mark->Frame(), 1));
  return pixels;
}

void EditorCanvas::ShowChanges() {
  if (!document_) return;
  if (typing_) {
    if (const editor::Mark* mark = TypedMark()) {
      // Words changed from elsewhere (an undo, a redo): the caret after them.
      if (*mark->Words() != typed_) {
        typed_ = *mark->Words();
        caret_ = editor::WordsCaret{typed_.size(), typed_.size()};
      }
    } else {
      typing_ = 0;  // the mark is gone
    }
  }
  if (!typing_) selectingWords_ = false;
  // The mark being drawn and the frames in boxes along them; the marks' changes in one.
  std::vector<RECT> changed = interaction_->TakeChanged();
  changed.push_back(composite_.Update(*document_));
  std::vector<RECT> highlight = typing_ ? HighlightPixels() : std::vector<RECT>{};
  if (!std::equal(highlight.begin(), highlight.end(), shownHighlight_.begin(), shownHighlight_.end(),
                  [](const RECT& a, const RECT& b) { return ::EqualRect(&a, &b) != FALSE; })) {
    changed.insert(changed.end(), shownHighlight_.begin(), shownHighlight_.end());
    changed.insert(changed.end(), highlight.begin(), highlight.end());
    shownHighlight_ = std::move(highlight);
  }
  const RECT grips = SelectionPixels();
  if (!::EqualRect(&grips, &shownSelection_)) {
    changed.push_back(editor::Union(grips, shownSelection_));
    shownSelection_ = grips;
  }
  const SIZE size = PictureSize();
  if (size.cx != shownSize_.cx || size.cy != shownSize_.cy) {
    // Turned or cropped: the view kept on the picture, the bars set, all of it shown again.
    shownSize_ = size;
    Relayout();
  } else if (hwnd_) {
    // One region of them all: the window is asked once, and repaints only those boxes.
    handles::UniqueHandle<HRGN, ::DeleteObject> region(::CreateRectRgn(0, 0, 0, 0));
    int boxes = 0;
    for (const RECT& pixels : changed) {
      if (Empty(pixels)) continue;
      const RECT area = ClientArea(pixels);
      handles::UniqueHandle<HRGN, ::DeleteObject> box(::CreateRectRgnIndirect(&area));
      if (region && box) ::CombineRgn(region.get(), region.get(), box.get(), RGN_OR);
      ++boxes;
    }
    if (boxes) ::InvalidateRgn(hwnd_, region.get(), FALSE);  // all of it when no region could be made
  }
  PlaceCaret();
  if (Changed) Changed();
}

void EditorCanvas::ZoomTo(double zoom, std::optional<POINT> anchor) {
  if (!document_) return;
  SIZE client = ClientSize();
  view_.ZoomAt(zoom, anchor.value_or(POINT{client.cx / 2, client.cy / 2}));
  Relayout();
  if (Changed) Changed();
}

void EditorCanvas::Fit() {
  if (!document_) return;
  // Fitted, the picture needs no scroll bars: it fits the window as it is without them.
  view_.ZoomAt(editor::View::Fit(PictureSize(), WholeSize()), POINT{0, 0});
  Relayout();
  if (Changed) Changed();
}

void EditorCanvas::Relayout() {
  if (!hwnd_ || settingBars_) return;
  settingBars_ = true;  // the bars coming or going resize the window: its WM_SIZE waits for this
  // The bars first: none where the picture fits the whole window, then each that the room
  // the other leaves makes needed.
  SIZE room = WholeSize();
  for (int pass = 0; pass < 3; ++pass) {
    SetBars(room);
    const SIZE client = ClientSize();
    if (client.cx == room.cx && client.cy == room.cy) break;
    room = client;
  }
  if (document_) {
    view_.Keep(PictureSize(), ClientSize());
    // Window pixels fall on whole picture pixels at whole scales: nothing is stretched by one.
    const editor::PointF origin = view_.Origin();
    const double zoom = view_.Zoom();
    view_.ScrollBy(static_cast<float>(std::round(origin.x * zoom) / zoom - origin.x),
                   static_cast<float>(std::round(origin.y * zoom) / zoom - origin.y));
  }
  SetBars(ClientSize());  // where the view now is
  settingBars_ = false;
  ::InvalidateRect(hwnd_, nullptr, FALSE);
  PlaceCaret();
}

// The bars over the picture at the view's scale, `client` pixels of it shown.
void EditorCanvas::SetBars(SIZE client) {
  const SIZE picture = PictureSize();
  const double zoom = view_.Zoom();
  const editor::PointF origin = view_.Origin();
  auto position = [zoom](float at) { return std::max(0, static_cast<int>(std::lround(at * zoom))); };
  forms::SetScrollBar(hwnd_, SB_HORZ, static_cast<int>(std::lround(picture.cx * zoom)), client.cx, position(origin.x));
  forms::SetScrollBar(hwnd_, SB_VERT, static_cast<int>(std::lround(picture.cy * zoom)), client.cy, position(origin.y));
}

void EditorCanvas::Scroll(int bar, int position) {
  if (!document_) return;
  const editor::PointF origin = view_.Origin();
  const float to = static_cast<float>(position / view_.Zoom());
  view_.ScrollBy(bar == SB_HORZ ? to - origin.x : 0.0f, bar == SB_VERT ? to - origin.y : 0.0f);
  Relayout();
}

void EditorCanvas::Wheel(WPARAM wParam, LPARAM lParam) {
  const int delta = GET_WHEEL_DELTA_WPARAM(wParam);
  const WORD keys = GET_KEYSTATE_WPARAM(wParam);
  if (keys & MK_CONTROL) {
    POINT at{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
    ::ScreenToClient(hwnd_, &at);
    ZoomTo(delta > 0 ? editor::View::StepIn(view_.Zoom()) : editor::View::StepOut(view_.Zoom()), at);
    return;
  }
  const int bar = (keys & MK_SHIFT) ? SB_HORZ : SB_VERT;
  const SIZE client = ClientSize();
  const editor::PointF origin = view_.Origin();
  const double at = (bar == SB_HORZ ? origin.x : origin.y) * view_.Zoom();
  const int step = std::max(1, static_cast<int>((bar == SB_HORZ ? client.cx : client.cy) / 8));
  Scroll(bar, static_cast<int>(std::lround(at)) - delta * step / WHEEL_DELTA);
}

editor::PointF EditorCanvas::PointOf(LPARAM lParam) const {
  return view_.ToPicture(POINT{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)});
}

POINT EditorCanvas::Pixel(LPARAM lParam) const {
  const editor::PointF at = PointOf(lParam);
  return POINT{static_cast<LONG>(std::floor(at.x)), static_cast<LONG>(std::floor(at.y))};
}

void EditorCanvas::CancelDrag() {
  if (!dragging_) return;
  dragging_ = false;
  interaction_->Cancel();
  if (::GetCapture() == hwnd_) ::ReleaseCapture();
  ShowChanges();
}

LRESULT EditorCanvas::HandleMessage(UINT message, WPARAM wParam, LPARAM lParam) {
  const bool open = document_ != nullptr;
  switch (message) {
    case WM_PAINT: {
      std::vector<RECT> areas = forms::UpdateAreas(hwnd_, 512);
      handles::PaintDC dc(hwnd_);
      if (areas.empty()) areas.push_back(dc.area());
      Paint(dc.get(), areas);
      if (fillAfterPaint_ && open) ::SetTimer(hwnd_, kFillTimer, kFillDelayMs, nullptr);
      fillAfterPaint_ = false;
      return 0;
    }
    case WM_ERASEBKGND:
      return 1;
    case WM_TIMER:
      if (wParam != kFillTimer) break;
      ::KillTimer(hwnd_, kFillTimer);
      if (open) composite_.Fill(*document_);  // the first mark then draws at once
      return 0;
    case WM_SIZE:
      Relayout();
      return 0;
    case WM_GETDLGCODE:
      return DLGC_WANTALLKEYS | DLGC_WANTARROWS | DLGC_WANTCHARS;
    case WM_SETCURSOR:
      if (LOWORD(lParam) == HTCLIENT && open) {
        ::SetCursor(::LoadCursorA(nullptr, interaction_->ToolKey() ? IDC_CROSS : IDC_ARROW));
        return TRUE;
      }
      break;
    case WM_LBUTTONDBLCLK:
      // On a mark that shows words, with Select: its words are typed into from now on.
      if (open && !interaction_->ToolKey()) {
        const std::optional<editor::MarkId> hit =
            document_->HitTest(PointOf(lParam), static_cast<float>(GripSize() / view_.Zoom()));
        if (hit && document_->Find(*hit)->Words()) {
          // Again in the words being typed: the word there selected.
          if (typing_ == *hit)
            caret_ = editor::WordAt(*document_->Find(*hit)->Words(), TypedLayout()->IndexAt(Pixel(lParam)));
          else
            StartTyping(*hit, PointOf(lParam));
          document_->Select({*hit});
          ShowChanges();
          return 0;
        }
      }
      [[fallthrough]];
    case WM_LBUTTONDOWN:
      ::SetFocus(hwnd_);
      if (!open) return 0;
      if (const editor::Mark* mark = TypedMark(); mark && mark->Hit(PointOf(lParam), 0)) {
        // In the words being typed: the caret goes there (Shift: the selection to there); a drag selects.
        const size_t index = TypedLayout()->IndexAt(Pixel(lParam));
        caret_.MoveTo(index, (wParam & MK_SHIFT) != 0);
        selectingWords_ = true;
        ::SetCapture(hwnd_);
        ShowChanges();
        return 0;
      }
      typing_ = 0;
      ::SetCapture(hwnd_);
      dragging_ = true;
      interaction_->SetTolerance(static_cast<float>(GripSize() / view_.Zoom()));
      interaction_->Down(PointOf(lParam), editor::Modifiers{(wParam & MK_SHIFT) != 0});
      ShowChanges();
      return 0;
    case WM_MOUSEMOVE:
      if (open && selectingWords_ && TypedMark()) {
        caret_.MoveTo(TypedLayout()->IndexAt(Pixel(lParam)), true);
        ShowChanges();
      } else if (open && dragging_) {
        interaction_->Move(PointOf(lParam));
        ShowChanges();
      }
      return 0;
    case WM_LBUTTONUP:
      if (selectingWords_) {
        selectingWords_ = false;
        ::ReleaseCapture();
      } else if (open && dragging_) {
        dragging_ = false;
        const size_t marks = document_->Count();
        interaction_->Up(PointOf(lParam));
        ::ReleaseCapture();
        // A text or bubble mark just drawn takes the words typed next.
        const std::vector<editor::MarkId>& selection = document_->Selection();
        if (document_->Count() > marks && selection.size() == 1 && document_->Find(selection[0])->Words())
          StartTyping(selection[0], std::nullopt);
        ShowChanges();
      }
      return 0;
    case WM_CHAR:
      if (open && typing_) Type(static_cast<wchar_t>(wParam));
      return 0;
    case WM_CAPTURECHANGED:
      selectingWords_ = false;
      // Taken away mid-drag (a message box, another program): as Esc leaves it.
      if (open && dragging_ && reinterpret_cast<HWND>(lParam) != hwnd_) {
        dragging_ = false;
        interaction_->Cancel();
        ShowChanges();
      }
      return 0;
    case WM_MOUSEWHEEL:
      if (open) Wheel(wParam, lParam);
      return 0;
    case WM_MOUSEHWHEEL:
      if (open) Wheel(MAKEWPARAM(MK_SHIFT, -GET_WHEEL_DELTA_WPARAM(wParam)), lParam);
      return 0;
    case WM_HSCROLL:
    case WM_VSCROLL: {
      const int bar = message == WM_HSCROLL ? SB_HORZ : SB_VERT;
      Scroll(bar, forms::ScrollRequest(hwnd_, bar, wParam, std::max(1, GripSize() * 3)));
      return 0;
    }
    case WM_SETFOCUS:
      ::NotifyWinEvent(EVENT_OBJECT_FOCUS, hwnd_, OBJID_CLIENT, CHILDID_SELF);
      PlaceCaret();
      return 0;
    case WM_KILLFOCUS:
      // The caret is the thread's one: the window that takes the keys makes its own.
      if (caretSize_.cy) ::DestroyCaret();
      caretSize_ = SIZE{};
      return 0;
    case WM_GETOBJECT:
      // A screen reader hears the picture and its size where the keyboard's focus lands on it.
      if (LRESULT answer = forms::AnswerGetObject(hwnd_, wParam, lParam, [this] {
            forms::AccessibleDescription about;
            about.role = ROLE_SYSTEM_GRAPHIC;
            about.name = "Picture";
            if (document_)
              about.description = std::to_string(document_->Width()) + " x " + std::to_string(document_->Height());
            about.focusable = true;
            return about;
          }))
        return answer;
      break;
    default:
      break;
  }
  return ::DefWindowProcW(hwnd_, message, wParam, lParam);
}

// Everything drawn into a bitmap of our own first, then put on the screen: no flicker. In
// bands of rows through one small bitmap kept for it, so that no repaint waits for fresh
// memory the size of the window, and each band is drawn while its pixels are in the cache.
void EditorCanvas::Paint(HDC dc, const std::vector<RECT>& areas) {
  if (!document_) {
    for (const RECT& area : areas) ::FillRect(dc, &area, ::GetSysColorBrush(COLOR_APPWORKSPACE));
    return;
  }
  int widest = 0;
  for (const RECT& area : areas) widest = std::max(widest, static_cast<int>(area.right - area.left));
  constexpr int kBandPixels = 256 * 1024;
  if (band_.Width() < widest) band_ = editor::Canvas::Make(widest, std::max(1, kBandPixels / widest));
  handles::UniqueDC memory(::CreateCompatibleDC(dc));
  if (!memory || !band_) return;
  const editor::draw::Zoomed zoomed{view_.Zoom(), view_.Origin().x, view_.Origin().y, PictureSize()};
  const COLORREF workspace = ::GetSysColor(COLOR_APPWORKSPACE);
  const std::uint32_t background = static_cast<std::uint32_t>(GetRValue(workspace)) << 16 |
                                   static_cast<std::uint32_t>(GetGValue(workspace)) << 8 | GetBValue(workspace);
  handles::Selection selected(memory.get(), band_.Bitmap());
  // Areas near each other in groups, each group shown before the next is drawn: the screen
  // is not given the box around a long thin mark's areas, mostly pixels that did not change.
  RECT group{};
  long long grouped = 0;  // the group's own pixels
  for (const RECT& area : areas) {
    if (Empty(area)) continue;
    const RECT joined = editor::Union(group, area);
    if (grouped > 0 && PixelCount(joined) > 2 * (grouped + PixelCount(area)) + kGroupSlack) {
      forms::ShowDrawnNow(hwnd_);
      group = area;
      grouped = PixelCount(area);
    } else {
      group = joined;
      grouped += PixelCount(area);
    }
    const Source source = SourceFor(area);
    const editor::draw::ZoomedColumns columns(zoomed, area.left, area.right);  // the same for every band
    for (LONG top = area.top; top < area.bottom; top += band_.Height()) {
      const RECT band{area.left, top, area.right, std::min<LONG>(area.bottom, top + band_.Height())};
      ::GdiFlush();  // the last band's drawing and copy are done before its pixels are written
      // Every pixel of the band: the picture's, or the workspace's around it.
      columns.Show(source.pixels, source.at, band.top, band.bottom, band_.Pixels(), background);
      ::SetViewportOrgEx(memory.get(), -band.left, -band.top, nullptr);
      DrawSelection(memory.get());
      ::SetViewportOrgEx(memory.get(), 0, 0, nullptr);
      ::BitBlt(dc, band.left, band.top, band.right - band.left, band.bottom - band.top, memory.get(), 0, 0, SRCCOPY);
    }
  }
}

// The picture's pixels that `area` shows: the composite's, or, where the mark being drawn
// touches them, a piece of it with the mark drawn over.
EditorCanvas::Source EditorCanvas::SourceFor(const RECT& area) {
  Source composite{composite_.Pixels(*document_).Pixels(), POINT{0, 0}};
  const editor::Mark* drawing = interaction_->Drawing();
  if (!drawing) {
    if (!piece_.empty()) std::vector<std::uint32_t>().swap(piece_);  // the drag is over
    return composite;
  }
  const editor::draw::Zoomed zoomed{view_.Zoom(), view_.Origin().x, view_.Origin().y, PictureSize()};
  const RECT pixels = zoomed.Under(area), bounds = drawing->Bounds();
  RECT touched{};
  if (!::IntersectRect(&touched, &bounds, &pixels)) return composite;
  // The piece holds the pixels the mark's look is made from, shown or not, so that the part
  // in view looks as it will once drawn.
  const RECT picture{0, 0, document_->Width(), document_->Height()}, reads = drawing->Reads();
  RECT around{};
  ::IntersectRect(&around, &reads, &picture);
  const RECT made = editor::Union(pixels, around);
  const int madeWidth = made.right - made.left, madeHeight = made.bottom - made.top;
  const size_t count = static_cast<size_t>(madeWidth) * static_cast<size_t>(madeHeight);
  try {
    if (piece_.size() < count) piece_.resize(count);
  } catch (const std::bad_alloc&) {
    return composite;  // the mark shows when it is drawn
  }
  const editor::draw::Surface all = composite.pixels;
  const editor::draw::Surface part{reinterpret_cast<std::uint8_t*>(piece_.data()), madeWidth * 4, madeWidth,
                                   madeHeight};
  for (int y = 0; y < madeHeight; ++y)
    std::memcpy(part.Row(y), all.Row(made.top + y) + made.left, static_cast<size_t>(madeWidth) * 4);
  editor::draw::SurfacePainter painter(part, POINT{made.left, made.top});
  drawing->Draw(painter, document_->ContextOver(*drawing));
  return Source{part, POINT{made.left, made.top}};
}

// The selected marks' frames with their grips, the band being dragged and the crop frame.
void EditorCanvas::DrawSelection(HDC dc) {
  handles::UniquePen dotted(::CreatePen(PS_DOT, 1, RGB(0, 0, 0)));
  handles::Selection pen(dc, dotted.get());
  handles::Selection brush(dc, ::GetStockObject(NULL_BRUSH));
  ::SetBkMode(dc, OPAQUE);
  ::SetBkColor(dc, RGB(255, 255, 255));
  auto outline = [&](const editor::RectF& frame) {
    const editor::PointF a = view_.ToClient(editor::PointF{frame.left, frame.top});
    const editor::PointF b = view_.ToClient(editor::PointF{frame.right, frame.bottom});
    ::Rectangle(dc, static_cast<int>(std::floor(a.x)), static_cast<int>(std::floor(a.y)),
                static_cast<int>(std::ceil(b.x)) + 1, static_cast<int>(std::ceil(b.y)) + 1);
  };
  // The words selected while typing, inverted: in the window only, never on the picture.
  for (const RECT& pixels : shownHighlight_) {
    const RECT area = view_.ToClient(pixels);
    ::PatBlt(dc, area.left, area.top, area.right - area.left, area.bottom - area.top, DSTINVERT);
  }
  if (std::optional<editor::RectF> band = interaction_->Band()) outline(*band);
  const int half = GripSize() / 2;
  auto gripped = [&](const editor::RectF& frame) {
    outline(frame);
    for (int grip = 0; grip < editor::kGrips; ++grip) {
      const editor::PointF at = view_.ToClient(editor::GripPoint(frame, grip));
      const int x = static_cast<int>(std::lround(at.x)), y = static_cast<int>(std::lround(at.y));
      RECT square{x - half, y - half, x + half + 1, y + half + 1};
      ::FillRect(dc, &square, static_cast<HBRUSH>(::GetStockObject(BLACK_BRUSH)));
      ::InflateRect(&square, -1, -1);
      ::FillRect(dc, &square, static_cast<HBRUSH>(::GetStockObject(WHITE_BRUSH)));
    }
  };
  for (editor::MarkId id : document_->Selection())
    if (const editor::Mark* mark = document_->Find(id)) gripped(mark->Frame());
  if (const std::optional<editor::RectF>& crop = interaction_->Crop()) gripped(*crop);
}
