// Where the overlay's aids go and what they say, and what a click takes: the magnifier and
// the label whole on their monitor and never over the pointer, wherever the pointer and the
// selection are; the front window under a point, else the monitor.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "selection/modOverlayAids.h"
#include "selection/modWindowList.h"

namespace {

using modOverlayAids::Metrics;

std::string Text(const RECT& r) {
  return std::to_string(r.left) + "," + std::to_string(r.top) + "," + std::to_string(r.right) + "," +
         std::to_string(r.bottom);
}

bool Whole(const RECT& r, const RECT& monitor) {
  return r.left >= monitor.left && r.top >= monitor.top && r.right <= monitor.right && r.bottom <= monitor.bottom;
}

bool Overlap(const RECT& a, const RECT& b) {
  RECT both{};
  return ::IntersectRect(&both, &a, &b) != FALSE;
}

// The pointer's arrow as the aids keep clear of it.
RECT Arrow(POINT p, const Metrics& m) { return RECT{p.x - 1, p.y - 1, p.x + m.pointer.cx, p.y + m.pointer.cy}; }

}  // namespace

TEST(OverlayAids, MagnifierBesideThePointerGoesToTheOtherSideAtAMonitorsEdges) {
  const Metrics m = Metrics::ForDpi(96, 16);
  const SIZE size = modOverlayAids::MagnifierSize(m);
  EXPECT_EQ(size.cx, 15 * 8 + 2);
  EXPECT_EQ(size.cy, size.cx + m.textBand);
  const RECT monitor{-1024, 256, 0, 1024};  // a monitor left of the primary, lower down
  struct Case {
    POINT pointer;
    bool right, below;
  } cases[] = {
      {{-900, 400}, true, true},   {{-10, 400}, false, true},  {{-900, 1020}, true, false},
      {{-1, 1023}, false, false},  {{-1024, 256}, true, true}, {{-500, 900}, true, false},
  };
  for (const Case& c : cases) {
    RECT r = modOverlayAids::PlaceMagnifier(c.pointer, size, monitor, m);
    SCOPED_TRACE(std::to_string(c.pointer.x) + "," + std::to_string(c.pointer.y) + " -> " + Text(r));
    EXPECT_EQ(r.right - r.left, size.cx);
    EXPECT_EQ(r.bottom - r.top, size.cy);
    EXPECT_TRUE(Whole(r, monitor));
    EXPECT_FALSE(Overlap(r, Arrow(c.pointer, m)));
    EXPECT_EQ(r.left > c.pointer.x, c.right);
    EXPECT_EQ(r.top > c.pointer.y, c.below);
  }
  // Every place on the monitor, in steps: always whole, never over the pointer.
  for (LONG x = monitor.left; x < monitor.right; x += 37)
    for (LONG y = monitor.top; y < monitor.bottom; y += 29) {
      RECT r = modOverlayAids::PlaceMagnifier(POINT{x, y}, size, monitor, m);
      ASSERT_TRUE(Whole(r, monitor) && !Overlap(r, Arrow(POINT{x, y}, m))) << x << "," << y << " -> " << Text(r);
    }
}

TEST(OverlayAids, LabelIsWholeOnItsMonitorAndNeverUnderThePointerOrTheMagnifier) {
  const Metrics m = Metrics::ForDpi(96, 16);
  const SIZE magnifier = modOverlayAids::MagnifierSize(m), label{70, 20};
  const RECT monitor{0, 0, 1280, 1024};
  // Below the selection's left corner where there is room, above it at the bottom edge.
  RECT r = modOverlayAids::PlaceLabel(RECT{100, 100, 300, 200}, label, monitor, POINT{300, 200},
                                      RECT{0, 0, 0, 0}, m);
  EXPECT_EQ(Text(r), Text(RECT{100, 206, 170, 226}));
  r = modOverlayAids::PlaceLabel(RECT{100, 900, 300, 1020}, label, monitor, POINT{300, 1020}, RECT{0, 0, 0, 0}, m);
  EXPECT_EQ(Text(r), Text(RECT{100, 874, 170, 894}));
  // Drags over the whole monitor to every corner and edge, the selection as large as the
  // monitor too, and a point (before the button): each place whole, clear of both.
  const POINT starts[] = {{0, 0}, {640, 512}, {1279, 1023}, {5, 1020}, {1275, 3}};
  for (POINT start : starts)
    for (LONG x = 0; x < 1280; x += 71)
      for (LONG y = 0; y < 1024; y += 53) {
        POINT pointer{x, y};
        RECT anchor{std::min(start.x, x), std::min(start.y, y), std::max(start.x, x), std::max(start.y, y)};
        RECT mag = modOverlayAids::PlaceMagnifier(pointer, magnifier, monitor, m);
        RECT place = modOverlayAids::PlaceLabel(anchor, label, monitor, pointer, mag, m);
        ASSERT_TRUE(Whole(place, monitor) && !Overlap(place, Arrow(pointer, m)) && !Overlap(place, mag))
            << "from " << start.x << "," << start.y << " to " << x << "," << y << " -> " << Text(place);
        RECT point{x, y, x + 1, y + 1};
        place = modOverlayAids::PlaceLabel(point, label, monitor, pointer, mag, m);
        ASSERT_TRUE(Whole(place, monitor) && !Overlap(place, Arrow(pointer, m)) && !Overlap(place, mag))
            << "at " << x << "," << y << " -> " << Text(place);
      }
}

TEST(OverlayAids, TextsAndSizesAtHigherDpi) {
  EXPECT_EQ(modOverlayAids::SizeText(RECT{-10, 5, 630, 485}), "640 x 480");
  EXPECT_EQ(modOverlayAids::PlaceText(POINT{-1024, 300}), "-1024, 300");
  EXPECT_EQ(modOverlayAids::ColourText(RGB(1, 0xAB, 255)), "#01ABFF");
  const Metrics m96 = Metrics::ForDpi(96, 16), m144 = Metrics::ForDpi(144, 24);
  EXPECT_EQ(m96.zoom, 8);
  EXPECT_EQ(m144.zoom, 12);
  EXPECT_EQ(m144.cells % 2, 1) << "the pointer's pixel in the middle";
  EXPECT_GT(m144.offset, m96.offset);
}

// Front to back: the first window that holds the point, else the monitor, else nothing.
TEST(WindowList, TargetIsTheFrontWindowUnderThePointElseTheMonitor) {
  const std::vector<RECT> windows{{100, 100, 300, 250}, {50, 50, 400, 400}, {-200, 900, 100, 1100}};
  const std::vector<RECT> monitors{{0, 0, 1280, 1024}, {-1024, 256, 0, 1024}};
  struct Case {
    POINT point;
    RECT target;
  } cases[] = {
      {{150, 150}, windows[0]},  {{299, 249}, windows[0]}, {{300, 250}, windows[1]},
      {{60, 60}, windows[1]},    {{-100, 950}, windows[2]}, {{700, 700}, monitors[0]},
      {{-500, 300}, monitors[1]}, {{-500, 100}, RECT{0, 0, 0, 0}},
  };
  for (const Case& c : cases) {
    RECT got = modWindowList::TargetAt(windows, monitors, c.point);
    EXPECT_EQ(Text(got), Text(c.target)) << "at " << c.point.x << "," << c.point.y;
  }
}
