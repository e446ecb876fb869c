// Marks that are a line along points (line, freehand, highlighter): one class, told apart by
// its key, how it goes onto the picture and whether a drag adds points or moves the end.
#pragma once

#include "editor/mark.h"

namespace editor::tools {

// The pixels and the pick of a line `width` wide along `points` (round ends).
RECT StrokeBounds(const Contour& points, float width);
bool StrokeHit(PointF at, const Contour& points, float width, float tolerance);

class PathMark : public MarkOf<PathMark> {
 public:
  enum class Drag { MovesEnd, AddsPoints };
  PathMark(const Style& style, char key, Blend blend, Drag drag)
      : MarkOf(style), key_(key), blend_(blend), drag_(drag) {}

  char Key() const override { return key_; }
  void Start(PointF at) override;
  std::vector<RECT> Move(PointF to) override;
  bool End() override;
  void Draw(Painter& painter, const DrawContext& context) const override;
  RECT Bounds() const override { return StrokeBounds(points_, style_.width); }
  std::vector<RECT> Covers() const override { return StrokeCovers(points_, false, style_.width); }
  bool Hit(PointF at, float tolerance) const override { return StrokeHit(at, points_, style_.width, tolerance); }

 private:
  char key_;
  Blend blend_;
  Drag drag_;
};

}  // namespace editor::tools
