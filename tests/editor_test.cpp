// The editor's document and its flattening, without a window: every tool's marks in the
// picture and nowhere else, the colours along a rectangle and inside a redact box, the step
// markers' numbers, the undo history, the stack of marks, low-depth pictures, a picture
// too large to edit, and the changes of the whole picture (turn, crop, resize, border, shadow).
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "editor/canvas.h"
#include "editor/document.h"
#include "editor/draw/zoom.h"
#include "editor/flatten.h"
#include "editor/interaction.h"
#include "editor/styles.h"
#include "editor/toolbox.h"
#include "editor/view.h"
#include "handles/handle.h"
#include "picture/clipboard.h"
#include "picture/savepicture.h"
#include "picture/savepng.h"
#include "support/testing.h"

namespace {

using editor::Document;
using editor::Mark;
using editor::MarkId;
using editor::PointF;
using editor::RectF;
using editor::Style;
using testing_support::MakeSection;
using testing_support::Pixels;
using testing_support::PixelOf;
using testing_support::ReadPicture;

constexpr int kWidth = 160, kHeight = 120;

std::unique_ptr<Document> Open(const picture::Picture& capture) {
  std::string problem;
  auto document = Document::Open(capture, problem);
  EXPECT_TRUE(document) << problem;
  return document;
}

Style StartStyle(char key) { return editor::ToolFor(key)->start(); }

// A mark of the tool of `key` as a drag through `path` makes it.
std::unique_ptr<Mark> Drawn(char key, const std::vector<PointF>& path, const Style& style) {
  auto mark = editor::MakeMark(key, style);
  mark->Start(path[0]);
  for (size_t i = 1; i < path.size(); ++i) mark->Move(path[i]);
  EXPECT_TRUE(mark->End()) << key;
  return mark;
}
std::unique_ptr<Mark> Drawn(char key, const std::vector<PointF>& path) { return Drawn(key, path, StartStyle(key)); }

picture::Picture FlatPicture(const Document& document) {
  std::string problem;
  picture::Picture flat = editor::Flatten(document, problem);
  EXPECT_TRUE(flat) << problem;
  return flat;
}
Pixels Flat(const Document& document) { return ReadPicture(FlatPicture(document)); }

// The picture as its working copy holds it: every byte of each pixel, the fourth too.
Pixels Bytes(const editor::Canvas& canvas) {
  Pixels out{canvas.Width(), canvas.Height(), {}};
  const editor::draw::Surface surface = canvas.Pixels();
  for (int y = 0; y < out.height; ++y) out.data.insert(out.data.end(), surface.Row(y), surface.Row(y) + out.width);
  return out;
}

int Depth(const picture::Picture& picture) {
  BITMAP info{};
  ::GetObjectA(picture.Bitmap(), sizeof info, &info);
  return info.bmBitsPixel;
}

bool In(const RECT& r, int x, int y) { return x >= r.left && x < r.right && y >= r.top && y < r.bottom; }

struct Differences {
  int inside = 0;
  int outside = 0;
};
Differences Compare(const Pixels& base, const Pixels& flat, const RECT& bounds) {
  Differences found;
  for (int y = 0; y < base.height; ++y)
    for (int x = 0; x < base.width; ++x)
      if (base.at(x, y) != flat.at(x, y)) ++(In(bounds, x, y) ? found.inside : found.outside);
  return found;
}

TEST(EditorFlatten, EveryToolDrawsWithinItsBoundsAndNowhereElse) {
  struct Case {
    char key;
    std::vector<PointF> path;
    const wchar_t* words;
  };
  const Case cases[] = {
      {'R', {{20, 20}, {90, 70}}, nullptr},
      {'E', {{20.5f, 20.25f}, {90.3f, 70.7f}}, nullptr},
      {'E', {{-40, -30}, {60, 50}}, nullptr},  // partly off the picture
      {'L', {{10, 100}, {150, 15}}, nullptr},
      {'L', {{-30, -20}, {60, 200}}, nullptr},  // through the picture, both ends off it
      {'A', {{10, 100}, {150.5f, 15.5f}}, nullptr},
      {'A', {{100, 60}, {98, 61}}, nullptr},  // shorter than its head
      {'F', {{10, 10}, {40, 60}, {80, 20}, {82, 21}, {120, 90}, {150, 30}}, nullptr},
      {'H', {{10, 50}, {150, 55}}, nullptr},
      {'T', {{20, 20}, {140, 60}}, L"Hello, \u041f\u0440\u0438\u0432\u0435\u0442"},
      {'T', {{70, 90}}, L"click"},  // a click opens a box of a line
      {'S', {{30, 10}, {130, 60}}, L"Look here"},
      {'I', {{80, 60}}, nullptr},
      {'I', {{155, 115}}, nullptr},  // at the corner
      {'D', {{33.3f, 44.4f}, {99.6f, 88.8f}}, nullptr},
  };
  picture::Picture capture = MakeSection(32, kWidth, kHeight);
  Pixels base = ReadPicture(capture);
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(1, c.key) + " from (" + std::to_string(c.path[0].x) + ", " + std::to_string(c.path[0].y) + ")");
    auto document = Open(capture);
    auto mark = Drawn(c.key, c.path);
    if (c.words) {
      EXPECT_TRUE(mark->SetWords(c.words));
    }
    RECT bounds = mark->Bounds();
    document->Add(std::move(mark));
    picture::Picture flat = FlatPicture(*document);
    EXPECT_EQ(Depth(flat), 32);
    Pixels pixels = ReadPicture(flat);
    ASSERT_EQ(pixels.width, kWidth);
    ASSERT_EQ(pixels.height, kHeight);
    Differences found = Compare(base, pixels, bounds);
    EXPECT_EQ(found.outside, 0);
    EXPECT_GT(found.inside, 0);
  }
}

TEST(EditorFlatten, RectangleEdgeIsItsColourAndRedactHidesEveryPixelUnderIt) {
  picture::Picture capture = MakeSection(32, kWidth, kHeight);
  Pixels base = ReadPicture(capture);
  auto document = Open(capture);
  Style style = StartStyle('R');
  style.line = RGB(10, 200, 30);
  style.width = 3;
  document->Add(Drawn('R', {{20, 20}, {90, 70}}, style));
  document->Add(Drawn('D', {{100.4f, 30.6f}, {140.5f, 110.2f}}));
  Pixels flat = Flat(*document);

  const uint32_t line = PixelOf(RGB(10, 200, 30));
  for (int x = 20; x < 90; ++x)
    for (int y : {20, 21, 22, 67, 68, 69}) ASSERT_EQ(flat.at(x, y), line) << x << ", " << y;
  for (int y = 20; y < 70; ++y)
    for (int x : {20, 21, 22, 87, 88, 89}) ASSERT_EQ(flat.at(x, y), line) << x << ", " << y;
  // Just inside the line and just outside the frame: the capture.
  for (POINT p : {POINT{23, 23}, POINT{86, 66}, POINT{19, 20}, POINT{90, 69}, POINT{50, 19}, POINT{50, 70}})
    EXPECT_EQ(flat.at(p.x, p.y), base.at(p.x, p.y)) << p.x << ", " << p.y;

  // Every pixel the box touches is wholly black; its neighbours are the capture's.
  for (int y = 30; y < 111; ++y)
    for (int x = 100; x < 141; ++x) ASSERT_EQ(flat.at(x, y), 0u) << x << ", " << y;
  for (int y = 30; y < 111; ++y) {
    EXPECT_EQ(flat.at(99, y), base.at(99, y));
    EXPECT_EQ(flat.at(141, y), base.at(141, y));
  }
  for (int x = 100; x < 141; ++x) {
    EXPECT_EQ(flat.at(x, 29), base.at(x, 29));
    EXPECT_EQ(flat.at(x, 111), base.at(x, 111));
  }
}

TEST(EditorFlatten, LinesAreSmooth) {
  // A slanted line has pixels between its colour and the picture's along its edges.
  picture::Picture capture = testing_support::MakePicture(kWidth, kHeight, [](int, int) { return 0xFFFFFFu; });
  auto document = Open(capture);
  Style style = StartStyle('L');
  style.line = RGB(0, 0, 0);
  document->Add(Drawn('L', {{10, 20}, {150, 90}}, style));
  Pixels flat = Flat(*document);
  int black = 0, grey = 0;
  for (uint32_t p : flat.data) {
    if (p == 0) ++black;
    else if (p != 0xFFFFFFu) ++grey;
  }
  EXPECT_GT(black, 200);
  EXPECT_GT(grey, 200);
}

TEST(EditorDocument, StepMarkersRenumberWhenOneIsDeleted) {
  picture::Picture capture = MakeSection(32, kWidth, kHeight);
  auto document = Open(capture);
  std::vector<MarkId> ids;
  for (float x : {30.0f, 80.0f, 130.0f}) ids.push_back(document->Add(Drawn('I', {{x, 60}})));
  Pixels three = Flat(*document);

  document->Delete({ids[1]});
  Pixels after = Flat(*document);
  // The same picture as two markers put there afresh: the third is now 2.
  auto fresh = Open(capture);
  fresh->Add(Drawn('I', {{30, 60}}));
  fresh->Add(Drawn('I', {{130, 60}}));
  Pixels two = Flat(*fresh);
  EXPECT_EQ(after.data, two.data);
  RECT third = document->Find(ids[2])->Bounds();
  EXPECT_GT(Compare(three, after, third).inside, 0);

  // Order on the stack does not change the numbers; undo brings "2" back in the middle.
  document->SendToBack({ids[2]});
  EXPECT_EQ(Flat(*document).data, two.data);
  document->Undo();
  document->Undo();
  EXPECT_EQ(Flat(*document).data, three.data);
}

TEST(EditorDocument, UndoToTheStartGivesTheCaptureAndRedoTheSamePicture) {
  picture::Picture capture = MakeSection(32, kWidth, kHeight);
  Pixels base = ReadPicture(capture);
  auto document = Open(capture);
  const Pixels opened = Bytes(document->Base());
  EXPECT_FALSE(document->Modified());
  MarkId rectangle = document->Add(Drawn('R', {{10, 10}, {60, 50}}));
  MarkId arrow = document->Add(Drawn('A', {{150, 110}, {70, 40}}));
  MarkId text = document->Add(Drawn('T', {{20, 80}, {120, 110}}));
  MarkId step = document->Add(Drawn('I', {{140, 20}}));
  document->SetWords(text, L"words");
  document->Move({rectangle, step}, 7, -3);
  Style red = StartStyle('A');
  red.line = RGB(200, 0, 0);
  red.width = 6;
  document->Restyle({arrow}, red);
  // Two marks' own styles changed alike, one step: each keeps the rest of its own.
  document->Restyle({rectangle, text}, [](Style& style) { style.line = RGB(0, 0, 200); });
  EXPECT_EQ(document->Find(text)->GetStyle().line, RGB(0, 0, 200));
  EXPECT_EQ(document->Find(rectangle)->GetStyle().line, RGB(0, 0, 200));
  EXPECT_TRUE(document->Find(text)->GetStyle().font == StartStyle('T').font);
  document->Reframe(rectangle, RectF{5, 5, 100, 70});
  document->SendToBack({arrow});
  document->Delete({step});
  EXPECT_TRUE(document->Modified());
  Pixels edited = Flat(*document);
  ASSERT_NE(edited.data, base.data);

  int steps = 0;
  while (document->Undo()) ++steps;
  EXPECT_EQ(steps, 11);
  EXPECT_EQ(document->Count(), 0u);
  EXPECT_FALSE(document->Modified());
  picture::Picture back = FlatPicture(*document);
  EXPECT_TRUE(back.SameObject(capture));
  EXPECT_EQ(ReadPicture(back).data, base.data);
  // The working copy was never drawn on.
  EXPECT_EQ(Bytes(document->Base()).data, opened.data);

  while (document->Redo()) --steps;
  EXPECT_EQ(steps, 0);
  EXPECT_EQ(Flat(*document).data, edited.data);

  // A new step after an undo drops what could have been redone.
  document->Undo();
  document->Add(Drawn('L', {{0, 0}, {20, 20}}));
  EXPECT_FALSE(document->CanRedo());
}

TEST(EditorDocument, MoveResizeDeleteAndTheStack) {
  auto document = Open(MakeSection(32, kWidth, kHeight));
  Style blue = StartStyle('R'), green = StartStyle('R');
  blue.filled = true;
  blue.fill = RGB(0, 0, 255);
  green.filled = true;
  green.fill = green.line = RGB(0, 255, 0);
  MarkId back = document->Add(Drawn('R', {{10, 10}, {70, 60}}, blue));
  MarkId front = document->Add(Drawn('R', {{40, 30}, {100, 90}}, green));
  const PointF overlap{50, 40};

  // The topmost mark is picked and painted over the other.
  EXPECT_EQ(document->HitTest(overlap, 2), front);
  EXPECT_EQ(document->HitTest(PointF{20, 20}, 2), back);
  EXPECT_FALSE(document->HitTest(PointF{150, 110}, 2));
  EXPECT_EQ(Flat(*document).at(50, 40), PixelOf(RGB(0, 255, 0)));
  document->BringToFront({back});
  EXPECT_EQ(document->IdAt(1), back);
  EXPECT_EQ(document->HitTest(overlap, 2), back);
  EXPECT_EQ(Flat(*document).at(50, 40), PixelOf(RGB(0, 0, 255)));
  document->SendToBack({back});
  EXPECT_EQ(document->IdAt(0), back);
  document->SendToBack({back});  // already at the back: no step
  document->Undo();
  EXPECT_EQ(document->IdAt(1), back);

  // Moving by whole pixels moves the bounds by as much; nothing moved, nothing recorded.
  RECT before = document->Find(front)->Bounds();
  document->Move({front}, 5, -3);
  RECT moved = document->Find(front)->Bounds();
  EXPECT_EQ(moved.left, before.left + 5);
  EXPECT_EQ(moved.top, before.top - 3);
  EXPECT_EQ(moved.right, before.right + 5);
  EXPECT_EQ(moved.bottom, before.bottom - 3);
  document->Move({front}, 0, 0);
  document->Undo();
  RECT back_again = document->Find(front)->Bounds();
  EXPECT_TRUE(::EqualRect(&before, &back_again));

  // A handle drag sets the frame; the pixels follow.
  document->Reframe(front, RectF{100, 60, 150, 110});
  RECT reframed = document->Find(front)->Bounds();
  const RECT expected{100, 60, 150, 110};
  EXPECT_TRUE(::EqualRect(&reframed, &expected));
  EXPECT_EQ(Flat(*document).at(120, 80), PixelOf(RGB(0, 255, 0)));
  EXPECT_EQ(document->HitTest(PointF{120, 80}, 2), front);

  // A drag around marks selects those wholly inside; deleted marks leave the selection.
  EXPECT_EQ(document->Within(RectF{0, 0, 80, 80}), std::vector<MarkId>{back});
  document->SelectAll();
  EXPECT_EQ(document->Selection().size(), 2u);
  document->Delete({front, 9999});
  EXPECT_EQ(document->Count(), 1u);
  EXPECT_EQ(document->Selection(), std::vector<MarkId>{back});
  document->Undo();
  EXPECT_EQ(document->Count(), 2u);
  EXPECT_EQ(document->IdAt(0), front);  // back at its place, below the other
  document->Toggle(front);
  EXPECT_TRUE(document->IsSelected(front));

  // A drag's moves are one step; a delete during it is a step of its own after it.
  const RectF start = document->Find(front)->Frame();
  document->Begin({front});
  document->Move({front}, 3, 0);
  document->Move({front}, 2, 0);
  document->Delete({back});
  EXPECT_EQ(document->Count(), 1u);
  document->Undo();
  EXPECT_EQ(document->Count(), 2u);
  EXPECT_EQ(document->Find(front)->Frame().left, start.left + 5);
  document->Undo();
  EXPECT_EQ(document->Find(front)->Frame().left, start.left);
}

TEST(EditorFlatten, LowDepthPicturesGainDepthAndKeepTheMarksColours) {
  const COLORREF colour = RGB(255, 0, 128);
  for (int depth : {8, 16}) {
    SCOPED_TRACE(depth);
    picture::Picture capture = MakeSection(depth, kWidth, kHeight);
    Pixels base = ReadPicture(capture);
    auto document = Open(capture);
    EXPECT_EQ(document->CaptureDepth(), depth);
    EXPECT_EQ(Depth(FlatPicture(*document)), depth);  // no marks: the capture as it is
    Style style = StartStyle('R');
    style.line = colour;
    MarkId id = document->Add(Drawn('R', {{20, 20}, {90, 70}}, style));
    picture::Picture flat = FlatPicture(*document);
    EXPECT_EQ(Depth(flat), 24);
    Pixels pixels = ReadPicture(flat);
    EXPECT_EQ(pixels.at(20, 20), PixelOf(colour));
    EXPECT_EQ(pixels.at(89, 69), PixelOf(colour));
    Differences found = Compare(base, pixels, document->Find(id)->Bounds());
    EXPECT_EQ(found.outside, 0);
    EXPECT_GT(found.inside, 0);
  }
}

TEST(EditorComposite, KeptEditByEditItIsTheFlattenedPicture) {
  picture::Picture capture = MakeSection(32, kWidth, kHeight);
  auto document = Open(capture);
  document->Add(Drawn('I', {{20, 20}}));
  std::string problem;
  editor::Composite composite = editor::Composite::Of(*document, problem);
  ASSERT_TRUE(composite) << problem;
  std::vector<MarkId> ids;
  Style blue = StartStyle('E');
  blue.line = RGB(0, 0, 255);
  blue.filled = true;
  // Each edit, then the composite's pixels beside every mark drawn afresh.
  const std::vector<std::pair<const char*, std::function<void()>>> edits = {
      {"step", [&] { ids.push_back(document->Add(Drawn('I', {{60, 20}}))); }},
      {"step", [&] { ids.push_back(document->Add(Drawn('I', {{100, 20}}))); }},
      {"ellipse", [&] { ids.push_back(document->Add(Drawn('E', {{10, 40}, {90, 100}}))); }},
      {"text", [&] { ids.push_back(document->Add(Drawn('T', {{50, 60}, {150, 110}}))); }},
      {"words", [&] { document->SetWords(ids[3], L"Some words"); }},
      {"move", [&] { document->Move({ids[2], ids[3]}, 11.5f, -7); }},
      {"restyle", [&] { document->Restyle({ids[2]}, blue); }},
      {"back", [&] { document->SendToBack({ids[3]}); }},
      {"resize", [&] { document->Reframe(ids[2], RectF{0, 0, 40, 30}); }},
      {"delete a step", [&] { document->Delete({document->IdAt(1)}); }},
      {"undo", [&] { document->Undo(); }},
      {"undo", [&] { document->Undo(); }},
      {"redo", [&] { document->Redo(); }},
      {"turn", [&] { document->Turn(true); }},
      {"crop", [&] { document->Crop(RECT{5, 10, 100, 150}); }},
      {"undo the crop", [&] { document->Undo(); }},
      {"turn back", [&] { document->Turn(false); }},
      {"delete all", [&] {
         document->SelectAll();
         document->Delete(document->Selection());
       }},
      {"undo", [&] { document->Undo(); }},
  };
  for (const auto& edit : edits) {
    SCOPED_TRACE(edit.first);
    edit.second();
    composite.Update(*document);
    ASSERT_EQ(testing_support::ReadBitmap(composite.Pixels(*document).Bitmap()).data, Flat(*document).data);
  }
  Pixels flat = Flat(*document);
  EXPECT_EQ(ReadPicture(composite.ToPicture(*document, problem)).data, flat.data);
  EXPECT_EQ(ReadPicture(std::move(composite).Take(*document, problem)).data, flat.data);
}

// A 32-bit picture whose every byte (the fourth too) is `pixel(x, y)`.
picture::Picture Section(int width, int height, const std::function<uint32_t(int, int)>& pixel) {
  BITMAPINFO info{};
  info.bmiHeader = BITMAPINFOHEADER{sizeof(BITMAPINFOHEADER), width, -height, 1, 32, BI_RGB, 0, 0, 0, 0, 0};
  void* bits = nullptr;
  HBITMAP bitmap = ::CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
  auto* row = static_cast<uint32_t*>(bits);
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) *row++ = pixel(x, y);
  return picture::Picture::FromHandles(bitmap, nullptr);
}

// What leaves the editor for the world: the bitmap file, the PNG file, the clipboard's DIB.
enum class Output { Bmp, Png, Clipboard };
std::vector<uint8_t> BytesOf(const picture::Picture& picture, Output output) {
  if (output == Output::Clipboard) {
    EXPECT_TRUE(picture::CopyToClipboard(picture, nullptr));
    return testing_support::ClipboardDib();
  }
  testing_support::TempFolder folder;
  const std::string path = folder.Path() + (output == Output::Bmp ? "\\out.bmp" : "\\out.png");
  EXPECT_TRUE((output == Output::Bmp ? picture::SavePicture(picture, path) : picture::SavePng(picture, path)).ok);
  return testing_support::ReadFileBytes(path);
}

TEST(EditorHide, NothingUnderAPixelateOrBlurAreaReachesTheFileOrTheClipboard) {
  // The area's frame has fractional corners: the whole pixels it touches are hidden.
  const RectF frame{40.3f, 30.6f, 110.2f, 90.4f};
  const RECT area = editor::PixelBounds(frame, 0);
  const auto inside = [&](int x, int y) { return In(area, x, y); };
  const auto pattern = [](int x, int y) { return static_cast<uint32_t>(0x40000000u | (x * 13) << 16 | (y * 7) << 8 | ((x ^ y) & 0xFF)); };
  // The same outside the area, other bytes (the fourth too) inside it.
  picture::Picture a = Section(kWidth, kHeight, pattern);
  picture::Picture b = Section(kWidth, kHeight, [&](int x, int y) { return inside(x, y) ? 0xFF000000u ^ pattern(y, x) * 2654435761u : pattern(x, y); });
  // The row just above the area other than in `a`.
  picture::Picture ring = Section(kWidth, kHeight, [&](int x, int y) { return y == area.top - 1 ? 0x000000FFu : pattern(x, y); });
  Style red = StartStyle('R');
  red.line = RGB(255, 0, 0);
  for (const char key : {'P', 'B'}) {
    // A document with a rectangle across the area's edge under the area; `markUnder`: and a
    // filled ellipse wholly under it. `moved`: drawn elsewhere, then moved and resized onto
    // `frame`, the composite kept edit by edit as the window keeps it.
    auto make = [&](const picture::Picture& capture, bool markUnder, bool moved) {
      auto document = Open(capture);
      document->Add(Drawn('R', {{20, 20}, {70, 60}}, red));
      if (markUnder) {
        Style filled = StartStyle('E');
        filled.filled = true;
        document->Add(Drawn('E', {{50, 40}, {100, 80}}, filled));
      }
      std::string problem;
      editor::Composite composite = editor::Composite::Of(*document, problem);
      const MarkId id = document->Add(moved ? Drawn(key, {{100, 70}, {130, 100}}) : Drawn(key, {{frame.left, frame.top}, {frame.right, frame.bottom}}));
      composite.Update(*document);
      if (moved) {
        document->Move({id}, -30, -20);
        composite.Update(*document);
        document->Reframe(id, frame);
        composite.Update(*document);
      }
      picture::Picture kept = composite.ToPicture(*document, problem);
      EXPECT_EQ(ReadPicture(kept).data, Flat(*document).data);
      return std::make_pair(std::move(document), kept);
    };
    for (const Output output : {Output::Bmp, Output::Png, Output::Clipboard}) {
      for (const bool moved : {false, true}) {
        SCOPED_TRACE(std::string(1, key) + " output " + std::to_string(static_cast<int>(output)) + (moved ? " moved" : ""));
        const std::vector<uint8_t> first = BytesOf(make(a, false, moved).second, output);
        ASSERT_FALSE(first.empty());
        EXPECT_EQ(first, BytesOf(make(b, true, moved).second, output));
      }
    }
    SCOPED_TRACE(key);
    auto [document, kept] = make(a, false, false);
    const Pixels veiled = ReadPicture(kept), bare = ReadPicture(a);
    // Made from the pixels just outside: another row above it gives another look inside it.
    const Pixels other = ReadPicture(make(ring, false, false).second);
    int changed = 0;
    for (int y = area.top; y < area.bottom; ++y)
      for (int x = area.left; x < area.right; ++x) changed += veiled.at(x, y) != other.at(x, y);
    EXPECT_GT(changed, (area.right - area.left) * 4);
    // Not a plain fill, and every pixel of the area covered.
    std::vector<uint32_t> colours;
    int same = 0;
    for (int y = area.top; y < area.bottom; ++y)
      for (int x = area.left; x < area.right; ++x) {
        colours.push_back(veiled.at(x, y));
        same += veiled.at(x, y) == bare.at(x, y);
      }
    std::sort(colours.begin(), colours.end());
    EXPECT_GT(std::unique(colours.begin(), colours.end()) - colours.begin(), 20);
    EXPECT_LT(same, 10);
    // Undo gives back what was under it: the rectangle on the capture.
    document->Undo();
    auto rectangleOnly = Open(a);
    rectangleOnly->Add(Drawn('R', {{20, 20}, {70, 60}}, red));
    EXPECT_EQ(Flat(*document).data, Flat(*rectangleOnly).data);
  }
}

bool SameFrame(const RectF& a, const RectF& b) {
  return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}

TEST(EditorInteraction, ToolsDrawByDragAndOnlyTheReleaseMakesAStep) {
  auto document = Open(MakeSection(32, kWidth, kHeight));
  editor::Interaction pointer(*document);
  pointer.SetTool('R');
  pointer.Down(PointF{10.4f, 10.6f}, {});
  pointer.Move(PointF{30, 20});
  pointer.Move(PointF{50, 40.2f});
  // A preview until the release, shown where it is.
  ASSERT_TRUE(pointer.Drawing());
  EXPECT_EQ(document->Count(), 0u);
  RECT shown = editor::Union(pointer.TakeChanged());
  const RECT drawn{10, 11, 50, 40};
  RECT both;
  EXPECT_TRUE(::IntersectRect(&both, &shown, &drawn) && ::EqualRect(&both, &drawn));
  pointer.Up(PointF{50, 40});
  EXPECT_FALSE(pointer.Drawing());
  ASSERT_EQ(document->Count(), 1u);
  EXPECT_TRUE(SameFrame(document->At(0).Frame(), RectF{10, 11, 50, 40}));
  EXPECT_EQ(document->Selection(), std::vector<MarkId>{document->IdAt(0)});

  // A click draws no rectangle but places a step marker; Esc drops a mark being drawn.
  pointer.Down(PointF{100, 100}, {});
  pointer.Up(PointF{100, 100});
  EXPECT_EQ(document->Count(), 1u);
  pointer.SetTool('I');
  pointer.Down(PointF{100, 100}, {});
  pointer.Up(PointF{100, 100});
  EXPECT_EQ(document->Count(), 2u);
  pointer.SetTool('L');
  pointer.Down(PointF{0, 0}, {});
  pointer.Move(PointF{40, 40});
  pointer.Cancel();
  pointer.Up(PointF{40, 40});
  EXPECT_EQ(document->Count(), 2u);
  document->Undo();
  document->Undo();
  EXPECT_EQ(document->Count(), 0u);
}

TEST(EditorInteraction, SelectMoveResizeBandAndNudge) {
  auto document = Open(MakeSection(32, kWidth, kHeight));
  MarkId box = document->Add(Drawn('R', {{10, 10}, {50, 40}}));
  MarkId line = document->Add(Drawn('L', {{100, 100}, {140, 110}}));
  editor::Interaction pointer(*document);

  // A press on a mark selects it and a drag moves it by whole pixels: one step.
  pointer.Down(PointF{11, 20}, {});
  EXPECT_EQ(document->Selection(), std::vector<MarkId>{box});
  pointer.Move(PointF{15, 22});
  pointer.Move(PointF{18.3f, 25.4f});
  EXPECT_TRUE(SameFrame(document->Find(box)->Frame(), RectF{17, 15, 57, 45}));  // seen while dragging
  pointer.Up(PointF{18, 25});
  EXPECT_TRUE(SameFrame(document->Find(box)->Frame(), RectF{17, 15, 57, 45}));
  document->Undo();
  EXPECT_TRUE(SameFrame(document->Find(box)->Frame(), RectF{10, 10, 50, 40}));
  document->Redo();

  // The bottom right grip of the selected mark resizes it, past the other corner too.
  pointer.Down(PointF{58, 46}, {});
  pointer.Move(PointF{80, 70});
  pointer.Up(PointF{5, 5});
  EXPECT_TRUE(SameFrame(document->Find(box)->Frame(), RectF{5, 5, 17, 15}));
  document->Undo();
  EXPECT_TRUE(SameFrame(document->Find(box)->Frame(), RectF{17, 15, 57, 45}));

  // Shift adds a mark to the selection and takes it away; a band on the bare picture selects
  // what lies wholly inside it.
  pointer.Down(PointF{120, 105}, {true});
  pointer.Up(PointF{120, 105});
  EXPECT_EQ(document->Selection(), (std::vector<MarkId>{box, line}));
  pointer.Down(PointF{17, 30}, {true});
  pointer.Up(PointF{17, 30});
  EXPECT_EQ(document->Selection(), std::vector<MarkId>{line});
  pointer.Down(PointF{150, 2}, {});
  EXPECT_TRUE(document->Selection().empty());
  pointer.Move(PointF{60, 80});
  ASSERT_TRUE(pointer.Band());
  pointer.Up(PointF{2, 60});
  EXPECT_FALSE(pointer.Band());
  EXPECT_EQ(document->Selection(), std::vector<MarkId>{box});

  // The arrow keys: a pixel a press, each a step.
  pointer.Nudge(-1, 0);
  pointer.Nudge(0, 10);
  EXPECT_TRUE(SameFrame(document->Find(box)->Frame(), RectF{16, 25, 56, 55}));
  document->Undo();
  EXPECT_TRUE(SameFrame(document->Find(box)->Frame(), RectF{16, 15, 56, 45}));
}

TEST(EditorView, ThePointerLandsOnThePixelItShowsAtEveryZoom) {
  using editor::View;
  // Fits the work area, never beyond actual size.
  EXPECT_EQ(View::Fit(SIZE{1920, 1080}, SIZE{1800, 1000}), 1000.0 / 1080);
  EXPECT_EQ(View::Fit(SIZE{800, 600}, SIZE{1800, 1000}), 1.0);
  EXPECT_EQ(View::Fit(SIZE{8320, 2160}, SIZE{1800, 1000}), 1800.0 / 8320);
  EXPECT_EQ(View::Fit(SIZE{100000, 10}, SIZE{100, 100}), View::kSteps[0]);
  EXPECT_EQ(View::StepIn(1), 1.5);
  EXPECT_EQ(View::StepOut(1), 2.0 / 3);
  EXPECT_EQ(View::StepIn(0.3), 1.0 / 3);
  EXPECT_EQ(View::StepOut(0.125), 0.125);

  for (double zoom : {0.25, 0.5, 1.0, 3.0, 8.0}) {
    SCOPED_TRACE(zoom);
    View view;
    view.ZoomAt(zoom, POINT{0, 0});
    view.ScrollBy(37, 11);
    // The first window pixel that shows picture pixel (50, 20) shows it, and where a window
    // pixel is smaller than a picture pixel, the pointer there is within that pixel.
    RECT shown = view.ToClient(RECT{50, 20, 51, 21});
    PointF at = view.ToPicture(POINT{shown.left, shown.top});
    const float span = static_cast<float>(1 / zoom), eps = 1e-4f;
    EXPECT_TRUE(at.x <= 50 + eps && at.x + span > 50) << at.x;
    EXPECT_TRUE(at.y <= 20 + eps && at.y + span > 20) << at.y;
    if (zoom >= 1) {
      EXPECT_EQ(static_cast<int>(std::floor(at.x + eps)), 50);
      EXPECT_EQ(static_cast<int>(std::floor(at.y + eps)), 20);
    }
    // Zooming about a point keeps the picture point under it.
    PointF before = view.ToPicture(POINT{300, 200});
    view.ZoomAt(View::StepIn(zoom), POINT{300, 200});
    PointF after = view.ToPicture(POINT{300, 200});
    EXPECT_NEAR(after.x, before.x, 1e-3);
    EXPECT_NEAR(after.y, before.y, 1e-3);
  }

  // Kept in view: not scrolled past the edges; a small picture in the middle.
  View view;
  view.ScrollBy(-500, 9000);
  view.Keep(SIZE{2000, 1000}, SIZE{800, 600});
  EXPECT_EQ(view.Origin().x, 0);
  EXPECT_EQ(view.Origin().y, 400);
  view.Keep(SIZE{400, 300}, SIZE{800, 600});
  EXPECT_EQ(view.Origin().x, -200);
  EXPECT_EQ(view.Origin().y, -150);
}

// The window's pixels at a scale: every window pixel is worked out from its own place, so the
// window repainted in pieces (as a drag repaints it) shows exactly what one whole repaint
// shows; zoomed out each is the average of the picture pixels under it, zoomed in the pixel
// under it.
TEST(EditorView, PiecesOfTheWindowShowWhatTheWholeWindowShows) {
  constexpr int kPictureWidth = 97, kPictureHeight = 61, kWindow = 120;
  std::vector<uint32_t> picture(kPictureWidth * kPictureHeight);
  for (size_t i = 0; i < picture.size(); ++i) picture[i] = static_cast<uint32_t>(i * 2654435761u) & 0xFFFFFF;
  const editor::draw::Surface source{reinterpret_cast<uint8_t*>(picture.data()), kPictureWidth * 4, kPictureWidth,
                                     kPictureHeight};
  auto show = [&](const editor::draw::Zoomed& view, const RECT& area, std::vector<uint32_t>& window) {
    const editor::draw::Surface out{reinterpret_cast<uint8_t*>(window.data() + area.top * kWindow + area.left),
                                    kWindow * 4, area.right - area.left, area.bottom - area.top};
    editor::draw::ShowZoomed(view, source, POINT{0, 0}, area, out, 0x123456);
  };
  for (double zoom : {0.125, 1.0 / 3, 0.5, 2.0 / 3, 0.9306, 1.0, 1.5, 3.0}) {
    for (double origin : {-7.5, 0.0, 3.25}) {
      SCOPED_TRACE(testing::Message() << "zoom " << zoom << ", origin " << origin);
      const editor::draw::Zoomed view{zoom, origin, origin / 2, SIZE{kPictureWidth, kPictureHeight}};
      std::vector<uint32_t> whole(kWindow * kWindow, 0xABCDEF), pieces = whole;
      show(view, RECT{0, 0, kWindow, kWindow}, whole);
      for (int top = 0; top < kWindow; top += 7)
        for (int left = 0; left < kWindow; left += 13)
          show(view, RECT{left, top, std::min(left + 13, kWindow), std::min(top + 7, kWindow)}, pieces);
      EXPECT_TRUE(pieces == whole);
    }
  }
  // The picture pixels under a piece of the window, which its repaint reads; none beyond.
  const editor::draw::Zoomed out{0.5, 3.25, 1.625, SIZE{kPictureWidth, kPictureHeight}};
  const RECT under = out.Under(RECT{10, 10, 30, 20});
  EXPECT_EQ(under.left, 23);
  EXPECT_EQ(under.top, 21);
  EXPECT_EQ(under.right, 63);
  EXPECT_EQ(under.bottom, 41);
  const RECT beyond = out.Under(RECT{50, 10, 60, 20});  // from picture column 103 of 97
  EXPECT_TRUE(::IsRectEmpty(&beyond));
  // Zoomed out by half: each window pixel the rounded average of the 2 x 2 under it; zoomed in
  // twice: each picture pixel shows in 2 x 2 window pixels; beyond the picture, the background.
  std::vector<uint32_t> half(kWindow * kWindow, 0), twice(kWindow * kWindow, 0);
  show(editor::draw::Zoomed{0.5, 0, 0, SIZE{kPictureWidth, kPictureHeight}}, RECT{0, 0, kWindow, kWindow}, half);
  show(editor::draw::Zoomed{2, 0, 0, SIZE{kPictureWidth, kPictureHeight}}, RECT{0, 0, kWindow, kWindow}, twice);
  for (int channel = 0; channel < 24; channel += 8) {
    unsigned sum = 0;
    for (int y = 2; y < 4; ++y)
      for (int x = 6; x < 8; ++x) sum += picture[y * kPictureWidth + x] >> channel & 0xFF;
    EXPECT_EQ(half[1 * kWindow + 3] >> channel & 0xFF, (sum + 2) / 4) << channel;
  }
  // At two thirds window pixels cover one picture pixel or two, across and down: each the
  // rounded average of its own.
  std::vector<uint32_t> thirds(kWindow * kWindow, 0);
  show(editor::draw::Zoomed{2.0 / 3, 0, 0, SIZE{kPictureWidth, kPictureHeight}}, RECT{0, 0, kWindow, kWindow}, thirds);
  const struct {
    POINT window;
    RECT under;
  } covers[] = {{{0, 0}, {0, 0, 1, 1}}, {{1, 0}, {1, 0, 3, 1}}, {{0, 1}, {0, 1, 1, 3}}, {{1, 1}, {1, 1, 3, 3}}};
  for (const auto& cover : covers)
    for (int channel = 0; channel < 24; channel += 8) {
      unsigned sum = 0, count = 0;
      for (LONG y = cover.under.top; y < cover.under.bottom; ++y)
        for (LONG x = cover.under.left; x < cover.under.right; ++x, ++count)
          sum += picture[static_cast<size_t>(y * kPictureWidth + x)] >> channel & 0xFF;
      EXPECT_EQ(thirds[static_cast<size_t>(cover.window.y * kWindow + cover.window.x)] >> channel & 0xFF,
                (sum + count / 2) / count)
          << cover.window.x << ", " << cover.window.y << " channel " << channel;
    }
  EXPECT_EQ(twice[5 * kWindow + 9], picture[2 * kPictureWidth + 4]);
  EXPECT_EQ(twice[4 * kWindow + 8], picture[2 * kPictureWidth + 4]);
  EXPECT_EQ(half[40 * kWindow + 30], 0x123456u) << "below the picture's last row (61 / 2)";
  EXPECT_EQ(half[10 * kWindow + 60], 0x123456u) << "right of the picture's last column (97 / 2)";
  EXPECT_NE(half[30 * kWindow + 48], 0x123456u) << "the picture's last column";
}

// A large thin mark being drawn names strips along what it draws, not the box around it:
// a move over a large picture repaints little of it.
TEST(EditorInteraction, AThinMarkBeingDrawnShowsAgainOnlyAlongItself) {
  auto document = Open(MakeSection(32, 1200, 900));
  editor::Interaction pointer(*document);
  struct Case {
    char key;
    POINT away;  // a point far from what the mark draws, inside the box around it
  };
  for (const Case& c : {Case{'R', {500, 400}}, Case{'E', {500, 400}}, Case{'L', {900, 100}}, Case{'A', {900, 100}}}) {
    SCOPED_TRACE(std::string(1, c.key));
    pointer.SetTool(c.key);
    pointer.Down(PointF{20, 20}, {});
    pointer.Move(PointF{900, 650});
    pointer.TakeChanged();
    pointer.Move(PointF{1000, 700});
    const std::vector<RECT> shown = pointer.TakeChanged();
    long area = 0;
    for (const RECT& r : shown) {
      EXPECT_FALSE(::PtInRect(&r, c.away));
      area += (r.right - r.left) * (r.bottom - r.top);
    }
    EXPECT_LT(area, 1000L * 700 / 4) << "a quarter of the box around the mark";
    // Both the old and the new end are among them.
    const RECT all = editor::Union(shown);
    EXPECT_LE(all.left, 20);
    EXPECT_GE(all.right, 1000);
    pointer.Cancel();
  }
}

TEST(EditorComposite, AFrameShownAgainWhereThingsChangedIsTheWholeRedrawn) {
  auto document = Open(MakeSection(32, kWidth, kHeight));
  document->Add(Drawn('E', {{20, 20}, {120, 90}}));
  document->Add(Drawn('I', {{140, 100}}));
  std::string problem;
  editor::Composite composite = editor::Composite::Of(*document, problem);
  ASSERT_TRUE(composite) << problem;
  editor::Canvas frame = composite.Pixels(*document).Copy();
  editor::Interaction pointer(*document);
  // What a window showing every pixel afresh would show, beside the frame kept move by move.
  auto whole = [&] {
    editor::Canvas all = composite.Pixels(*document).Copy();
    composite.Show(*document, all, RECT{0, 0, kWidth, kHeight}, pointer.Drawing());
    return testing_support::ReadBitmap(all.Bitmap()).data;
  };
  // Each box shown again on its own, as the window repaints them: a box too few shows.
  auto kept = [&] {
    std::vector<RECT> changed = pointer.TakeChanged();
    changed.push_back(composite.Update(*document));
    for (const RECT& area : changed) composite.Show(*document, frame, area, pointer.Drawing());
    return testing_support::ReadBitmap(frame.Bitmap()).data;
  };
  // The kept frame first: it brings the composite up to date. While a mark is being drawn,
  // each box draws it over a piece of its own, its points moved to the piece's corner: there
  // a float may round the other way, one level at a smooth edge at most (seen in the 64-bit
  // build). A box too few leaves a whole stroke behind; once drawn, every pixel is exact.
  auto Same = [&](int tolerance = 0) {
    const std::vector<uint32_t> frameNow = kept(), redrawn = whole();
    if (frameNow.size() != redrawn.size()) return false;
    for (size_t i = 0; i < redrawn.size(); ++i)
      for (int shift = 0; shift < 24; shift += 8)
        if (std::abs(static_cast<int>(frameNow[i] >> shift & 0xFF) - static_cast<int>(redrawn[i] >> shift & 0xFF)) >
            tolerance)
          return false;
    return true;
  };
  const std::vector<PointF> path{{10, 60}, {30, 40.5f}, {50, 70}, {52.25f, 71}, {90, 30}, {130, 80}, {30, 110}};
  for (char key : {'F', 'H', 'A', 'S', 'R', 'E', 'L', '\0'}) {
    SCOPED_TRACE(key ? std::string(1, key) : std::string("move"));
    pointer.SetTool(key);
    pointer.Down(key ? path[0] : PointF{22, 55}, {});  // Select: on the ellipse's edge
    for (size_t i = 1; i < path.size(); ++i) {
      pointer.Move(path[i]);
      ASSERT_TRUE(Same(1)) << i;
    }
    pointer.Up(path.back());
    ASSERT_TRUE(Same());
  }
  document->Undo();
  ASSERT_TRUE(Same());
}

// A registry key of this test's own, as the program's options key will hold the styles, made
// for one test and gone after it (the program's own options stay untouched).
class StylesKey {
 public:
  static constexpr const char* kPath = "Software\\Vellamoor\\PictorelEditorTest";
  StylesKey() {
    ::RegDeleteKeyA(HKEY_CURRENT_USER, kPath);
    HKEY made = nullptr;
    ::RegCreateKeyExA(HKEY_CURRENT_USER, kPath, 0, nullptr, REG_OPTION_NON_VOLATILE, KEY_QUERY_VALUE | KEY_SET_VALUE,
                      nullptr, &made, nullptr);
    key_.reset(made);
  }
  ~StylesKey() {
    key_.reset();
    ::RegDeleteKeyA(HKEY_CURRENT_USER, kPath);
  }
  HKEY get() const { return key_.get(); }

 private:
  handles::UniqueHandle<HKEY, ::RegCloseKey> key_;
};

TEST(EditorStyles, EachToolKeepsItsOwnAndWhatIsNotAStyleIsPassedOver) {
  StylesKey key;
  ASSERT_TRUE(key.get());
  // Nothing kept: the tool's start style.
  EXPECT_TRUE(editor::ReadStyle(key.get(), 'H') == StartStyle('H'));

  Style chosen = StartStyle('R');
  chosen.line = RGB(12, 34, 56);
  chosen.filled = true;
  chosen.fill = RGB(200, 100, 0);
  chosen.width = 7.5f;
  chosen.font = editor::Font{L"Courier New", 31.25f, true, true};
  ASSERT_TRUE(editor::WriteStyle(key.get(), 'R', chosen));
  EXPECT_TRUE(editor::ReadStyle(key.get(), 'R') == chosen);
  EXPECT_TRUE(editor::ReadStyle(key.get(), 'E') == StartStyle('E'));  // each its own

  // Damaged values: each bad part back to its start value, the sound parts kept.
  auto set = [&](const char* name, DWORD type, const void* data, DWORD size) {
    ASSERT_EQ(::RegSetValueExA(key.get(), name, 0, type, static_cast<const BYTE*>(data), size), ERROR_SUCCESS);
  };
  const DWORD tooWide = 1000000, notBool = 2;
  set("EditorR.Width", REG_DWORD, &tooWide, sizeof tooWide);
  set("EditorR.Bold", REG_DWORD, &notBool, sizeof notBool);
  set("EditorR.Line", REG_SZ, "red", 4);
  const wchar_t longFace[] = L"A face name far longer than any that a font can have";
  ASSERT_EQ(::RegSetValueExW(key.get(), L"EditorR.Font", 0, REG_SZ, reinterpret_cast<const BYTE*>(longFace),
                             sizeof longFace),
            ERROR_SUCCESS);
  Style read = editor::ReadStyle(key.get(), 'R');
  Style start = StartStyle('R');
  EXPECT_EQ(read.width, start.width);
  EXPECT_EQ(read.font.bold, start.font.bold);
  EXPECT_EQ(read.line, start.line);
  EXPECT_TRUE(read.font.face == start.font.face);
  EXPECT_EQ(read.fill, chosen.fill);
  EXPECT_EQ(read.font.size, chosen.font.size);
  EXPECT_TRUE(read.font.italic);
}

// On a monitor of 150 %, a tool's start width and letter size are half as large again; what
// the user chose is kept as chosen, and only the damaged part of it scales.
TEST(EditorStyles, StartSizesScaleWithTheMonitorAndChosenOnesStay) {
  StylesKey key;
  ASSERT_TRUE(key.get());
  for (char tool : {'R', 'T', 'I', 'H'}) {
    const Style start = StartStyle(tool), scaled = editor::ReadStyle(key.get(), tool, 1.5f);
    EXPECT_FLOAT_EQ(scaled.width, start.width * 1.5f) << tool;
    EXPECT_FLOAT_EQ(scaled.font.size, start.font.size * 1.5f) << tool;
    EXPECT_EQ(scaled.line, start.line) << tool;
  }
  Style chosen = StartStyle('A');
  chosen.width = 5;
  chosen.font.size = 12;
  ASSERT_TRUE(editor::WriteStyle(key.get(), 'A', chosen));
  EXPECT_TRUE(editor::ReadStyle(key.get(), 'A', 2) == chosen);
  ASSERT_EQ(::RegDeleteValueA(key.get(), "EditorA.FontSize"), ERROR_SUCCESS);
  const Style partly = editor::ReadStyle(key.get(), 'A', 2);
  EXPECT_FLOAT_EQ(partly.width, 5);
  EXPECT_FLOAT_EQ(partly.font.size, StartStyle('A').font.size * 2);
}

// The working copy's size limit, as if memory ran out, for one test.
struct CanvasLimit {
  explicit CanvasLimit(long long pixels) { editor::CanvasPixelLimit = pixels; }
  ~CanvasLimit() { editor::CanvasPixelLimit = 0; }
};

TEST(EditorDocument, NoRoomForTheWorkingCopyIsToldAndLosesNothing) {
  picture::Picture capture = MakeSection(32, kWidth, kHeight);
  Pixels base = ReadPicture(capture);
  {
    // A picture that is read where it lies needs room for the pixels drawn on; one that is
    // copied, for the copy as well.
    CanvasLimit limit(1);
    std::string problem;
    auto lent = Document::Open(capture, problem);
    ASSERT_TRUE(lent);
    EXPECT_FALSE(editor::Composite::Of(*lent, problem));
    EXPECT_EQ(problem, "There is not enough memory to edit a picture of 160 x 120 pixels.");
    problem.clear();
    EXPECT_FALSE(Document::Open(MakeSection(24, kWidth, kHeight), problem));
    EXPECT_EQ(problem, "There is not enough memory to edit a picture of 160 x 120 pixels.");
  }
  EXPECT_EQ(ReadPicture(capture).data, base.data);

  // Where the flattened copy cannot be made, the marks stay for another try.
  auto document = Open(capture);
  document->Add(Drawn('R', {{20, 20}, {90, 70}}));
  {
    CanvasLimit limit(1);
    std::string problem;
    EXPECT_FALSE(editor::Flatten(*document, problem));
    EXPECT_EQ(problem, "There is not enough memory to edit a picture of 160 x 120 pixels.");
  }
  EXPECT_EQ(document->Count(), 1u);
  EXPECT_NE(Flat(*document).data, base.data);

  // A turn, a crop, or the undo of one, without room for the new picture: told, and nothing
  // changed.
  const std::string noRoom = "There is not enough memory to edit a picture of 160 x 120 pixels.";
  {
    CanvasLimit limit(kWidth * kHeight - 1);
    document->Turn(true);
    EXPECT_EQ(document->TakeProblem(), "There is not enough memory to edit a picture of 120 x 160 pixels.");
    EXPECT_EQ(document->Width(), kWidth);
    EXPECT_EQ(document->Count(), 1u);
    document->Undo();  // the rectangle
    document->Crop(RECT{0, 0, 80, 60});
    EXPECT_EQ(document->TakeProblem(), "");
    EXPECT_FALSE(document->Undo());
    EXPECT_EQ(document->TakeProblem(), noRoom);
    EXPECT_EQ(document->Width(), 80);
    EXPECT_TRUE(document->CanUndo());
  }
  EXPECT_TRUE(document->Undo());
  EXPECT_EQ(document->TakeProblem(), "");
  EXPECT_EQ(Flat(*document).data, base.data);
}

// `pixels` turned a quarter: the top row becomes the right column (clockwise) or the left one.
Pixels Turned(const Pixels& pixels, bool clockwise) {
  Pixels out{pixels.height, pixels.width, {}};
  for (int y = 0; y < out.height; ++y)
    for (int x = 0; x < out.width; ++x)
      out.data.push_back(clockwise ? pixels.at(y, pixels.height - 1 - x) : pixels.at(pixels.width - 1 - y, x));
  return out;
}

Pixels Cut(const Pixels& pixels, const RECT& kept) {
  Pixels out{kept.right - kept.left, kept.bottom - kept.top, {}};
  for (int y = kept.top; y < kept.bottom; ++y)
    for (int x = kept.left; x < kept.right; ++x) out.data.push_back(pixels.at(x, y));
  return out;
}

// A capture whose pixels are laid out as the editor keeps its own (32 bits, rows bottom-up)
// is edited where it lies, without a copy; others are copied. Either way
// the editor sees the same pixels, and nothing it does writes into the capture.
TEST(EditorDocument, ACaptureLaidOutAsTheEditorKeepsPixelsIsReadInPlaceAndNeverWritten) {
  struct Case {
    const char* name;
    bool bottomUp;
    bool fourthByteSet;  // on one pixel only, the last in memory
    bool flat;           // every row alike: its rows read the same either way
    bool lent;
  } cases[] = {{"bottom-up", true, false, false, true},
               {"top-down", false, false, false, false},
               {"a fourth byte set", true, true, false, true},
               {"top-down, rows alike", false, false, true, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto colour = [&c](int x, int y) {
      return c.flat ? 0x336699u : (static_cast<uint32_t>(x) * 2654435761u ^ static_cast<uint32_t>(y) * 40503u) & 0xFFFFFFu;
    };
    BITMAPINFO info{};
    info.bmiHeader = BITMAPINFOHEADER{sizeof(BITMAPINFOHEADER), kWidth, c.bottomUp ? kHeight : -kHeight, 1, 32, BI_RGB,
                                      0, 0, 0, 0, 0};
    void* bits = nullptr;
    HBITMAP bitmap = ::CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    ASSERT_TRUE(bitmap);
    auto* memory = static_cast<uint32_t*>(bits);
    for (int row = 0; row < kHeight; ++row)
      for (int x = 0; x < kWidth; ++x) memory[row * kWidth + x] = colour(x, c.bottomUp ? kHeight - 1 - row : row);
    if (c.fourthByteSet) memory[kWidth * kHeight - 1] |= 0x80000000u;
    const picture::Picture capture = picture::Picture::FromHandles(bitmap, nullptr);
    const std::vector<uint32_t> taken(memory, memory + kWidth * kHeight);

    auto document = Open(capture);
    ASSERT_TRUE(document);
    const bool inPlace = reinterpret_cast<void*>(document->Base().Pixels().Row(kHeight - 1)) == bits;
    EXPECT_EQ(inPlace, c.lent);
    const Pixels base = Bytes(document->Base());
    int unlike = 0;
    for (int y = 0; y < kHeight; ++y)
      for (int x = 0; x < kWidth; ++x)
        unlike += base.at(x, y) != (colour(x, y) | (c.fourthByteSet && x == kWidth - 1 && y == 0 ? 0x80000000u : 0));
    EXPECT_EQ(unlike, 0);

    // Every tool's mark, each whole-picture change, and all of it undone.
    std::string problem;
    editor::Composite composite = editor::Composite::Of(*document, problem);
    ASSERT_TRUE(composite) << problem;
    for (const editor::Tool& tool : editor::Tools()) {
      document->Add(Drawn(tool.key, {{10, 10}, {90, 70}}));
      composite.Update(*document);
    }
    ASSERT_NE(Flat(*document).data, ReadPicture(capture).data);
    document->Turn(true);
    document->Crop(RECT{5, 5, 100, 90});
    document->Resize(60, 50);
    document->Border(4, RGB(255, 0, 0));
    document->Shadow(6, RGB(255, 255, 255));
    composite.Update(*document);
    while (document->Undo()) composite.Update(*document);
    EXPECT_EQ(ReadPicture(std::move(composite).Take(*document, problem)).data, ReadPicture(capture).data);
    EXPECT_TRUE(std::equal(taken.begin(), taken.end(), memory)) << "the capture was written into";
  }
}

TEST(EditorReshape, QuarterTurnsMoveEveryPixelAndUndoToTheSameBytes) {
  // Not square, and every byte of each pixel its own, the fourth too.
  picture::Picture capture =
      Section(7, 4, [](int x, int y) { return static_cast<uint32_t>((x * 4 + y + 1) << 24) | PixelOf(RGB(x, y, 9)); });
  auto document = Open(capture);
  const Pixels start = Bytes(document->Base());
  for (bool clockwise : {true, false}) {
    SCOPED_TRACE(clockwise ? "clockwise" : "counter-clockwise");
    document->Turn(clockwise);
    ASSERT_EQ(document->Width(), 4);
    ASSERT_EQ(document->Height(), 7);
    const Pixels turned = Bytes(document->Base());
    // The top left corner at the top right (clockwise) or the bottom left; all as turned.
    EXPECT_EQ(turned.at(clockwise ? 3 : 0, clockwise ? 0 : 6), start.at(0, 0));
    EXPECT_EQ(turned.at(clockwise ? 0 : 3, clockwise ? 6 : 0), start.at(6, 3));
    EXPECT_EQ(turned.data, Turned(start, clockwise).data);
    EXPECT_TRUE(document->Modified());
    picture::Picture flat = FlatPicture(*document);
    EXPECT_FALSE(flat.SameObject(capture));
    EXPECT_EQ(ReadPicture(flat).data, Turned(ReadPicture(capture), clockwise).data);

    // Undone by the turn back: the same bytes, and the capture itself as the picture.
    EXPECT_TRUE(document->Undo());
    EXPECT_EQ(Bytes(document->Base()).data, start.data);
    EXPECT_TRUE(FlatPicture(*document).SameObject(capture));
    EXPECT_FALSE(document->Modified());

    // Four turns the same way: the same bytes again, each a step of its own.
    for (int i = 0; i < 4; ++i) document->Turn(clockwise);
    EXPECT_EQ(Bytes(document->Base()).data, start.data);
    EXPECT_EQ(Flat(*document).data, ReadPicture(capture).data);
    int steps = 0;
    while (document->Undo()) ++steps;
    EXPECT_EQ(steps, 4);
    EXPECT_TRUE(document->Redo());
    EXPECT_EQ(Bytes(document->Base()).data, turned.data);
    EXPECT_TRUE(document->Undo());
  }
}

TEST(EditorReshape, MarksTurnWithThePictureAndWordsStayUpright) {
  struct Case {
    char key;
    std::vector<PointF> path;
    RectF clockwise;  // the frame on the 120 x 160 picture the 160 x 120 one turns into
  };
  const Case cases[] = {
      {'R', {{10, 20}, {40, 30}}, {90, 10, 100, 40}},
      {'L', {{10, 20}, {50, 60}}, {60, 10, 100, 50}},
      {'F', {{10, 20}, {30, 25}, {50, 60}}, {60, 10, 100, 50}},
      {'P', {{40, 30}, {100, 50}}, {70, 40, 90, 100}},
      {'I', {{30, 40}}, {80 - 16, 30 - 16, 80 + 16, 30 + 16}},
      // Words keep their box about its turned middle, moved onto the picture where it fits.
      {'T', {{10, 20}, {110, 40}}, {20, 50, 120, 70}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(1, c.key));
    auto document = Open(MakeSection(32, kWidth, kHeight));
    const MarkId id = document->Add(Drawn(c.key, c.path));
    const Mark& before = *document->Find(id);
    const std::unique_ptr<Mark> kept = before.Copy();
    document->Turn(true);
    EXPECT_TRUE(SameFrame(document->Find(id)->Frame(), c.clockwise));
    // Undone by the marks as they were, not by a turn back.
    document->Undo();
    EXPECT_TRUE(SameFrame(document->Find(id)->Frame(), kept->Frame()));
    EXPECT_EQ(document->Find(id)->Points().size(), kept->Points().size());
  }
  // A turn the other way, and a bubble: its box upright, its tail's tip turned.
  auto document = Open(MakeSection(32, kWidth, kHeight));
  const MarkId box = document->Add(Drawn('R', {{10, 20}, {40, 30}}));
  const MarkId bubble = document->Add(Drawn('S', {{30, 10}, {130, 60}}));
  ASSERT_EQ(document->Find(bubble)->Points()[2], (PointF{55, 85}));
  document->Turn(false);
  EXPECT_TRUE(SameFrame(document->Find(box)->Frame(), RectF{20, 120, 30, 150}));
  const editor::Contour& points = document->Find(bubble)->Points();
  EXPECT_TRUE(SameFrame(editor::CornersFrame(points), RectF{0, 55, 100, 105}));
  EXPECT_EQ(points[2], (PointF{85, 105}));
}

// Marks on whole pixels come out of a turn drawn as the turned picture of them: they stay on
// what they marked.
TEST(EditorReshape, ATurnedDocumentFlattensAsItsPictureTurned) {
  picture::Picture capture = MakeSection(32, kWidth, kHeight);
  Style filled = StartStyle('R');
  filled.filled = true;
  filled.fill = RGB(0, 90, 250);
  for (bool clockwise : {true, false}) {
    auto document = Open(capture);
    document->Add(Drawn('R', {{10, 20}, {70, 50}}, filled));
    document->Add(Drawn('R', {{50, 40}, {150, 110}}));
    document->Add(Drawn('D', {{100, 5}, {130, 30}}));
    const Pixels flat = Flat(*document);
    document->Turn(clockwise);
    EXPECT_EQ(Flat(*document).data, Turned(flat, clockwise).data);
    document->Turn(!clockwise);
    EXPECT_EQ(Flat(*document).data, flat.data);
  }
}

TEST(EditorReshape, CropKeepsTheFrameAndTheMarksOnItAndUndoBringsBackEveryByte) {
  picture::Picture capture = MakeSection(32, kWidth, kHeight);
  auto document = Open(capture);
  const MarkId across = document->Add(Drawn('R', {{10, 10}, {60, 50}}));
  const MarkId inside = document->Add(Drawn('D', {{40, 30}, {70, 60}}));
  const MarkId away = document->Add(Drawn('E', {{130, 90}, {155, 115}}));
  const MarkId step = document->Add(Drawn('I', {{20, 100}}));
  const std::vector<MarkId> order{across, inside, away, step};
  const Pixels start = Bytes(document->Base()), flat = Flat(*document);
  const RECT kept{30, 20, 120, 80};

  document->Crop(kept);
  ASSERT_EQ(document->Width(), 90);
  ASSERT_EQ(document->Height(), 60);
  EXPECT_EQ(Bytes(document->Base()).data, Cut(start, kept).data);
  // The marks where they were on the picture; those wholly cut away gone.
  EXPECT_TRUE(SameFrame(document->Find(across)->Frame(), RectF{-20, -10, 30, 30}));
  EXPECT_TRUE(SameFrame(document->Find(inside)->Frame(), RectF{10, 10, 40, 40}));
  EXPECT_FALSE(document->Find(away));
  EXPECT_FALSE(document->Find(step));
  EXPECT_EQ(Flat(*document).data, Cut(flat, kept).data);

  // Undo: every byte and every mark back, in its place on the stack.
  EXPECT_TRUE(document->Undo());
  EXPECT_EQ(Bytes(document->Base()).data, start.data);
  ASSERT_EQ(document->Count(), order.size());
  for (size_t i = 0; i < order.size(); ++i) EXPECT_EQ(document->IdAt(i), order[i]);
  EXPECT_EQ(Flat(*document).data, flat.data);
  EXPECT_TRUE(document->Redo());
  EXPECT_EQ(Bytes(document->Base()).data, Cut(start, kept).data);
  EXPECT_EQ(Flat(*document).data, Cut(flat, kept).data);
  while (document->Undo()) {
  }
  EXPECT_TRUE(FlatPicture(*document).SameObject(capture));

  // A frame that keeps all of the picture, or none of it, is no step; one partly off the
  // picture keeps the part on it.
  for (const RECT& frame : {RECT{0, 0, kWidth, kHeight}, RECT{-5, -5, kWidth + 5, kHeight + 5},
                            RECT{kWidth, 0, kWidth + 50, 50}, RECT{10, 10, 10, 50}}) {
    auto untouched = Open(capture);
    untouched->Crop(frame);
    EXPECT_FALSE(untouched->CanUndo());
    EXPECT_EQ(untouched->Width(), kWidth);
  }
  auto partly = Open(capture);
  partly->Crop(RECT{-10, 100, 50, 500});
  EXPECT_EQ(Bytes(partly->Base()).data, Cut(start, RECT{0, 100, 50, kHeight}).data);
}

TEST(EditorInteraction, CropFrameDrawnResizedAndMovedOnThePictureThenEnterCrops) {
  picture::Picture capture = MakeSection(32, kWidth, kHeight);
  auto document = Open(capture);
  editor::Interaction pointer(*document);
  pointer.SetTool(editor::kCropKey);
  EXPECT_EQ(pointer.ToolKey(), editor::kCropKey);
  EXPECT_FALSE(pointer.ApplyCrop());  // nothing framed yet
  // Drawn as a rectangle is, no further than the picture's edge.
  pointer.Down(PointF{20.4f, 10.6f}, {});
  pointer.Move(PointF{90, 50});
  ASSERT_TRUE(pointer.Crop());
  EXPECT_TRUE(SameFrame(*pointer.Crop(), RectF{20, 11, 90, 50}));
  pointer.Up(PointF{200, 90});
  EXPECT_TRUE(SameFrame(*pointer.Crop(), RectF{20, 11, kWidth, 90}));
  EXPECT_EQ(document->Count(), 0u);
  // Its bottom right grip resizes it; a drag inside moves it, stopping at the edges.
  pointer.Down(PointF{kWidth, 90}, {});
  pointer.Up(PointF{100, 70});
  EXPECT_TRUE(SameFrame(*pointer.Crop(), RectF{20, 11, 100, 70}));
  pointer.Down(PointF{50, 40}, {});
  pointer.Up(PointF{0, 0});
  EXPECT_TRUE(SameFrame(*pointer.Crop(), RectF{0, 0, 80, 59}));
  // Another tool (Esc picks Select) leaves the picture as it was.
  pointer.SetTool(0);
  EXPECT_FALSE(pointer.Crop());
  EXPECT_FALSE(pointer.ApplyCrop());
  EXPECT_EQ(document->Width(), kWidth);
  EXPECT_FALSE(document->CanUndo());
  // A click frames nothing; Enter crops to a frame and picks Select: one step.
  pointer.SetTool(editor::kCropKey);
  pointer.Down(PointF{30, 30}, {});
  pointer.Up(PointF{30, 30});
  EXPECT_FALSE(pointer.Crop());
  pointer.Down(PointF{10, 10}, {});
  pointer.Up(PointF{50, 40});
  EXPECT_TRUE(pointer.ApplyCrop());
  EXPECT_EQ(pointer.ToolKey(), 0);
  EXPECT_EQ(document->Width(), 40);
  EXPECT_EQ(document->Height(), 30);
  EXPECT_TRUE(document->Undo());
  EXPECT_FALSE(document->CanUndo());
  EXPECT_EQ(document->Width(), kWidth);
}


// A picture whose red is `reds` row by row (`width` to a row), green 0, blue 7.
picture::Picture Reds(int width, const std::vector<int>& reds) {
  return Section(width, static_cast<int>(reds.size()) / width,
                 [&](int x, int y) { return PixelOf(RGB(reds[static_cast<size_t>(y * width + x)], 0, 7)); });
}

TEST(EditorReshape, ResizeAveragesWhenShrinkingAndBlendsWhenGrowing) {
  struct Case {
    const char* name;
    int width;
    std::vector<int> reds;
    SIZE to;
    std::vector<int> expected;
  };
  const Case cases[] = {
      // Each new pixel the rounded average of the 2 x 2 old ones it covers (125.5 up to 126).
      {"4x4 to 2x2", 4, {0, 10, 20, 30, 40, 50, 60, 70, 80, 90, 100, 110, 120, 130, 140, 152}, {2, 2},
       {25, 45, 105, 126}},
      // By how much of each old pixel a new one covers: (0 + 90 / 2) / 1.5, (90 / 2 + 180) / 1.5.
      {"3 to 2", 3, {0, 90, 180}, {2, 1}, {30, 150}},
      // Growing: between the old pixels' middles, the ends as they were.
      {"2 to 4", 2, {0, 200}, {4, 1}, {0, 50, 150, 200}},
      // Each axis on its own: shrunk across, grown down.
      {"2x1 to 1x2", 2, {100, 201}, {1, 2}, {151, 151}},
      // A flat colour stays exactly that at any ratio.
      {"7x5 to 3x2", 7, std::vector<int>(35, 77), {3, 2}, std::vector<int>(6, 77)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto document = Open(Reds(c.width, c.reds));
    document->Resize(c.to.cx, c.to.cy);
    ASSERT_EQ(document->Width(), c.to.cx);
    ASSERT_EQ(document->Height(), c.to.cy);
    std::vector<uint32_t> expected;
    for (int red : c.expected) expected.push_back(PixelOf(RGB(red, 0, 7)));
    EXPECT_EQ(Bytes(document->Base()).data, expected);
  }
}

TEST(EditorReshape, ResizeUndoesToTheSameBytesAfterEarlierChangesOfThePicture) {
  picture::Picture capture =
      Section(7, 4, [](int x, int y) { return static_cast<uint32_t>((x * 4 + y + 1) << 24) | PixelOf(RGB(x * 30, y * 60, 9)); });
  auto document = Open(capture);
  const Pixels start = Bytes(document->Base());
  document->Crop(RECT{1, 0, 7, 4});
  document->Turn(true);
  const Pixels turned = Bytes(document->Base());
  document->Resize(2, 3);
  const Pixels resized = Bytes(document->Base());
  document->Border(1, RGB(1, 2, 3));
  document->Resize(9, 9);
  const Pixels grown = Bytes(document->Base());
  // Undone by doing the crop and the turn again on the picture as opened: every byte as it was.
  EXPECT_TRUE(document->Undo());
  EXPECT_TRUE(document->Undo());
  EXPECT_EQ(Bytes(document->Base()).data, resized.data);
  EXPECT_TRUE(document->Undo());
  EXPECT_EQ(Bytes(document->Base()).data, turned.data);
  EXPECT_TRUE(document->Redo());
  EXPECT_EQ(Bytes(document->Base()).data, resized.data);
  EXPECT_TRUE(document->Redo());
  EXPECT_TRUE(document->Redo());
  EXPECT_EQ(Bytes(document->Base()).data, grown.data);
  while (document->Undo()) {
  }
  EXPECT_EQ(Bytes(document->Base()).data, start.data);
  EXPECT_TRUE(FlatPicture(*document).SameObject(capture));
  // The same size again is no step.
  document->Resize(7, 4);
  EXPECT_FALSE(document->CanUndo());
}

TEST(EditorReshape, ResizeScalesTheMarksAndHiddenAreasCoverWhatTheyHid) {
  auto document = Open(MakeSection(32, kWidth, kHeight));
  const MarkId box = document->Add(Drawn('R', {{10, 20}, {40, 30}}));
  const MarkId step = document->Add(Drawn('I', {{80, 60}}));
  const MarkId redact = document->Add(Drawn('D', {{41, 31}, {61, 51}}));
  const MarkId pixelate = document->Add(Drawn('P', {{101, 61}, {121, 81}}));
  const float stepFont = document->Find(step)->GetStyle().font.size;
  document->Resize(kWidth / 2, kHeight * 2);
  EXPECT_TRUE(SameFrame(document->Find(box)->Frame(), RectF{5, 40, 20, 60}));
  EXPECT_FLOAT_EQ(document->Find(box)->GetStyle().width, 3.0f);  // by the mean scale, 1
  EXPECT_EQ(document->Find(step)->Points()[0], (PointF{40, 120}));
  EXPECT_FLOAT_EQ(document->Find(step)->GetStyle().font.size, stepFont);
  // Every new pixel made from a hidden one stays hidden: across, the halves of [41, 61);
  // down, each doubled row blends with its neighbours, one more either side.
  EXPECT_EQ(document->Find(redact)->Hides().left, 20);
  EXPECT_EQ(document->Find(redact)->Hides().right, 31);
  EXPECT_EQ(document->Find(redact)->Hides().top, 61);
  EXPECT_EQ(document->Find(redact)->Hides().bottom, 103);
  EXPECT_EQ(document->Find(pixelate)->Hides().left, 50);
  document->Undo();
  EXPECT_TRUE(SameFrame(document->Find(box)->Frame(), RectF{10, 20, 40, 30}));
  EXPECT_TRUE(SameFrame(document->Find(redact)->Frame(), RectF{41, 31, 61, 51}));

  // Shrunk by a quarter each way: the line and the letters too.
  document->Resize(kWidth / 4, kHeight / 4);
  EXPECT_TRUE(SameFrame(document->Find(box)->Frame(), RectF{2.5f, 5, 10, 7.5f}));
  EXPECT_FLOAT_EQ(document->Find(box)->GetStyle().width, 1.0f);  // 0.75, kept at a pixel
  EXPECT_FLOAT_EQ(document->Find(step)->GetStyle().font.size, stepFont / 4);
  EXPECT_EQ(document->Find(redact)->Hides().left, 10);
  EXPECT_EQ(document->Find(redact)->Hides().right, 16);
}

TEST(EditorReshape, BorderAndShadowSurroundThePictureAndUndoByCuttingThemAway) {
  picture::Picture capture =
      Section(20, 10, [](int x, int y) { return static_cast<uint32_t>((x + y + 1) << 24) | PixelOf(RGB(x * 10, y * 20, 40)); });
  auto document = Open(capture);
  const Pixels start = Bytes(document->Base());
  const MarkId box = document->Add(Drawn('R', {{2, 3}, {12, 8}}));
  const Pixels flat = Flat(*document);

  document->Border(3, RGB(1, 2, 250));
  ASSERT_EQ(document->Width(), 26);
  ASSERT_EQ(document->Height(), 16);
  const Pixels bordered = Bytes(document->Base());
  for (int y = 0; y < 16; ++y)
    for (int x = 0; x < 26; ++x)
      EXPECT_EQ(bordered.at(x, y), In(RECT{3, 3, 23, 13}, x, y) ? start.at(x - 3, y - 3) : PixelOf(RGB(1, 2, 250)))
          << x << "," << y;
  EXPECT_TRUE(SameFrame(document->Find(box)->Frame(), RectF{5, 6, 15, 11}));
  EXPECT_EQ(Cut(Flat(*document), RECT{3, 3, 23, 13}).data, flat.data);  // the marks over the same pixels

  // A shadow of 6 (offset 3, soft over 6 either side of its edges): the picture grows by 3 to
  // the left and top, by 9 to the right and bottom.
  const COLORREF background = RGB(200, 220, 240);
  document->Shadow(6, background);
  ASSERT_EQ(document->Width(), 26 + 12);
  ASSERT_EQ(document->Height(), 16 + 12);
  const Pixels shadowed = Bytes(document->Base());
  EXPECT_EQ(Cut(shadowed, RECT{3, 3, 29, 19}).data, bordered.data);
  EXPECT_TRUE(SameFrame(document->Find(box)->Frame(), RectF{8, 9, 18, 14}));
  // The far corners are the background; under the picture's lower right, darker, and most
  // where the shadow is deepest.
  for (POINT corner : {POINT{37, 0}, POINT{0, 27}, POINT{37, 27}, POINT{0, 0}})
    EXPECT_EQ(shadowed.at(corner.x, corner.y), PixelOf(background)) << corner.x << "," << corner.y;
  const uint32_t deep = shadowed.at(30, 20), faint = shadowed.at(34, 24);
  for (int shift : {0, 8, 16}) {
    EXPECT_LT((deep >> shift) & 0xFF, (faint >> shift) & 0xFF);
    EXPECT_LT((faint >> shift) & 0xFF, (PixelOf(background) >> shift) & 0xFF);
  }
  EXPECT_EQ(shadowed.at(12, 20), shadowed.at(20, 20));  // along the bottom edge, the same depth

  // Undone exactly, one step each; redone to the same bytes.
  EXPECT_TRUE(document->Undo());
  EXPECT_EQ(Bytes(document->Base()).data, bordered.data);
  EXPECT_TRUE(document->Undo());
  EXPECT_EQ(Bytes(document->Base()).data, start.data);
  EXPECT_TRUE(SameFrame(document->Find(box)->Frame(), RectF{2, 3, 12, 8}));
  EXPECT_TRUE(document->Redo());
  EXPECT_TRUE(document->Redo());
  EXPECT_EQ(Bytes(document->Base()).data, shadowed.data);
}

TEST(EditorReshape, SizesThatCannotBeMadeAreToldAndChangeNothing) {
  // 24 bits: the picture as opened is made again as a copy, which needs room.
  auto document = Open(MakeSection(24, kWidth, kHeight));
  document->Add(Drawn('R', {{10, 20}, {40, 30}}));
  const Pixels start = Bytes(document->Base());
  struct Case {
    const char* name;
    std::function<void()> change;
    std::string problem;
  };
  const std::string tooLarge = " pixels cannot be made: each side must be from 1 to 32767 pixels.";
  const Case cases[] = {
      {"no width", [&] { document->Resize(0, 50); }, "A picture of 0 x 50" + tooLarge},
      {"too wide", [&] { document->Resize(40000, 10); }, "A picture of 40000 x 10" + tooLarge},
      {"border too wide", [&] { document->Border(16400, 0); }, "A picture of 32960 x 32920" + tooLarge},
      {"shadow too wide", [&] { document->Shadow(2000000000, 0); }, "A picture of 4000000160 x 4000000120" + tooLarge},
      {"no memory to grow", [&] {
         CanvasLimit limit(kWidth * kHeight);
         document->Resize(kWidth * 2, kHeight);
       }, "There is not enough memory to edit a picture of 320 x 120 pixels."},
      {"no memory for a border", [&] {
         CanvasLimit limit(kWidth * kHeight);
         document->Border(1, 0);
       }, "There is not enough memory to edit a picture of 162 x 122 pixels."},
      {"no memory for a shadow", [&] {
         CanvasLimit limit(kWidth * kHeight);
         document->Shadow(4, 0);
       }, "There is not enough memory to edit a picture of 168 x 128 pixels."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    c.change();
    EXPECT_EQ(document->TakeProblem(), c.problem);
    EXPECT_EQ(Bytes(document->Base()).data, start.data);
    EXPECT_EQ(document->Count(), 1u);
    EXPECT_TRUE(SameFrame(document->At(0).Frame(), RectF{10, 20, 40, 30}));
  }
  // A resize's undo without room to make the picture as opened again: told, nothing changed.
  document->Resize(kWidth / 2, kHeight / 2);
  const Pixels half = Bytes(document->Base());
  {
    CanvasLimit limit(kWidth * kHeight - 1);
    EXPECT_FALSE(document->Undo());
    EXPECT_EQ(document->TakeProblem(), "There is not enough memory to edit a picture of 160 x 120 pixels.");
  }
  EXPECT_EQ(Bytes(document->Base()).data, half.data);
  EXPECT_TRUE(document->Undo());
  EXPECT_EQ(Bytes(document->Base()).data, start.data);
}

}  // namespace

// A face that is not on the system (a style remembered from another machine) still writes
// the words: the system's font mapper stands in with a like face, and a restyle to a face
// that is there writes them in that one.
TEST(EditorFlatten, WordsInAFaceThatIsMissingStillShow) {
  picture::Picture capture = MakeSection(32, kWidth, kHeight);
  const Pixels base = ReadPicture(capture);
  auto document = Open(capture);
  Style missing = StartStyle('T');
  missing.font.face = L"No Such Face At All";
  const MarkId text = document->Add(Drawn('T', {{10, 10}, {150, 60}}, missing));
  document->SetWords(text, L"Hill Wax 42");
  auto inked = [&](const Pixels& flat) {
    int changed = 0;
    for (int y = 10; y < 60; ++y)
      for (int x = 10; x < 150; ++x) changed += flat.at(x, y) != base.at(x, y);
    return changed;
  };
  const Pixels stoodIn = Flat(*document);
  EXPECT_GT(inked(stoodIn), 60) << "no letters in the stand-in face";
  Style there = missing;
  there.font.face = L"Tahoma";
  document->Restyle({text}, there);
  EXPECT_GT(inked(Flat(*document)), 60);
}
