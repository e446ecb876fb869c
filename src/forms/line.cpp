#include "forms/line.h"

#include <algorithm>
#include <cstdlib>

#include "forms/container.h"
#include "handles/handle.h"

namespace forms {

namespace {

// The rectangle in twips that the two end points span.
Twips Span(const LineDesign& d) {
  return Twips{std::min(d.x1, d.x2), std::min(d.y1, d.y2), std::abs(d.x2 - d.x1),
               std::abs(d.y2 - d.y1)};
}

}  // namespace

Line::Line(Container& parent, LineDesign design)
    : Windowless(parent, Span(design), design.visible), design_(design) {}

bool Line::Flat() const {
  return std::abs(design_.x2 - design_.x1) >= std::abs(design_.y2 - design_.y1);
}

RECT Line::Extent() const {
  RECT r = PixelRect();
  int extra = std::max(design_.width, 1) - 1;
  // Both end points belong to the line, so the far edges are one pixel further.
  return RECT{r.left, r.top, r.right + 1 + (Flat() ? 0 : extra), r.bottom + 1 + (Flat() ? extra : 0)};
}

void Line::OnVisibleChanged() { parent_.Invalidate(Extent()); }

void Line::Paint(HDC dc) const {
  if (design_.style == PS_NULL) return;
  POINT from{parent_.ToPixels(design_.x1), parent_.ToPixels(design_.y1)};
  POINT to{parent_.ToPixels(design_.x2), parent_.ToPixels(design_.y2)};
  handles::UniquePen pen(::CreatePen(design_.style, 1, design_.color));
  handles::Selection selected(dc, pen.get());
  int oldMode = ::SetBkMode(dc, TRANSPARENT);  // the gaps of a dashed line show through
  bool flat = Flat();
  for (int i = 0; i < std::max(design_.width, 1); ++i) {
    POINT step{flat ? 0 : i, flat ? i : 0};
    ::MoveToEx(dc, from.x + step.x, from.y + step.y, nullptr);
    ::LineTo(dc, to.x + step.x, to.y + step.y);
    ::SetPixelV(dc, to.x + step.x, to.y + step.y, design_.color);  // LineTo leaves it out
  }
  ::SetBkMode(dc, oldMode);
}

}  // namespace forms
