// The editor's style controls: each tool's style read at the monitor's scale, what a change
// of style goes to, the style it starts from, and the buttons that offer it.
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

#include "editor/styles.h"
#include "editor/toolbox.h"
#include "editorwindow/frmEditor.h"
#include "editorwindow/modColour.h"
#include "editorwindow/modFont.h"
#include "handles/handle.h"
#include "options/modOptions.h"

namespace {

// A DPI as a scale of the 96 that start widths and sizes are given for.
float Scale(int dpi) { return static_cast<float>(dpi) / 96.0f; }

// The line widths that Thinner and Thicker step through.
constexpr float kWidths[] = {1, 2, 3, 4, 6, 8, 12, 16, 24, 32};

float NextWidth(float width, bool thicker) {
  if (thicker) {
    for (float step : kWidths)
      if (step > width) return step;
    return width;
  }
  for (size_t i = std::size(kWidths); i-- > 0;)
    if (kWidths[i] < width) return kWidths[i];
  return width;
}

// Where the selected marks that show `part` (any part: ~0u) are in the document, lowest first:
// once along the marks, not a search for each selected one, as the buttons ask on every
// pointer move of a drag of perhaps a thousand selected marks.
std::vector<size_t> SelectedShowing(const editor::Document& document, unsigned part) {
  std::vector<size_t> places;
  if (document.Selection().empty()) return places;
  std::vector<editor::MarkId> selected(document.Selection());
  std::sort(selected.begin(), selected.end());
  for (size_t i = 0; i < document.Count(); ++i)
    if (std::binary_search(selected.begin(), selected.end(), document.IdAt(i)) &&
        (editor::PartsOf(document.At(i).Key()) & part))
      places.push_back(i);
  return places;
}

}  // namespace

void frmEditor::ReadStyles() {
  handles::UniqueKey key = modOptions::OpenKey(false);
  for (const editor::Tool& tool : editor::Tools())
    canvas.Interaction().StyleOf(tool.key) = editor::ReadStyle(key.get(), tool.key, Scale(Dpi()));
}

// Moved to a monitor of another scale: each tool's style that is still what the editor
// started with takes that scale's start values; one the user changed stays.
void frmEditor::FollowScale(int dpi) {
  if (!canvas.IsOpen()) return;
  handles::UniqueKey key = modOptions::OpenKey(false);
  for (const editor::Tool& tool : editor::Tools()) {
    editor::Style& style = canvas.Interaction().StyleOf(tool.key);
    if (style == editor::ReadStyle(key.get(), tool.key, Scale(Dpi())))
      style = editor::ReadStyle(key.get(), tool.key, Scale(dpi));
  }
}

// A change of `part` of the style: to the tool's style (remembered between runs) and to each
// selected mark, whose tool remembers it too; only where the marks show that part, so that no
// undo step changes what nobody sees. One step for every mark.
void frmEditor::Restyle(unsigned part, const std::function<void(editor::Style&)>& change) {
  if (!canvas.IsOpen()) return;  // closed while a dialog was open
  editor::Interaction& interaction = canvas.Interaction();
  editor::Document& document = canvas.Document();
  handles::UniqueKey key = modOptions::OpenKey(true);
  auto remember = [&](char tool, const editor::Style& style) {
    interaction.StyleOf(tool) = style;
    if (key) editor::WriteStyle(key.get(), tool, style);
  };
  if (const char tool = interaction.ToolKey(); editor::PartsOf(tool) & part) {
    editor::Style style = interaction.StyleOf(tool);
    change(style);
    remember(tool, style);
  }
  const std::vector<size_t> places = SelectedShowing(document, part);
  std::vector<editor::MarkId> restyled;
  for (size_t place : places) restyled.push_back(document.IdAt(place));
  document.Restyle(restyled, change);
  for (size_t place : places)  // a restyle moves no mark
    remember(document.At(place).Key(), document.At(place).GetStyle());
  Edited();
}

// The style a change of `part` starts from: the lowest selected mark's that shows it, else the
// tool's; none where neither shows it (Select, nothing selected).
const editor::Style* frmEditor::StyleInUse(unsigned part) {
  const editor::Document& document = canvas.Document();
  const std::vector<size_t> places = SelectedShowing(document, part);
  if (!places.empty()) return &document.At(places.front()).GetStyle();
  const char tool = canvas.Interaction().ToolKey();
  return editor::PartsOf(tool) & part ? &canvas.Interaction().StyleOf(tool) : nullptr;
}

// What a style change would show on: the tool's marks to come and the selected ones, as
// Restyle changes both.
unsigned frmEditor::PartsInUse() {
  unsigned parts = editor::PartsOf(canvas.Interaction().ToolKey());
  const editor::Document& document = canvas.Document();
  for (size_t place : SelectedShowing(document, ~0u)) parts |= editor::PartsOf(document.At(place).Key());
  return parts;
}

// The system's colour dialog for the line or the fill; a fill colour chosen turns the fill on.
void frmEditor::ChooseColour(bool fill) {
  const editor::Style* style = StyleInUse(fill ? editor::kFillColour : editor::kLineColour);
  if (!style) return;  // nothing to colour
  const std::optional<COLORREF> colour = modColour::Choose(hwnd(), fill ? style->fill : style->line);
  if (colour) SetColour(fill, *colour);
}

// A swatch's click: the line colour, or with Shift the fill; the fill where no mark in use has
// a line (a redact box), so that a swatch offered always does something.
void frmEditor::SwatchClicked(bool shift, COLORREF colour) {
  SetColour(shift || !(PartsInUse() & editor::kLineColour), colour);
}

void frmEditor::SetColour(bool fill, COLORREF colour) {
  Restyle(fill ? editor::kFillColour : editor::kLineColour, [fill, colour](editor::Style& s) {
    if (fill)
      s.fill = colour, s.filled = true;
    else
      s.line = colour;
  });
}

void frmEditor::ChooseFont() {
  const editor::Style* style = StyleInUse(editor::kFont);
  if (!style) return;
  const std::optional<editor::Font> font = modFont::Choose(hwnd(), style->font);
  if (font) Restyle(editor::kFont, [&font](editor::Style& s) { s.font = *font; });
}

// `steps` widths thicker (thinner where less than 0), as one step of undo.
void frmEditor::StepWidth(int steps) {
  Restyle(editor::kWidth, [steps](editor::Style& s) {
    for (int i = 0; i < std::abs(steps); ++i) s.width = NextWidth(s.width, steps > 0);
  });
}

// The width a change starts from, on its button and in its name for a reader: "Width 3".
void frmEditor::ShowWidth() {
  const editor::Style* style = StyleInUse(editor::kWidth);
  std::string shown;
  if (style) {
    // In tenths where it has them ("2.5"); made by hand, a float's printf costs the program 30 KB.
    const long tenths = std::lround(style->width * 10);
    shown = " " + std::to_string(tenths / 10) + (tenths % 10 ? "." + std::to_string(tenths % 10) : "");
  }
  toolbar.SetCaption(widthButton_, "Width" + shown, "Line Width" + shown);
}

// The style's buttons offered as the tool and the selection show them, the width on its own.
void frmEditor::ShowStyle() {
  const unsigned parts = PartsInUse();
  for (const auto& [button, changes] : styleButtons_) toolbar.SetEnabled(button, (parts & changes) != 0);
  ShowWidth();
}
