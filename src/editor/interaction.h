// What the pointer and the keys do to the document, apart from any window: the window turns
// its messages into picture points and calls these, then shows again what TakeChanged names
// and what the composite's Update redrew, with the mark being drawn and the selection's band
// over it (Composite::Show).
//
// With a tool, a drag draws a new mark: a preview until the button is released, then one step
// of the history. With no tool (Select), a press on a selected mark's grip resizes it, on a
// mark selects it (Shift adds or takes it away) and a drag moves the selection; on the bare
// picture a drag selects the marks wholly inside its band. A move or a resize is one step,
// however many pointer moves it took. With Crop, a drag sets the crop frame (cropframe.h)
// and ApplyCrop crops the picture to it. Points are taken to whole pixels, so that a shape's
// straight edges fall between pixels.
#pragma once

#include <windows.h>

#include <map>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

#include "editor/cropframe.h"
#include "editor/document.h"
#include "editor/geometry.h"
#include "editor/mark.h"
#include "editor/style.h"

namespace editor {

// The key that picks Crop: a tool of the pointer, though it makes no mark.
constexpr char kCropKey = 'C';

struct Modifiers {
  bool shift = false;
};

class Interaction {
 public:
  explicit Interaction(Document& document) : document_(document) {}

  // The tool of `key` ('R', 'E', ..., kCropKey), or 0 for Select; a key that picks no tool
  // picks Select. A crop frame goes with its tool.
  void SetTool(char key);
  char ToolKey() const { return tool_; }
  // Each tool's style, from the tool table's until changed.
  Style& StyleOf(char key);
  // How far from a mark or a grip a press still picks it, in picture pixels: the window sets
  // it from its zoom and DPI.
  void SetTolerance(float pixels) { tolerance_ = pixels; }

  void Down(PointF at, Modifiers modifiers);
  void Move(PointF at);
  void Up(PointF at);
  // Esc during a drag: a mark being drawn is dropped, a move or resize stays where it got to.
  void Cancel();
  // The arrow keys: the selection by whole pixels, each press a step.
  void Nudge(int dx, int dy) { document_.Move(document_.Selection(), static_cast<float>(dx), static_cast<float>(dy)); }

  // What the window draws over the composite.
  const Mark* Drawing() const { return drawing_.get(); }
  std::optional<RectF> Band() const { return band_; }
  const std::optional<RectF>& Crop() const { return crop_.Frame(); }
  // Enter with Crop: the picture cropped to the frame (one step of the history), then Select;
  // false, and nothing changed, without a frame.
  bool ApplyCrop();
  // Boxes of the pixels where those changed since the last call; none when nothing did.
  std::vector<RECT> TakeChanged() { return std::exchange(changed_, {}); }

 private:
  enum class Mode { Idle, Drawing, Moving, Resizing, Banding, Cropping };
  static PointF Whole(PointF p);
  void Show(const RECT& pixels);
  void Show(const std::vector<RECT>& pixels);
  void ShowOutline(const RectF& frame);
  void ShowBand();
  void ShowCrop();

  Document& document_;
  char tool_ = 0;
  std::map<char, Style> styles_;
  float tolerance_ = 4;
  Mode mode_ = Mode::Idle;
  std::unique_ptr<Mark> drawing_;
  std::optional<RectF> band_;
  CropFrame crop_;
  PointF start_;
  PointF moved_;           // how far a move has taken the selection so far
  MarkId resizing_ = 0;
  int grip_ = -1;
  RectF startFrame_;
  std::vector<RECT> changed_;
};

}  // namespace editor
