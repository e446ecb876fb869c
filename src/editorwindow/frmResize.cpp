/*
 * Asks for a picture's new size through one dialog that is kept and reused between calls. Ask
 * resets the answer, loads the form, fills the boxes quietly and shows it modally; only OK sets
 * the answer it returns. Each box's change handler recomputes the others through Along, and
 * `updating_` stops those writes from setting off further handlers. OK accepts only whole numbers
 * from 1 to Document::kMaxSide for both sides.
 */
#include "editorwindow/frmResize.h"

#include <algorithm>
#include <cmath>

#include "editor/document.h"
#include "forms/app.h"

namespace {

forms::FormDesign ResizeDesign() {
  forms::FormDesign design;
  design.caption = "Resize";
  design.width = 4140;
  design.height = 2580;
  return design;
}

// `value` of `from` as much of `to`, rounded, at least 1.
long long Along(long value, int from, int to) {
  return std::max(1LL, static_cast<long long>(std::floor(static_cast<double>(value) * to / from + 0.5)));
}

}  // namespace

std::optional<SIZE> frmResize::Ask(HWND owner, SIZE size) {
  static frmResize form;
  form.size_ = size;
  // The form is static, so a Cancel after an earlier OK would otherwise return the old size.
  form.answer_.reset();
  form.Load();
  form.chkKeepRatio.SetValue(true);
  // Filled quietly so that seeding the percent box does not overwrite the width and height from
  // the percent.
  form.SetQuietly(form.txtPercent, "100");
  form.SetQuietly(form.txtWidth, std::to_string(size.cx));
  form.SetQuietly(form.txtHeight, std::to_string(size.cy));
  form.ShowModal(owner);
  return form.answer_;
}

frmResize::frmResize() : Form(ResizeDesign()) {
  txtPercent.Change = [this] { txtPercent_Change(); };
  txtWidth.Change = [this] { txtWidth_Change(); };
  txtHeight.Change = [this] { txtHeight_Change(); };
  cmdOK.Click = [this] { cmdOK_Click(); };
  cmdCancel.Click = [this] { Unload(); };
}

void frmResize::SetQuietly(forms::TextBox& box, const std::string& text) {
  updating_ = true;
  box.SetText(text);
  updating_ = false;
}

// A percent scales both sides, whether the ratio is kept or not.
void frmResize::txtPercent_Change() {
  if (updating_) return;
  const std::optional<long> percent = txtPercent.WholeNumber();
  // Text that is not a number, or a percent under 1, leaves the other boxes as they were.
  if (!percent || *percent < 1) return;
  SetQuietly(txtWidth, std::to_string(Along(*percent, 100, size_.cx)));
  SetQuietly(txtHeight, std::to_string(Along(*percent, 100, size_.cy)));
}

void frmResize::txtWidth_Change() {
  const std::optional<long> width = txtWidth.WholeNumber();
  // With the ratio unticked, a typed width changes nothing else.
  if (updating_ || !width || !chkKeepRatio.Value()) return;
  // For an 800×600 picture, a width of 400 gives a height of 300 and 50 percent.
  SetQuietly(txtHeight, std::to_string(Along(*width, size_.cx, size_.cy)));
  SetQuietly(txtPercent, std::to_string(Along(*width, size_.cx, 100)));
}

void frmResize::txtHeight_Change() {
  const std::optional<long> height = txtHeight.WholeNumber();
  if (updating_ || !height || !chkKeepRatio.Value()) return;
  SetQuietly(txtWidth, std::to_string(Along(*height, size_.cy, size_.cx)));
  SetQuietly(txtPercent, std::to_string(Along(*height, size_.cy, 100)));
}

void frmResize::cmdOK_Click() {
  const std::optional<long> width = txtWidth.WholeNumber(), height = txtHeight.WholeNumber();
  constexpr int kMax = editor::Document::kMaxSide;
  if (!width || !height || *width < 1 || *height < 1 || *width > kMax || *height > kMax) {
    forms::MsgBox("The width and the height are whole numbers of pixels from 1 to " + std::to_string(kMax) + ".",
                  MB_OK | MB_ICONEXCLAMATION, "Resize");
    ::SetFocus((width && *width >= 1 && *width <= kMax ? txtHeight : txtWidth).hwnd());
    return;
  }
  answer_ = SIZE{static_cast<LONG>(*width), static_cast<LONG>(*height)};
  Unload();
}
