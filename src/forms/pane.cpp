#include "forms/pane.h"

#include "forms/app.h"
#include "forms/form.h"
#include "handles/handle.h"

namespace forms {

Pane::Pane(Container& parent, Twips rect, int tabIndex, const char* caption, bool tabStop)
    : Windowed(parent, rect, tabIndex, true), caption_(caption), tabStop_(tabStop) {}

// A pane that ends before its form's window: its window stops reaching it first.
Pane::~Pane() {
  if (hwnd_) ::SetWindowLongPtrA(hwnd_, GWLP_USERDATA, 0);
}

void Pane::Create() {
  // Double-clicks only where one is handled: elsewhere a quick second click stays a click.
  const char* windowClass = DblClick ? RegisterClass("PictorelPaneDblClk", CS_DBLCLKS, nullptr)
                                     : RegisterClass("PictorelPane", 0, nullptr);
  CreateChild(windowClass, caption_, WS_CLIPCHILDREN | (tabStop_ ? WS_TABSTOP : 0u),
              WS_EX_CONTROLPARENT, static_cast<Container*>(this));
}

void Pane::ResetToDesign() {
  Windowed::ResetToDesign();
  ResetChildren();
}

LRESULT Pane::HandleMessage(UINT message, WPARAM wParam, LPARAM lParam) {
  // Menu and keyboard commands belong to the form.
  if (message == WM_COMMAND && lParam == 0)
    return ::SendMessageA(OwnerForm().hwnd(), message, wParam, lParam);
  return Container::HandleMessage(message, wParam, lParam);
}

AccessibleDescription Pane::AccessibleInfo() {
  if (Accessibility) return Accessibility();
  return Container::AccessibleInfo();
}

Frame::Frame(Container& parent, FrameDesign design)
    : Pane(parent, design.rect, design.tabIndex, design.caption, false) {}

// A group box, named with its caption, as the system's own would be.
AccessibleDescription Frame::AccessibleInfo() {
  AccessibleDescription about = Pane::AccessibleInfo();
  about.role = ROLE_SYSTEM_GROUPING;
  return about;
}

void Frame::PaintBackground(HDC dc, const RECT& client) {
  ::FillRect(dc, &client, ::GetSysColorBrush(COLOR_BTNFACE));
  handles::Selection font(dc, OwnerForm().Font());
  TEXTMETRICA metrics{};
  ::GetTextMetricsA(dc, &metrics);
  // The etched border runs through the middle of the caption, which interrupts it.
  RECT border{client.left, client.top + metrics.tmHeight / 2, client.right, client.bottom};
  ::DrawEdge(dc, &border, EDGE_ETCHED, BF_RECT);
  SIZE text{};
  ::GetTextExtentPoint32A(dc, caption_, lstrlenA(caption_), &text);
  int inset = ::MulDiv(8, OwnerForm().Dpi(), 96);
  RECT label{client.left + inset - 2, client.top, client.left + inset + text.cx + 2,
             client.top + metrics.tmHeight};
  ::FillRect(dc, &label, ::GetSysColorBrush(COLOR_BTNFACE));
  int oldMode = ::SetBkMode(dc, TRANSPARENT);
  COLORREF oldColor = ::SetTextColor(dc, ::GetSysColor(COLOR_BTNTEXT));
  ::TextOutA(dc, client.left + inset, client.top, caption_, lstrlenA(caption_));
  ::SetTextColor(dc, oldColor);
  ::SetBkMode(dc, oldMode);
}

PictureBox::PictureBox(Container& parent, PictureBoxDesign design)
    : Pane(parent, design.rect, design.tabIndex, "", true), design_(design), picture_(design.picture) {}

void PictureBox::SetPicture(const picture::Picture& picture) {
  picture_ = picture;
  InvalidateAll();
  if (Change) Change();
}

void PictureBox::ResetToDesign() {
  Pane::ResetToDesign();
  picture_ = design_.picture;
}

void PictureBox::PaintBackground(HDC dc, const RECT& client) {
  // Artwork gives way to a high-contrast theme's button face.
  bool themed = design_.artwork && Screen::HighContrast();
  handles::UniqueBrush back(::CreateSolidBrush(themed ? ::GetSysColor(COLOR_BTNFACE) : design_.backColor));
  ::FillRect(dc, &client, back.get());
  if (!picture_ || themed) return;
  int dpi = OwnerForm().Dpi();
  if (design_.artwork && dpi != 96 && picture_.SameObject(design_.picture)) {
    // A smooth gradient stretched smoothly stays smooth: no 96-DPI corner with black beside it.
    SIZE size = picture_.PixelSize();
    RECT scaled{0, 0, ::MulDiv(size.cx, dpi, 96), ::MulDiv(size.cy, dpi, 96)};
    picture_.DrawStretched(dc, scaled);
  } else {
    picture_.Draw(dc, 0, 0, client);
  }
}

}  // namespace forms
