/*
 * Asks for a border's width or a drop shadow's size, with its colour, through one reused dialog.
 * Ask relabels the shared controls for the kind, seeds them from `start`, and returns the Choice
 * that only OK sets. The colour is held in `colour_` and is drawn as a swatch by PaintBackground.
 * The colour button changes `colour_` and repaints.
 */
#include "editorwindow/frmSurround.h"

#include <string>

#include "editorwindow/modColour.h"
#include "forms/app.h"
#include "handles/handle.h"

namespace {

forms::FormDesign SurroundDesign() {
  forms::FormDesign design;
  design.caption = "Border";
  design.width = 4140;
  design.height = 2010;
  return design;
}

// The swatch beside the colour button, in twips.
constexpr forms::Twips kSwatch{2190, 780, 960, 375};

}  // namespace

std::optional<frmSurround::Choice> frmSurround::Ask(HWND owner, Kind kind, Choice start) {
  static frmSurround form;
  form.kind_ = kind;
  // Taken from `start` on each call, so the colour left over from the last use of the dialog never
  // carries over.
  form.colour_ = start.colour;
  form.answer_.reset();
  form.Load();
  const bool border = kind == Kind::Border;
  ::SetWindowTextA(form.hwnd(), border ? "Border" : "Drop Shadow");
  form.lblSize.SetCaption(border ? "Width:" : "Size:");
  ::SetWindowTextA(form.cmdColour.hwnd(), border ? "&Colour..." : "&Background...");
  form.txtSize.SetText(std::to_string(start.size));
  ::SendMessageA(form.txtSize.hwnd(), EM_SETSEL, 0, -1);
  form.ShowModal(owner);
  return form.answer_;
}

frmSurround::frmSurround() : Form(SurroundDesign()) {
  cmdColour.Click = [this] { cmdColour_Click(); };
  cmdOK.Click = [this] { cmdOK_Click(); };
  cmdCancel.Click = [this] { Unload(); };
}

void frmSurround::PaintBackground(HDC dc, const RECT& client) {
  Form::PaintBackground(dc, client);
  // The swatch is converted from twips to pixels at each paint, so it follows the form's current
  // scale.
  const RECT swatch{ToPixels(kSwatch.left), ToPixels(kSwatch.top), ToPixels(kSwatch.left + kSwatch.width),
                    ToPixels(kSwatch.top + kSwatch.height)};
  handles::UniqueBrush brush(::CreateSolidBrush(colour_));
  ::FillRect(dc, &swatch, brush.get());
  ::FrameRect(dc, &swatch, static_cast<HBRUSH>(::GetStockObject(BLACK_BRUSH)));
}

void frmSurround::cmdColour_Click() {
  // A cancelled colour choice leaves `colour_` and the swatch unchanged.
  if (std::optional<COLORREF> colour = modColour::Choose(hwnd(), colour_)) {
    colour_ = *colour;
    InvalidateAll();
  }
}

void frmSurround::cmdOK_Click() {
  const std::optional<long> size = txtSize.WholeNumber();
  // Anything that is not a whole number from 1 to kLargest keeps the dialog open, with focus back
  // on the size box.
  if (!size || *size < 1 || *size > kLargest) {
    forms::MsgBox(std::string(kind_ == Kind::Border ? "The border's width" : "The shadow's size") +
                      " is a whole number of pixels from 1 to " + std::to_string(kLargest) + ".",
                  MB_OK | MB_ICONEXCLAMATION, kind_ == Kind::Border ? "Border" : "Drop Shadow");
    ::SetFocus(txtSize.hwnd());
    return;
  }
  answer_ = Choice{static_cast<int>(*size), colour_};
  Unload();
}
