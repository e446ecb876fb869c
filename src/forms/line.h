// A windowless line between two points, drawn by its container in z-order like the other
// windowless controls. It takes no mouse input: clicks reach whatever lies under it.
#pragma once

#include "forms/control.h"

namespace forms {

struct LineDesign {
  int x1 = 0, y1 = 0, x2 = 0, y2 = 0;  // end points in twips, both part of the line
  COLORREF color = RGB(0, 0, 0);
  int width = 1;                       // in pixels, at every DPI
  int style = PS_SOLID;                // a pen style; PS_NULL draws nothing
  bool visible = true;
};

class Line : public Windowless {
 public:
  Line(Container& parent, LineDesign design);

  void Paint(HDC dc) const override;
  bool TakesMouse() const override { return false; }

 protected:
  void OnVisibleChanged() override;

 private:
  // A wide line is the thin line repeated, one pixel further each time, below a line that
  // runs more across than down and right of any other; at any DPI the first copy lies
  // through the end points, so where it starts never depends on how GDI centres wide pens.
  bool Flat() const;
  RECT Extent() const;  // every pixel it covers, in the container's client pixels

  LineDesign design_;
};

}  // namespace forms
