/*
 * Keeps a run-time caption apart from the design's and paints it word-wrapped in the label's
 * rectangle. A label with its own face creates its font lazily and remakes it whenever the form's
 * DPI differs from the one it was made at. Without a face it borrows the form's font.
 */
#include "forms/label.h"

#include <cmath>

#include "forms/app.h"
#include "forms/container.h"
#include "forms/form.h"

namespace forms {

Label::Label(Container& parent, LabelDesign design)
    : Windowless(parent, design.rect, design.visible), design_(design), caption_(design.caption) {}

void Label::SetCaption(const std::string& caption) {
  caption_ = caption;
  if (Visible()) parent_.Invalidate(PixelRect());
}

HFONT Label::Font() const {
  Form& form = parent_.OwnerForm();
  if (!design_.font.face) return form.Font();
  if (!font_ || fontDpi_ != form.Dpi()) {
    fontDpi_ = form.Dpi();
    LOGFONTA lf{};
    // A negative height asks for the character height in pixels: 9 points at 144 DPI gives
    // -lround(9 * 144 / 72) = -18.
    lf.lfHeight = -static_cast<LONG>(std::lround(design_.font.points * static_cast<float>(fontDpi_) / 72.0f));
    lf.lfWeight = design_.font.bold ? FW_BOLD : FW_NORMAL;
    lf.lfCharSet = DEFAULT_CHARSET;
    lf.lfQuality = DEFAULT_QUALITY;
    lstrcpynA(lf.lfFaceName, design_.font.face, LF_FACESIZE);
    font_.reset(::CreateFontIndirectA(&lf));
  }
  return font_.get();
}

void Label::Paint(HDC dc) const {
  HFONT font = Font();
  RECT r = PixelRect();
  if (!design_.transparent) ::FillRect(dc, &r, ::GetSysColorBrush(COLOR_BTNFACE));
  // The old font, background mode and text colour are put back afterwards, leaving the caller's DC
  // as it was.
  HGDIOBJ oldFont = ::SelectObject(dc, font);
  int oldMode = ::SetBkMode(dc, TRANSPARENT);
  // A high-contrast theme's text colour, over the theme's face, replaces the design's.
  COLORREF oldColor = ::SetTextColor(
      dc, design_.foreColor == CLR_INVALID || Screen::HighContrast() ? ::GetSysColor(COLOR_BTNTEXT)
                                                                       : design_.foreColor);
  std::wstring caption = Widen(caption_);
  ::DrawTextW(dc, caption.c_str(), static_cast<int>(caption.size()), &r, kTextFormat);
  ::SetTextColor(dc, oldColor);
  ::SetBkMode(dc, oldMode);
  ::SelectObject(dc, oldFont);
}

void Label::ResetToDesign() {
  Windowless::ResetToDesign();
  caption_ = design_.caption;
}

}  // namespace forms
