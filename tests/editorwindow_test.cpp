// The editor's window driven by real input: each tool draws where the pointer went and the
// saved picture is the capture outside the marks; keys select, move, delete, undo and zoom;
// the close question's three answers and a failed save, through the main window's save step.
#include <gtest/gtest.h>

#include <dlgs.h>

#include <algorithm>
#include <cstring>
#include <functional>
#include <initializer_list>
#include <memory>
#include <optional>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "editor/canvas.h"
#include "editor/draw/textlayout.h"
#include "editor/toolbox.h"
#include "editorwindow/frmEditor.h"
#include "forms/app.h"
#include "forms/container.h"
#include "mainwindow/frmMain.h"
#include "options/modOptions.h"
#include "picture/clipboard.h"
#include "save/modBrowse.h"
#include "support/accessible.h"
#include "support/testing.h"

using namespace testing_support;

namespace {

constexpr int kWidth = 400, kHeight = 300;

// The capture: every pixel its own colour, with some blue, which a highlighter darkens.
uint32_t Captured(int x, int y) { return PatternColor(x, y) | 0x80; }

bool Inside(const RECT& r, int x, int y) { return x >= r.left && x < r.right && y >= r.top && y < r.bottom; }

// The pixels of `shown` outside `marks` that differ from the pattern the capture was made of.
int ChangedOutside(const Pixels& shown, const RECT& marks) {
  int changed = 0;
  for (int y = 0; y < shown.height; ++y)
    for (int x = 0; x < shown.width; ++x)
      changed += !Inside(marks, x, y) && shown.at(x, y) != Captured(x, y);
  return changed;
}

int ChangedInside(const Pixels& shown, const RECT& marks) {
  int changed = 0;
  for (int y = std::max(0L, marks.top); y < std::min(static_cast<LONG>(shown.height), marks.bottom); ++y)
    for (int x = std::max(0L, marks.left); x < std::min(static_cast<LONG>(shown.width), marks.right); ++x)
      changed += shown.at(x, y) != Captured(x, y);
  return changed;
}

// Keys held down in order and let go in the reverse order, as a chord is typed.
void Chord(std::initializer_list<WORD> keys) {
  std::vector<INPUT> input(keys.size() * 2);
  size_t i = 0;
  for (WORD key : keys) {
    input[i].type = input[input.size() - 1 - i].type = INPUT_KEYBOARD;
    input[i].ki.wVk = input[input.size() - 1 - i].ki.wVk = key;
    input[input.size() - 1 - i].ki.dwFlags = KEYEVENTF_KEYUP;
    ++i;
  }
  ::SendInput(static_cast<UINT>(input.size()), input.data(), sizeof input[0]);
}

// Does `action` once in a dialog of our own forms (captioned `caption`) from a timer that fires
// inside the dialog's message loop; closes the dialog if it is still there 3 s after that.
class FormDriver {
 public:
  FormDriver(const char* caption, std::function<void(HWND)> action) : caption_(caption), action_(std::move(action)) {
    current = this;
    timer_ = ::SetTimer(nullptr, 0, 60, &FormDriver::Tick);
  }
  ~FormDriver() {
    ::KillTimer(nullptr, timer_);
    current = nullptr;
  }
  bool Seen() const { return seen_; }

 private:
  static void CALLBACK Tick(HWND, UINT, UINT_PTR, DWORD) {
    FormDriver* self = current;
    if (!self) return;
    HWND dialog = ::FindWindowA(nullptr, self->caption_);
    if (!dialog || !::IsWindowVisible(dialog)) return;
    if (!self->seen_) {
      self->seen_ = true;
      self->since_ = ::GetTickCount();
      self->action_(dialog);
    } else if (::GetTickCount() - self->since_ > 3000) {
      ADD_FAILURE() << "the dialog \"" << self->caption_ << "\" stayed open";
      ::PostMessageA(dialog, WM_CLOSE, 0, 0);
    }
  }
  static inline FormDriver* current = nullptr;
  const char* caption_;
  std::function<void(HWND)> action_;
  UINT_PTR timer_ = 0;
  bool seen_ = false;
  DWORD since_ = 0;
};

// The clipboard's Unicode text; empty when there is none.
std::wstring ClipboardText() {
  std::wstring text;
  if (!::OpenClipboard(nullptr)) return text;
  if (HANDLE data = ::GetClipboardData(CF_UNICODETEXT)) {
    if (const auto* chars = static_cast<const wchar_t*>(::GlobalLock(data))) {
      text = chars;
      ::GlobalUnlock(data);
    }
  }
  ::CloseClipboard();
  return text;
}

void EmptyTheClipboard() {
  if (!::OpenClipboard(nullptr)) return;
  ::EmptyClipboard();
  ::CloseClipboard();
}

// An editor of its own on the pattern, its saves kept here (or refused).
class EditorWindow : public ::testing::Test {
 protected:
  void SetUp() override {
    editor.SaveCapture = [this](const picture::Picture& picture) {
      if (refuse) return false;
      saved.push_back(picture);
      return true;
    };
    // Every tool at its start style, whatever a test before (perhaps one that failed) remembered.
    ::RegDeleteKeyA(HKEY_CURRENT_USER, modOptions::RegistryKey);
    std::string problem;
    ASSERT_TRUE(editor.Open(capture, frmEditor::Source::NewCapture, ::MonitorFromPoint({0, 0}, 0), problem))
        << problem;
    ASSERT_TRUE(BringToFront(editor.hwnd()));
    Pump(150);
  }
  void TearDown() override {
    editor.Discard();
    Pump(50);
  }
  // Where picture point (x, y) is on the screen now.
  POINT At(float x, float y) {
    editor::PointF client = editor.canvas.View().ToClient(editor::PointF{x, y});
    POINT origin = ScreenOrigin(editor.canvas.hwnd());
    return POINT{origin.x + static_cast<LONG>(client.x), origin.y + static_cast<LONG>(client.y)};
  }
  void Drag(float x1, float y1, float x2, float y2) {
    POINT a = At(x1, y1), b = At(x2, y2);
    DragMouse(a.x, a.y, b.x, b.y);
  }
  void Key(WORD key, WORD modifier = 0) {
    SendKey(key, modifier);
    Pump(120);
  }
  editor::Document& Document() { return editor.canvas.Document(); }
  // Characters as a keyboard's Unicode input sends them.
  void TypeText(const std::wstring& text) {
    std::vector<INPUT> keys;
    for (wchar_t c : text) {
      INPUT input{};
      input.type = INPUT_KEYBOARD;
      input.ki.wScan = c;
      input.ki.dwFlags = KEYEVENTF_UNICODE;
      keys.push_back(input);
      input.ki.dwFlags |= KEYEVENTF_KEYUP;
      keys.push_back(input);
    }
    ::SendInput(static_cast<UINT>(keys.size()), keys.data(), sizeof keys[0]);
    Pump(200);
  }
  std::wstring Words(size_t mark = 0) {
    const std::wstring* words = Document().Count() > mark ? Document().At(mark).Words() : nullptr;
    return words ? *words : L"<no words>";
  }
  // A mark's words laid out as they are drawn.
  editor::draw::TextLayout Layout(size_t mark = 0) {
    const editor::Mark& words = Document().At(mark);
    const editor::Mark::WordsPlace place = words.PlaceOfWords();
    return editor::draw::TextLayout(*words.Words(), words.GetStyle().font, place.box, place.align);
  }
  // The system caret on the screen: where GetCaretPos says, as tall as the thread's caret is.
  RECT ScreenCaret() {
    GUITHREADINFO gui{};
    gui.cbSize = sizeof gui;
    EXPECT_TRUE(::GetGUIThreadInfo(::GetCurrentThreadId(), &gui));
    EXPECT_EQ(gui.hwndCaret, editor.canvas.hwnd()) << "the canvas has the caret";
    POINT at{};
    EXPECT_TRUE(::GetCaretPos(&at));
    ::ClientToScreen(editor.canvas.hwnd(), &at);
    return RECT{at.x, at.y, at.x + (gui.rcCaret.right - gui.rcCaret.left),
                at.y + (gui.rcCaret.bottom - gui.rcCaret.top)};
  }
  // The caret at `index` of the words typed into, the system's caret on the screen where the
  // layout puts that place: its top left, a line's height at the view's scale.
  void ExpectCaretAt(size_t index) {
    EXPECT_EQ(editor.canvas.Caret().at, index);
    EXPECT_FALSE(editor.canvas.Caret().Selected());
    const editor::draw::TextLayout layout = Layout(Document().Count() - 1);
    const RECT expected = editor.canvas.View().ToClient(layout.Caret(index));
    const POINT origin = ScreenOrigin(editor.canvas.hwnd());
    const RECT caret = ScreenCaret();
    EXPECT_EQ(caret.left, origin.x + expected.left);
    EXPECT_EQ(caret.top, origin.y + expected.top);
    EXPECT_EQ(caret.bottom - caret.top, expected.bottom - expected.top);
    EXPECT_NEAR(static_cast<double>(caret.bottom - caret.top),
                layout.LineHeight() * editor.canvas.View().Zoom(), 1.5);
  }
  // The bounds of every mark, in picture pixels.
  RECT MarksBounds() {
    RECT all{};
    for (size_t i = 0; i < Document().Count(); ++i) {
      RECT b = Document().At(i).Bounds();
      if (::IsRectEmpty(&all)) all = b; else ::UnionRect(&all, &all, &b);
    }
    return all;
  }
  // Ctrl+S: the one picture saved.
  Pixels SaveAndRead() {
    Key('S', VK_CONTROL);
    EXPECT_EQ(saved.size(), 1u);
    EXPECT_FALSE(editor.Loaded()) << "a save closes the editor";
    return saved.empty() ? Pixels{} : ReadPicture(saved.back());
  }

  picture::Picture capture = MakePicture(kWidth, kHeight, Captured);
  frmEditor editor;
  std::vector<picture::Picture> saved;
  bool refuse = false;
};

}  // namespace

// P and B pick Pixelate and Blur; a drag makes each area (the blur over part of the
// pixelate area); the screen at actual size shows what Ctrl+C copies and Save saves.
TEST_F(EditorWindow, PixelateAndBlurAreasShowAsTheyAreSaved) {
  Key('P');
  EXPECT_EQ(editor.canvas.Interaction().ToolKey(), 'P');
  Drag(60, 50, 200, 150);
  Key('B');
  EXPECT_EQ(editor.canvas.Interaction().ToolKey(), 'B');
  Drag(150, 100, 330, 250);
  ASSERT_EQ(Document().Count(), 2u);
  EXPECT_EQ(Document().At(0).Key(), 'P');
  EXPECT_EQ(Document().At(1).Key(), 'B');
  const RECT pixelate = Document().At(0).Bounds(), blur = Document().At(1).Bounds();
  EXPECT_EQ(pixelate.left, 60);
  EXPECT_EQ(blur.bottom, 250);
  EmptyTheClipboard();
  Key('C', VK_CONTROL);
  const std::vector<uint8_t> copied = ClipboardDib();
  ASSERT_DOUBLE_EQ(editor.canvas.View().Zoom(), 1);
  Document().Select({});  // no grips over the picture
  editor.canvas.ShowChanges();
  Pump(150);
  const POINT top = At(0, 0);
  const Pixels shown = ReadScreen(RECT{top.x, top.y, top.x + kWidth, top.y + kHeight});
  const Pixels file = SaveAndRead();
  ASSERT_EQ(file.width, kWidth);
  int unlike = 0;
  for (int y = 0; y < kHeight; ++y)
    for (int x = 0; x < kWidth; ++x) unlike += shown.at(x, y) != file.at(x, y);
  EXPECT_EQ(unlike, 0) << "pixels on the screen unlike the saved picture's";
  RECT both{};
  ::UnionRect(&both, &pixelate, &blur);
  EXPECT_EQ(ChangedOutside(file, both), 0);
  // Every pixel of each area is the area's own.
  EXPECT_GT(ChangedInside(file, pixelate), (pixelate.right - pixelate.left) * (pixelate.bottom - pixelate.top) * 9 / 10);
  EXPECT_GT(ChangedInside(file, blur), (blur.right - blur.left) * (blur.bottom - blur.top) * 9 / 10);
  ASSERT_EQ(saved.size(), 1u);
  ASSERT_TRUE(picture::CopyToClipboard(saved[0], nullptr));
  EXPECT_EQ(ClipboardDib(), copied) << "the copy is not the saved picture";
}

// Each tool, picked by its key, draws one mark from the press to the release; the saved
// picture is the capture's pixels outside that mark and something else inside.
TEST_F(EditorWindow, EachToolDrawsWhereThePointerWentAndNothingElseChanges) {
  for (const editor::Tool& tool : editor::Tools()) {
    SCOPED_TRACE(tool.name);
    if (!editor.Loaded()) SetUp();
    saved.clear();
    Key(static_cast<WORD>(tool.key));
    EXPECT_EQ(editor.canvas.Interaction().ToolKey(), tool.key);
    Drag(120, 90, 230, 170);
    ASSERT_EQ(Document().Count(), 1u);
    const editor::RectF frame = Document().At(0).Frame();
    if (tool.key != 'I') {  // a step marker is a disc where the press was
      EXPECT_FLOAT_EQ(std::min(frame.left, frame.right), 120);
      EXPECT_FLOAT_EQ(std::min(frame.top, frame.bottom), 90);
    }
    if (Document().At(0).Words()) {  // words typed into it
      Document().SetWords(Document().IdAt(0), L"Words");
      editor.canvas.ShowChanges();
    }
    const RECT bounds = MarksBounds();
    Pixels file = SaveAndRead();
    ASSERT_EQ(file.width, kWidth);
    EXPECT_EQ(ChangedOutside(file, bounds), 0);
    EXPECT_GT(ChangedInside(file, bounds), 50);
  }
}

// A rectangle's edge is its line colour; a redact box is black on every pixel inside.
TEST_F(EditorWindow, RectangleEdgeAndRedactInside) {
  Key('R');
  Drag(40, 40, 140, 100);
  Key('D');
  Drag(200, 150, 300, 250);
  Pixels file = SaveAndRead();
  ASSERT_EQ(file.width, kWidth);
  const uint32_t line = PixelOf(editor::ToolFor('R')->start().line);
  for (int x = 45; x < 135; ++x) {
    EXPECT_EQ(file.at(x, 40), line) << x;
    EXPECT_EQ(file.at(x, 99), line) << x;
  }
  int notBlack = 0;
  for (int y = 150; y < 250; ++y)
    for (int x = 200; x < 300; ++x) notBlack += file.at(x, y) != 0;
  EXPECT_EQ(notBlack, 0);
  EXPECT_EQ(file.at(199, 200), Captured(199, 200));
  EXPECT_EQ(file.at(300, 200), Captured(300, 200));
}

// Esc picks Select; a click selects, the arrows move by 1 and Shift+arrows by 10, Delete
// removes, Ctrl+Z brings each step back, and undoing everything gives the capture itself.
TEST_F(EditorWindow, SelectMoveDeleteAndUndoToTheCapture) {
  Key('R');
  Drag(50, 50, 150, 120);
  Key(VK_ESCAPE);
  EXPECT_EQ(editor.canvas.Interaction().ToolKey(), 0);
  POINT edge = At(100, 50);
  ClickMouse(edge.x, edge.y);
  Pump(150);
  ASSERT_EQ(Document().Selection().size(), 1u);
  Key(VK_RIGHT);
  Key(VK_RIGHT);
  Key(VK_DOWN, VK_SHIFT);
  editor::RectF frame = Document().At(0).Frame();
  EXPECT_FLOAT_EQ(frame.left, 52);
  EXPECT_FLOAT_EQ(frame.top, 60);
  Key(VK_DELETE);
  EXPECT_EQ(Document().Count(), 0u);
  Key('Z', VK_CONTROL);
  ASSERT_EQ(Document().Count(), 1u);
  EXPECT_FLOAT_EQ(Document().At(0).Frame().top, 60);
  for (int i = 0; i < 4; ++i) Key('Z', VK_CONTROL);
  EXPECT_EQ(Document().Count(), 0u);
  EXPECT_FALSE(Document().CanUndo());
  Key('S', VK_CONTROL);
  ASSERT_EQ(saved.size(), 1u);
  EXPECT_TRUE(saved[0].SameObject(capture)) << "undone to the start: the capture itself is saved";
}

// By the pointer and the keys alone: a rectangle resized by its lower right grip; Page Up and
// Page Down stacking it over and under a redact box; three step markers with the middle one
// deleted (the last now shows the 2 the middle showed); everything undone to the capture and
// redone to the same picture, which Save writes; Ctrl+wheel zooming in about the pointer.
TEST_F(EditorWindow, GripsStackingStepsUndoRedoAndTheWheelByInput) {
  auto shown = [&] {
    std::string problem;
    return ReadPicture(editor.canvas.Composite().ToPicture(Document(), problem));
  };
  auto click = [&](float x, float y) {
    const POINT at = At(x, y);
    ClickMouse(at.x, at.y);
    Pump(150);
  };
  Key('R');
  Drag(40, 40, 120, 100);
  Key(VK_ESCAPE);
  click(80, 40);
  ASSERT_EQ(Document().Selection().size(), 1u);
  Drag(120, 100, 160, 130);
  ASSERT_EQ(Document().Count(), 1u);
  editor::RectF frame = Document().At(0).Frame();
  EXPECT_FLOAT_EQ(frame.left, 40);
  EXPECT_FLOAT_EQ(frame.top, 40);
  EXPECT_FLOAT_EQ(frame.right, 160) << "the grip's drag";
  EXPECT_FLOAT_EQ(frame.bottom, 130) << "the grip's drag";

  Key('D');
  Drag(100, 60, 200, 160);
  Key(VK_ESCAPE);
  ASSERT_EQ(Document().Count(), 2u);
  EXPECT_EQ(Document().At(1).Key(), 'D') << "a new mark on top";
  click(40, 80);
  Key(VK_PRIOR);
  EXPECT_EQ(Document().At(1).Key(), 'R') << "Page Up: to the front";
  Key(VK_NEXT);
  EXPECT_EQ(Document().At(0).Key(), 'R') << "Page Down: to the back";

  Key('I');
  for (float x : {60.0f, 110.0f, 160.0f}) click(x, 230);
  Key(VK_ESCAPE);
  ASSERT_EQ(Document().Count(), 5u);
  const Pixels three = shown();
  click(110, 230);
  Key(VK_DELETE);
  ASSERT_EQ(Document().Count(), 4u);
  const Pixels two = shown();
  // Inside the discs (radius 16 and more), where only the number shows.
  auto disc = [](const Pixels& pixels, int cx, int cy) {
    std::vector<uint32_t> inside;
    for (int y = cy - 9; y <= cy + 9; ++y)
      for (int x = cx - 9; x <= cx + 9; ++x) inside.push_back(pixels.at(x, y));
    return inside;
  };
  EXPECT_TRUE(disc(two, 160, 230) == disc(three, 110, 230)) << "the last marker now shows 2";
  EXPECT_FALSE(disc(three, 160, 230) == disc(three, 110, 230)) << "3 and 2 look alike";

  const Pixels edited = shown();
  int steps = 0;
  for (; Document().CanUndo() && steps < 40; ++steps) Key('Z', VK_CONTROL);
  EXPECT_FALSE(Document().CanUndo());
  EXPECT_TRUE(shown().data == ReadPicture(capture).data) << "undone to the capture";
  for (int i = 0; i < steps; ++i) Key('Y', VK_CONTROL);
  EXPECT_FALSE(Document().CanRedo());
  EXPECT_TRUE(shown().data == edited.data) << "redone to the same picture";

  // Zoomed in past the window's size (so that nothing centres the picture), the wheel with Ctrl
  // over the picture point (260, 170), off the middle, zooms in further, that point staying put.
  for (int i = 0; i < 3; ++i) Key(VK_OEM_PLUS, VK_CONTROL);
  const double zoom = editor.canvas.View().Zoom();
  ASSERT_GE(zoom, 3);
  const POINT over = At(260, 170);
  ::SetCursorPos(over.x, over.y);
  Pump(100);
  INPUT wheel[3] = {};
  wheel[0].type = wheel[2].type = INPUT_KEYBOARD;
  wheel[0].ki.wVk = wheel[2].ki.wVk = VK_CONTROL;
  wheel[2].ki.dwFlags = KEYEVENTF_KEYUP;
  wheel[1].type = INPUT_MOUSE;
  wheel[1].mi.dwFlags = MOUSEEVENTF_WHEEL;
  wheel[1].mi.mouseData = static_cast<DWORD>(WHEEL_DELTA);
  ::SendInput(3, wheel, sizeof wheel[0]);
  Pump(200);
  EXPECT_GT(editor.canvas.View().Zoom(), zoom);
  const POINT now = At(260, 170);
  EXPECT_LE(std::abs(now.x - over.x), 1) << "the point under the pointer moved";
  EXPECT_LE(std::abs(now.y - over.y), 1) << "the point under the pointer moved";

  const Pixels file = SaveAndRead();
  EXPECT_TRUE(file.data == edited.data) << "Save writes the redone picture";
}

// Zoomed in twice (2x, about the window's middle), a drag lands on the picture pixels under
// the pointer, and the screen shows the mark there.
TEST_F(EditorWindow, ZoomedDrawingLandsOnThePixelsUnderThePointer) {
  // Scroll bars only while there is something to scroll: the picture opens whole without
  // them, and zoomed in twice the bars take their room.
  auto canvasSizes = [&] {
    RECT whole{}, client{};
    ::GetWindowRect(editor.canvas.hwnd(), &whole);
    ::GetClientRect(editor.canvas.hwnd(), &client);
    return std::pair<SIZE, SIZE>{SIZE{whole.right - whole.left, whole.bottom - whole.top},
                                 SIZE{client.right, client.bottom}};
  };
  auto [whole, client] = canvasSizes();
  EXPECT_EQ(client.cx, whole.cx) << "no bar at actual size";
  EXPECT_EQ(client.cy, whole.cy) << "no bar at actual size";
  Key(VK_OEM_PLUS, VK_CONTROL);
  Key(VK_OEM_PLUS, VK_CONTROL);
  ASSERT_DOUBLE_EQ(editor.canvas.View().Zoom(), 2);
  std::tie(whole, client) = canvasSizes();
  // 800 x 600 now: a bar where the canvas is smaller than that (at 144 DPI it is wider).
  EXPECT_LT(client.cx, whole.cx) << "a bar to scroll down";
  EXPECT_EQ(client.cy < whole.cy, client.cx < 2 * kWidth) << "a bar to scroll across where needed";
  Key('D');
  Drag(170, 130, 230, 170);
  ASSERT_EQ(Document().Count(), 1u);
  const editor::RectF frame = Document().At(0).Frame();
  EXPECT_FLOAT_EQ(frame.left, 170);
  EXPECT_FLOAT_EQ(frame.top, 130);
  EXPECT_FLOAT_EQ(frame.right, 230);
  EXPECT_FLOAT_EQ(frame.bottom, 170);
  // On the screen (away from the grips): black inside, two screen pixels a picture pixel; the
  // capture's pixels beside it.
  POINT inside = At(180, 150), before = At(160, 150);
  ASSERT_EQ(At(181, 150).x - inside.x, 2);
  Pixels shown = ReadScreen(RECT{before.x, before.y, inside.x + 2, inside.y + 2});
  EXPECT_EQ(shown.at(inside.x - before.x, 0), 0u);
  EXPECT_EQ(shown.at(inside.x - before.x + 1, 1), 0u);
  EXPECT_EQ(shown.at(0, 0), Captured(160, 150));
  EXPECT_EQ(shown.at(1, 1), Captured(160, 150));
  Key('0', VK_CONTROL);
  EXPECT_DOUBLE_EQ(editor.canvas.View().Zoom(), 1) << "the picture fits at actual size";
  std::tie(whole, client) = canvasSizes();
  EXPECT_EQ(client.cx, whole.cx) << "the bars gone again";
  EXPECT_EQ(client.cy, whole.cy) << "the bars gone again";
}

// A picture wider than the window's least width opens in a window of its own size: the canvas
// exactly the picture, with no scroll bar (one left from the opening would hide its edges).
TEST(EditorWindowSize, APictureThatFitsTheScreenShowsWholeWithoutScrollBars) {
  constexpr int kWide = 700, kTall = 420;
  frmEditor editor;
  std::string problem;
  ASSERT_TRUE(editor.Open(MakePicture(kWide, kTall, Captured), frmEditor::Source::Preview,
                          ::MonitorFromPoint({0, 0}, MONITOR_DEFAULTTOPRIMARY), problem))
      << problem;
  Pump(100);
  RECT whole{}, client{};
  ::GetWindowRect(editor.canvas.hwnd(), &whole);
  ::GetClientRect(editor.canvas.hwnd(), &client);
  EXPECT_EQ(client.right, whole.right - whole.left) << "a bar across";
  EXPECT_EQ(client.bottom, whole.bottom - whole.top) << "a bar down";
  EXPECT_DOUBLE_EQ(editor.canvas.View().Zoom(), 1);
  EXPECT_GE(client.right, kWide);
  EXPECT_GE(client.bottom, kTall);
  editor.Discard();
  Pump(50);
}

// The pixels that marks are drawn on are made a while after the picture has painted, never
// before: made first, a large picture would reach the screen only after that copy.
TEST(EditorWindowSize, TheCopyForMarksIsMadeOnlyAfterThePictureHasPainted) {
  frmEditor editor;
  std::string problem;
  ASSERT_TRUE(editor.Open(MakePicture(320, 200, Captured), frmEditor::Source::Preview,
                          ::MonitorFromPoint({0, 0}, MONITOR_DEFAULTTOPRIMARY), problem))
      << problem;
  const HWND canvas = editor.canvas.hwnd();
  const editor::Document& document = editor.canvas.Document();
  auto filled = [&] { return &editor.canvas.Composite().Pixels(document) != &document.Base(); };
  ::Sleep(300);  // well past the delay the copy waits after the paint
  MSG msg;
  EXPECT_FALSE(::PeekMessageW(&msg, canvas, WM_TIMER, WM_TIMER, PM_NOREMOVE))
      << "the copy's timer came due before the picture had painted";
  EXPECT_FALSE(filled());
  ::UpdateWindow(canvas);
  // Then it comes: the timer's message within 5 s.
  for (DWORD start = ::GetTickCount(); !filled() && ::GetTickCount() - start < 5000;) {
    if (::PeekMessageW(&msg, canvas, WM_TIMER, WM_TIMER, PM_REMOVE)) ::DispatchMessageW(&msg);
    else ::Sleep(10);
  }
  EXPECT_TRUE(filled()) << "no copy for marks 5 s after the paint";
  editor.Discard();
  Pump(50);
}

// A tool's start width and letter size follow the monitor's scale, there and to a monitor of
// another scale and back (WM_DPICHANGED, as Windows tells a window moved there); a width the
// user chose stays as chosen.
TEST(EditorWindowSize, StartSizesFollowTheMonitorsScaleAndAChosenWidthStays) {
  ::RegDeleteKeyA(HKEY_CURRENT_USER, modOptions::RegistryKey);
  frmEditor editor;
  std::string problem;
  ASSERT_TRUE(editor.Open(MakePicture(320, 200, Captured), frmEditor::Source::Preview,
                          ::MonitorFromPoint({0, 0}, MONITOR_DEFAULTTOPRIMARY), problem))
      << problem;
  ASSERT_TRUE(BringToFront(editor.hwnd()));
  Pump(150);
  editor::Interaction& tools = editor.canvas.Interaction();
  const editor::Style rectangle = editor::ToolFor('R')->start(), text = editor::ToolFor('T')->start();
  const int dpi = editor.Dpi();
  auto scaled = [&](float value, int at) { return value * static_cast<float>(at) / 96.0f; };
  EXPECT_FLOAT_EQ(tools.StyleOf('R').width, scaled(rectangle.width, dpi));
  EXPECT_FLOAT_EQ(tools.StyleOf('T').font.size, scaled(text.font.size, dpi));
  SendKey('L');
  SendKey(VK_OEM_6);  // ]: thicker
  Pump(150);
  const float chosen = tools.StyleOf('L').width;
  ASSERT_NE(chosen, scaled(editor::ToolFor('L')->start().width, dpi)) << "] made the line no thicker";
  auto moveTo = [&](int to) {
    RECT place{};
    ::GetWindowRect(editor.hwnd(), &place);
    ::SendMessageW(editor.hwnd(), WM_DPICHANGED, MAKEWPARAM(to, to), reinterpret_cast<LPARAM>(&place));
  };
  moveTo(dpi * 2);
  EXPECT_FLOAT_EQ(tools.StyleOf('R').width, scaled(rectangle.width, dpi * 2));
  EXPECT_FLOAT_EQ(tools.StyleOf('T').font.size, scaled(text.font.size, dpi * 2));
  EXPECT_FLOAT_EQ(tools.StyleOf('L').width, chosen);
  moveTo(dpi);
  EXPECT_FLOAT_EQ(tools.StyleOf('R').width, scaled(rectangle.width, dpi));
  EXPECT_FLOAT_EQ(tools.StyleOf('L').width, chosen);
  editor.Discard();
  Pump(50);
  ::RegDeleteKeyA(HKEY_CURRENT_USER, modOptions::RegistryKey);
}

// Zoomed out to a scale between pixels (2/3), the pieces of the window that a drawing
// repaints as the pointer moves show exactly what a repaint of the whole window shows: no
// seams where the picture was scaled for one piece and for its neighbour apart.
TEST_F(EditorWindow, PiecesRepaintedWhileDrawingShowWhatAWholeRepaintShows) {
  Key(VK_OEM_MINUS, VK_CONTROL);
  ASSERT_DOUBLE_EQ(editor.canvas.View().Zoom(), 2.0 / 3);
  Key('E');
  Drag(40, 30, 300, 220);
  Key('R');
  Drag(120, 90, 370, 280);
  ASSERT_EQ(Document().Count(), 2u);
  Pump(100);
  RECT client{};
  ::GetClientRect(editor.canvas.hwnd(), &client);
  const Pixels pieces = ReadClient(editor.canvas.hwnd(), client);
  ::RedrawWindow(editor.canvas.hwnd(), nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
  Pump(100);
  const Pixels whole = ReadClient(editor.canvas.hwnd(), client);
  ASSERT_EQ(pieces.data.size(), whole.data.size());
  size_t differ = 0;
  for (size_t i = 0; i < whole.data.size(); ++i) differ += pieces.data[i] != whole.data[i];
  EXPECT_EQ(differ, 0u);
}

// Words typed where the text box was drawn: any script, Enter for a new line, Backspace, a
// paste; Esc ends the typing and the keys pick tools again; double-click types into it again.
TEST_F(EditorWindow, TypedWordsGoOnThePicture) {
  Key('T');
  Drag(60, 60, 300, 200);
  ASSERT_TRUE(editor.canvas.Typing());
  TypeText(L"Привет\rabx");
  Key(VK_BACK);
  ASSERT_EQ(Document().Count(), 1u);
  ASSERT_NE(Document().At(0).Words(), nullptr);
  EXPECT_EQ(Words(), L"Привет\nab");
  Key(VK_ESCAPE);
  EXPECT_FALSE(editor.canvas.Typing());
  Key('R');
  EXPECT_EQ(editor.canvas.Interaction().ToolKey(), 'R') << "a tool key again once typing ended";
  Key(VK_ESCAPE);
  // A double-click right of the second line's words: the caret at their end.
  const editor::draw::TextLayout layout = Layout();
  const RECT second = layout.Caret(Words().size());
  POINT box = At(static_cast<float>(second.right + 40), static_cast<float>(second.top + layout.LineHeight() / 2));
  MoveMouse(box.x, box.y);
  PressButton(MOUSEEVENTF_LEFTDOWN);
  PressButton(MOUSEEVENTF_LEFTUP);
  PressButton(MOUSEEVENTF_LEFTDOWN);
  PressButton(MOUSEEVENTF_LEFTUP);
  Pump(100);
  ASSERT_TRUE(editor.canvas.Typing()) << "a double-click on the box types into it";
  Key('C');
  EXPECT_EQ(Words(), L"Привет\nabc");
  const editor::draw::TextLayout drawn = Layout();
  const RECT bounds = MarksBounds();
  Pixels file = SaveAndRead();
  ASSERT_EQ(file.width, kWidth);
  EXPECT_EQ(ChangedOutside(file, bounds), 0);
  // Each of the first line's letters inked in its own place, and no two alike: a box drawn
  // for each letter the face lacks would be the same six times.
  std::vector<std::vector<uint32_t>> letters;
  for (size_t i = 0; i < 6; ++i) {
    const RECT from = drawn.Caret(i), to = drawn.Caret(i + 1);
    SCOPED_TRACE(i);
    EXPECT_GT(ChangedInside(file, RECT{from.left, from.top, to.left, from.bottom}), 8);
    std::vector<uint32_t> letter;
    for (LONG y = from.top; y < from.bottom; ++y)
      for (LONG x = from.left; x < to.left; ++x) letter.push_back(file.at(x, y) == Captured(x, y) ? 0 : file.at(x, y));
    for (const std::vector<uint32_t>& other : letters) EXPECT_NE(letter, other);
    letters.push_back(letter);
  }
}

// The caret where the words end, keys moving it and editing in the middle, each change a step
// of the history; the system caret is where the layout puts it, a line tall at the view's scale.
TEST_F(EditorWindow, TheCaretMovesAndKeysEditWhereItIs) {
  Key('T');
  Drag(60, 60, 300, 200);
  ASSERT_TRUE(editor.canvas.Typing());
  TypeText(L"abcdef");
  ExpectCaretAt(6);
  // The caret just right of the letters' ink on the screen, on their line.
  {
    const RECT caret = ScreenCaret();
    const editor::draw::TextLayout layout = Layout();
    const RECT line = layout.Caret(0);
    const POINT corner = At(static_cast<float>(line.left), static_cast<float>(line.top));
    const Pixels shown = ReadScreen(RECT{corner.x, corner.y, corner.x + 230, corner.y + (line.bottom - line.top)});
    // The middle half of the line's rows: clear of the frame's grips at its top.
    int inkRight = -1;
    for (int y = shown.height / 4; y < shown.height * 3 / 4; ++y)
      for (int x = 2; x < shown.width; ++x)
        if (shown.at(x, y) != Captured(line.left + x, line.top + y))
          inkRight = std::max(inkRight, static_cast<int>(corner.x + x));
    ASSERT_GT(inkRight, corner.x + 20) << "the letters on the screen";
    EXPECT_GE(caret.left, inkRight - 1);
    EXPECT_LE(caret.left, inkRight + 5);
    const POINT top = At(static_cast<float>(line.left), static_cast<float>(line.top));
    EXPECT_EQ(caret.top, top.y);
  }
  Key(VK_LEFT);
  Key(VK_LEFT);
  ExpectCaretAt(4);
  Key(VK_BACK);
  EXPECT_EQ(Words(), L"abcef");
  Key(VK_DELETE);
  EXPECT_EQ(Words(), L"abcf");
  ExpectCaretAt(3);
  Key(VK_HOME);
  TypeText(L"X");
  EXPECT_EQ(Words(), L"Xabcf");
  Key(VK_END);
  Key(VK_LEFT, VK_SHIFT);
  Key(VK_LEFT, VK_SHIFT);
  TypeText(L"Z");
  EXPECT_EQ(Words(), L"XabZ") << "typing replaces what Shift+arrows selected";
  Key('Z', VK_CONTROL);
  EXPECT_EQ(Words(), L"Xabcf") << "the replacement was one step";
  TypeText(L"!\r12");
  EXPECT_EQ(Words(), L"Xabcf!\n12") << "after an undo, the caret at the end";
  ExpectCaretAt(9);
  Key(VK_UP);
  EXPECT_EQ(Layout().LineOf(editor.canvas.Caret().at), 0u) << "up to the line above";
  EXPECT_GE(editor.canvas.Caret().at, 1u);
  EXPECT_LE(editor.canvas.Caret().at, 4u) << "near the place above";
  Key(VK_RIGHT, VK_CONTROL);
  EXPECT_EQ(editor.canvas.Caret().at, 7u) << "Ctrl+Right to the next word";
  Key(VK_DOWN);
  Key(VK_END);
  ExpectCaretAt(9);
  // At a larger scale the caret grows with the letters.
  Key(VK_OEM_PLUS, VK_CONTROL);
  ASSERT_GT(editor.canvas.View().Zoom(), 1);
  ExpectCaretAt(9);
  Key(VK_ESCAPE);
  EXPECT_FALSE(editor.canvas.Typing());
  GUITHREADINFO gui{};
  gui.cbSize = sizeof gui;
  ASSERT_TRUE(::GetGUIThreadInfo(::GetCurrentThreadId(), &gui));
  EXPECT_EQ(gui.hwndCaret, nullptr) << "no caret once the typing ended";
}

// Up and Down keep to the column they started from across a shorter line on the way; any
// other move starts a new column.
TEST_F(EditorWindow, UpAndDownKeepTheirColumnAcrossAShortLine) {
  Key('T');
  Drag(60, 60, 300, 200);
  TypeText(L"abcdef\r\rabcdef");
  Key(VK_UP);
  Key(VK_UP);
  Key(VK_END);
  Key(VK_LEFT);
  ExpectCaretAt(5);
  Key(VK_DOWN);
  ExpectCaretAt(7);  // the empty line
  Key(VK_DOWN);
  ExpectCaretAt(13);  // back in the column it started from
  Key(VK_UP);
  Key(VK_HOME);
  Key(VK_UP);
  ExpectCaretAt(0);  // Home started a new column
}

// Shift, a drag and Ctrl+A select words (not marks); Ctrl+C and Ctrl+X put them on the
// clipboard as text, Ctrl+V puts them back over the selection. The selection shows inverted
// in the window and never in the saved picture.
TEST_F(EditorWindow, WordsAreSelectedCutCopiedAndPasted) {
  Key('R');
  Drag(20, 230, 80, 280);
  Key('T');
  Drag(60, 60, 300, 200);
  TypeText(L"one two");
  Chord({VK_CONTROL, VK_SHIFT, VK_LEFT});
  Pump(120);
  EXPECT_EQ(editor.canvas.Caret().at, 4u);
  Key('C', VK_CONTROL);
  EXPECT_EQ(ClipboardText(), L"two");
  Key(VK_END);
  TypeText(L" ");
  Key('V', VK_CONTROL);
  EXPECT_EQ(Words(1), L"one two two");
  // Nothing selected: Ctrl+C copies the picture, as without typing.
  EmptyTheClipboard();
  Key('C', VK_CONTROL);
  EXPECT_FALSE(ClipboardDib().empty());
  EXPECT_EQ(ClipboardText(), L"");

  // A drag from before "two" to past the end selects "two two"; typing replaces it.
  const editor::draw::TextLayout layout = Layout(1);
  const RECT from = layout.Caret(4), to = layout.Caret(Words(1).size());
  const float middle = static_cast<float>(from.top + layout.LineHeight() / 2);
  Drag(static_cast<float>(from.left), middle, static_cast<float>(to.left + 30), middle);
  EXPECT_EQ(editor.canvas.Caret().From(), 4u);
  EXPECT_EQ(editor.canvas.Caret().To(), Words(1).size());
  TypeText(L"2\r3");
  EXPECT_EQ(Words(1), L"one 2\n3");
  ASSERT_EQ(Document().Count(), 2u) << "a drag in the words makes no mark";

  // Ctrl+A: all the words, not the marks; shown inverted.
  Key('A', VK_CONTROL);
  EXPECT_EQ(Document().Selection(), std::vector<editor::MarkId>{Document().IdAt(1)});
  EXPECT_EQ(editor.canvas.Caret().From(), 0u);
  EXPECT_EQ(editor.canvas.Caret().To(), Words(1).size());
  Pump(150);
  // Inside the highlight, away from the letters: the capture's colour inverted.
  const editor::draw::TextLayout all = Layout(1);
  const RECT lit = all.Highlight(0, Words(1).size())[0];
  const POINT probe{lit.left + 1, lit.bottom - 1};
  const POINT probeOn = At(static_cast<float>(probe.x), static_cast<float>(probe.y));
  EXPECT_EQ(ReadScreen(RECT{probeOn.x, probeOn.y, probeOn.x + 1, probeOn.y + 1}).at(0, 0),
            ~Captured(probe.x, probe.y) & 0xFFFFFF);
  Key('X', VK_CONTROL);
  EXPECT_EQ(Words(1), L"");
  EXPECT_EQ(ClipboardText(), L"one 2\r\n3") << "lines end in CR LF on the clipboard";
  TypeText(L"[]");
  Key(VK_LEFT);
  Key('V', VK_CONTROL);
  EXPECT_EQ(Words(1), L"[one 2\n3]");
  Key('A', VK_CONTROL);
  Pump(150);
  Key(VK_ESCAPE);
  ASSERT_EQ(Document().Count(), 2u);
  const Pixels file = SaveAndRead();
  ASSERT_EQ(file.width, kWidth);
  EXPECT_EQ(file.at(probe.x, probe.y), Captured(probe.x, probe.y)) << "no highlight in the picture";
}

// Ctrl+C puts the picture as it would be saved on the clipboard, marks and all.
TEST_F(EditorWindow, CopyPutsThePictureWithItsMarksOnTheClipboard) {
  ASSERT_TRUE(picture::CopyToClipboard(capture, nullptr));
  const std::vector<uint8_t> bare = ClipboardDib();
  Key('D');
  Drag(20, 20, 60, 60);
  Key('C', VK_CONTROL);
  const std::vector<uint8_t> copied = ClipboardDib();
  EXPECT_NE(copied, bare);
  SaveAndRead();
  ASSERT_EQ(saved.size(), 1u);
  ASSERT_TRUE(picture::CopyToClipboard(saved[0], nullptr));
  EXPECT_EQ(ClipboardDib(), copied) << "the copy is not the saved picture";
}

// A save that writes nothing keeps the editor open with its marks; the next one closes it.
TEST_F(EditorWindow, FailedSaveKeepsTheMarks) {
  Key('E');
  Drag(30, 30, 90, 90);
  refuse = true;
  Key('S', VK_CONTROL);
  EXPECT_TRUE(editor.Loaded());
  EXPECT_EQ(Document().Count(), 1u);
  EXPECT_TRUE(editor.Unsaved());
  refuse = false;
  Key('S', VK_CONTROL);
  EXPECT_FALSE(editor.Loaded());
  EXPECT_EQ(saved.size(), 1u);
}

namespace {

// The main window's save step behind the editor: automatic saving into a fresh folder, the
// clipboard on, "Edit Each Capture" on.
// A hidden form of ours without a title: the editor made ahead.
BOOL CALLBACK FindEditorAhead(HWND window, LPARAM found) {
  char type[32] = {}, title[64] = {};
  ::GetClassNameA(window, type, sizeof type);
  ::GetWindowTextA(window, title, sizeof title);
  if (std::string(type) == "PictorelForm" && !title[0] && !::IsWindowVisible(window))
    *reinterpret_cast<HWND*>(found) = window;
  return TRUE;
}

class EditorSaving : public ::testing::Test {
 protected:
  void SetUp() override {
    form.Show();
    form.txtFileName.SetText("capture");
    form.lblSaveTo.SetCaption(folder.Path());
    form.Option1.SetValue(true);
    modOptions::CopyToClipboard.value = true;
    modOptions::EditEachCapture.value = true;
    modBrowse::SequenceNumber = 0;
    form.picScreen.SetPicture(before);
    EmptyTheClipboard();
    Pump(50);
  }
  void TearDown() override {
    for (frmEditor* editor : form.OpenEditors()) editor->Discard();
    modOptions::EditEachCapture.value = false;
    form.Option2.SetValue(true);
    form.picScreen.SetPicture(picture::Picture{});
    form.Hide();
    Pump(30);
  }
  // A new capture into an editor, with a rectangle drawn on it by the pointer.
  frmEditor& Edited() {
    form.CaptureTaken(capture);
    Pump(150);
    std::vector<frmEditor*> editors = form.OpenEditors();
    EXPECT_EQ(editors.size(), 1u);
    frmEditor& editor = *editors.back();
    EXPECT_TRUE(BringToFront(editor.hwnd()));
    SendKey('R');
    Pump(100);
    editor::PointF a = editor.canvas.View().ToClient(editor::PointF{20, 20});
    editor::PointF b = editor.canvas.View().ToClient(editor::PointF{80, 60});
    POINT origin = ScreenOrigin(editor.canvas.hwnd());
    DragMouse(origin.x + static_cast<int>(a.x), origin.y + static_cast<int>(a.y), origin.x + static_cast<int>(b.x),
              origin.y + static_cast<int>(b.y));
    EXPECT_EQ(editor.canvas.Document().Count(), 1u);
    return editor;
  }
  // The close box answered with `answer`; answers the question's words.
  std::string Close(frmEditor& editor, int answer) {
    DialogDriver driver(DialogDriver::Press(answer));
    ::SendMessageW(editor.hwnd(), WM_CLOSE, 0, 0);
    Pump(100);
    EXPECT_TRUE(driver.Seen()) << "no question";
    return driver.Texts();
  }

  frmMain& form = frmMain::Instance();
  TempFolder folder;
  picture::Picture before = MakePicture(30, 20, [](int, int) { return 0x123456u; });
  picture::Picture capture = MakePicture(kWidth, kHeight, Captured);
};

}  // namespace

// The main window makes the next editor ahead once it has shown: hidden, untitled (a second
// start of the program looks for the main window by its title), and the one that opens next,
// taking dropped files as one made at the opening does.
TEST_F(EditorSaving, TheEditorMadeAheadIsHiddenUntitledAndOpensNext) {
  HWND ahead = nullptr;
  for (int waited = 0; !ahead && waited < 3000; waited += 50) {  // the timer: a quarter second
    Pump(50);
    ::EnumThreadWindows(::GetCurrentThreadId(), FindEditorAhead, reinterpret_cast<LPARAM>(&ahead));
  }
  ASSERT_TRUE(ahead) << "no editor made ahead within 3 s";
  EXPECT_EQ(::FindWindowA("PictorelForm", "Vellamoor Pictorel"), form.hwnd());
  // Already where a capture of the whole screen opens: the work area, which it cannot fit.
  MONITORINFO monitor{};
  monitor.cbSize = sizeof monitor;
  ASSERT_TRUE(::GetMonitorInfoA(::MonitorFromWindow(form.hwnd(), MONITOR_DEFAULTTONEAREST), &monitor));
  RECT placed{};
  ::GetWindowRect(ahead, &placed);
  EXPECT_TRUE(::EqualRect(&placed, &monitor.rcWork))
      << placed.left << ", " << placed.top << ", " << placed.right << ", " << placed.bottom;
  frmEditor& editor = Edited();
  EXPECT_EQ(editor.hwnd(), ahead) << "the editor made ahead opened";
  EXPECT_TRUE(::IsWindowVisible(editor.hwnd()));
  EXPECT_TRUE(::GetWindowLongW(editor.hwnd(), GWL_EXSTYLE) & WS_EX_ACCEPTFILES) << "dropped files are taken";
  char title[128] = {};
  ::GetWindowTextA(editor.hwnd(), title, sizeof title);
  EXPECT_EQ(std::string(title).rfind("Vellamoor Pictorel - ", 0), 0u) << title;
  Close(editor, IDNO);
  EXPECT_TRUE(form.OpenEditors().empty());
}

TEST_F(EditorSaving, CloseQuestionCancelKeepsDontSaveWritesNothingSaveWritesTheMarks) {
  frmEditor& editor = Edited();
  EXPECT_TRUE(form.picScreen.GetPicture().SameObject(before)) << "the preview waits for the save";

  EXPECT_NE(Close(editor, IDCANCEL).find("Save this capture?"), std::string::npos);
  EXPECT_TRUE(editor.Loaded());
  EXPECT_EQ(editor.canvas.Document().Count(), 1u);

  Close(editor, IDNO);
  EXPECT_FALSE(editor.Loaded());
  EXPECT_TRUE(folder.Files().empty());
  EXPECT_TRUE(ClipboardDib().empty());
  EXPECT_TRUE(form.picScreen.GetPicture().SameObject(before));
  EXPECT_EQ(modBrowse::SequenceNumber, 0);

  frmEditor& again = Edited();
  Close(again, IDYES);
  EXPECT_FALSE(again.Loaded());
  ASSERT_EQ(folder.Files(), std::vector<std::string>{"capture0.bmp"});
  Pixels file = ReadBitmapFile(folder.Path() + "\\capture0.bmp");
  ASSERT_EQ(file.width, kWidth);
  const uint32_t line = PixelOf(editor::ToolFor('R')->start().line);
  EXPECT_EQ(file.at(50, 20), line);
  EXPECT_EQ(ChangedOutside(file, RECT{16, 16, 84, 64}), 0);
  EXPECT_TRUE(ReadPicture(form.picScreen.GetPicture()).data == file.data) << "the preview shows the saved picture";
  std::vector<uint8_t> dib = ClipboardDib(), bytes = ReadFileBytes(folder.Path() + "\\capture0.bmp");
  ASSERT_GT(bytes.size(), 14u);
  ASSERT_GE(dib.size(), bytes.size() - 14);
  EXPECT_TRUE(std::equal(bytes.begin() + 14, bytes.end(), dib.begin())) << "the clipboard holds the saved picture";
}

// The session ending asks in an editor holding marks, as a close does (Cancel keeps the session
// and the marks); a session that cannot wait gets no question and nothing is written.
TEST_F(EditorSaving, TheSessionsEndAsksUnlessItCannotWait) {
  frmEditor& editor = Edited();
  {
    DialogDriver asked(DialogDriver::Press(IDCANCEL));
    EXPECT_FALSE(::SendMessageW(editor.hwnd(), WM_QUERYENDSESSION, 0, ENDSESSION_LOGOFF)) << "Cancel keeps the session";
    Pump(100);
    EXPECT_TRUE(asked.Seen()) << "no question";
    EXPECT_NE(asked.Texts().find("Save this capture?"), std::string::npos);
  }
  EXPECT_TRUE(editor.Loaded());
  EXPECT_EQ(editor.canvas.Document().Count(), 1u);
  {
    DialogDriver asked(DialogDriver::Press(IDYES));
    EXPECT_TRUE(::SendMessageW(editor.hwnd(), WM_QUERYENDSESSION, 0, ENDSESSION_LOGOFF | ENDSESSION_CRITICAL));
    Pump(300);
    EXPECT_FALSE(asked.Seen()) << "a question that the session's end cannot wait for";
  }
  EXPECT_TRUE(folder.Files().empty());
  EXPECT_EQ(modBrowse::SequenceNumber, 0);
  editor.Discard();
}

// A capture while an editor is open opens a second editor on it; the first keeps its marks,
// and each saves on its own.
TEST_F(EditorSaving, ACaptureWhileAnEditorIsOpenOpensASecond) {
  frmEditor& first = Edited();
  form.CaptureTaken(MakePicture(kWidth, kHeight, [](int, int) { return 0x336699u; }));
  Pump(150);
  const std::vector<frmEditor*> editors = form.OpenEditors();
  ASSERT_EQ(editors.size(), 2u);
  frmEditor& second = *editors.back();
  EXPECT_NE(&second, &first);
  EXPECT_EQ(first.canvas.Document().Count(), 1u);
  EXPECT_EQ(second.canvas.Document().Count(), 0u);
  EXPECT_EQ(ReadPicture(second.canvas.Document().Capture()).at(5, 5), 0x336699u);
  ASSERT_TRUE(BringToFront(second.hwnd()));
  SendKey('S', VK_CONTROL);
  Pump(300);
  EXPECT_FALSE(second.Loaded());
  EXPECT_EQ(folder.Files(), std::vector<std::string>{"capture0.bmp"});
  EXPECT_TRUE(first.Loaded());
  EXPECT_EQ(first.canvas.Document().Count(), 1u);
  first.Discard();
}

// The installer's request to end the program (which otherwise ends it without a question)
// leaves a program whose editor holds marks not saved running, with the marks and no question.
TEST_F(EditorSaving, TheInstallersExitKeepsAnEditorWithMarks) {
  frmEditor& editor = Edited();
  {
    DialogDriver asked(DialogDriver::Press(IDYES));
    ::SendMessageA(form.hwnd(), ::RegisterWindowMessageA("Vellamoor.Pictorel.Exit"), 0, 0);
    Pump(300);
    EXPECT_FALSE(asked.Seen()) << asked.Texts();
  }
  EXPECT_TRUE(form.Loaded());
  ASSERT_TRUE(editor.Loaded());
  EXPECT_EQ(editor.canvas.Document().Count(), 1u);
  EXPECT_TRUE(folder.Files().empty());
  editor.Discard();
}

// The save step fails (no such folder): its message shows, the editor stays with its marks,
// the preview keeps what it had.
TEST_F(EditorSaving, FailedSaveStepKeepsTheEditorAndThePreview) {
  frmEditor& editor = Edited();
  form.lblSaveTo.SetCaption(folder.Path() + "\\gone");
  {
    DialogDriver told(DialogDriver::Press(IDOK));
    SendKey('S', VK_CONTROL);
    Pump(300);
    EXPECT_TRUE(told.Seen());
    EXPECT_NE(told.Texts().find("could not be written"), std::string::npos) << told.Texts();
  }
  EXPECT_TRUE(editor.Loaded());
  EXPECT_EQ(editor.canvas.Document().Count(), 1u);
  EXPECT_TRUE(form.picScreen.GetPicture().SameObject(before));
}

// Edit Capture on the preview: its Save writes a new number and leaves the first file as it was.
TEST_F(EditorSaving, EditCaptureWritesANewFile) {
  modOptions::EditEachCapture.value = false;
  form.CaptureTaken(capture);
  Pump(100);
  ASSERT_EQ(folder.Files(), std::vector<std::string>{"capture0.bmp"});
  std::vector<uint8_t> first = ReadFileBytes(folder.Path() + "\\capture0.bmp");
  ASSERT_TRUE(BringToFront(form.hwnd()));
  SendKey('E', VK_CONTROL);
  Pump(200);
  ASSERT_EQ(form.OpenEditors().size(), 1u);
  frmEditor& editor = *form.OpenEditors()[0];
  EXPECT_FALSE(editor.Unsaved()) << "nothing to lose before a mark";
  editor.canvas.Interaction().SetTool('D');
  editor.canvas.Interaction().Down(editor::PointF{10, 10}, {});
  editor.canvas.Interaction().Up(editor::PointF{40, 40});
  editor.canvas.ShowChanges();
  EXPECT_NE(Close(editor, IDYES).find("Save your changes as a new capture?"), std::string::npos);
  EXPECT_EQ(folder.Files(), (std::vector<std::string>{"capture0.bmp", "capture1.bmp"}));
  EXPECT_EQ(ReadFileBytes(folder.Path() + "\\capture0.bmp"), first);
  EXPECT_EQ(ReadBitmapFile(folder.Path() + "\\capture1.bmp").at(20, 20), 0u);
}

// No room for the editor's working copy: the user is told, and the capture goes through the
// save step unedited.
TEST_F(EditorSaving, NoRoomToEditSavesTheCaptureUnedited) {
  editor::CanvasPixelLimit = 1000;
  DialogDriver told(DialogDriver::Press(IDOK));
  form.CaptureTaken(capture);
  Pump(200);
  editor::CanvasPixelLimit = 0;
  EXPECT_TRUE(told.Seen());
  EXPECT_NE(told.Texts().find("There is not enough memory to edit a picture of 400 x 300 pixels."), std::string::npos)
      << told.Texts();
  EXPECT_TRUE(form.OpenEditors().empty());
  ASSERT_EQ(folder.Files(), std::vector<std::string>{"capture0.bmp"});
  EXPECT_EQ(ChangedOutside(ReadBitmapFile(folder.Path() + "\\capture0.bmp"), RECT{}), 0);
  EXPECT_TRUE(form.picScreen.GetPicture().SameObject(capture));
}

// Thicker and Thinner ([ and ]) change the tool's width and the selected mark's, as one step
// each; the tool's style is remembered for the next editor.
TEST_F(EditorWindow, WidthKeysRestyleTheToolAndTheSelectionAndAreRemembered) {
  // From the start width at this scale (3, or 4.5 at 144 DPI) through the widths' steps.
  const bool scaled = editor.Dpi() > 96;
  const float twice = scaled ? 8 : 6, thinner = scaled ? 6 : 4;
  Key('L');
  Key(VK_OEM_6);
  Key(VK_OEM_6);
  const float width = editor.canvas.Interaction().StyleOf('L').width;
  EXPECT_FLOAT_EQ(width, twice) << "3, 4, 6 (4.5, 6, 8)";
  Drag(40, 40, 200, 120);
  ASSERT_EQ(Document().Count(), 1u);
  EXPECT_FLOAT_EQ(Document().At(0).GetStyle().width, twice);
  Key(VK_OEM_4);
  EXPECT_FLOAT_EQ(Document().At(0).GetStyle().width, thinner) << "the selected line, just drawn";
  Key('Z', VK_CONTROL);
  EXPECT_FLOAT_EQ(Document().At(0).GetStyle().width, twice);
  editor.Discard();
  frmEditor next;
  std::string problem;
  ASSERT_TRUE(next.Open(capture, frmEditor::Source::NewCapture, ::MonitorFromPoint({0, 0}, 0), problem));
  EXPECT_FLOAT_EQ(next.canvas.Interaction().StyleOf('L').width, thinner);
  EXPECT_FLOAT_EQ(next.canvas.Interaction().StyleOf('R').width,
                  editor::ToolFor('R')->start().width * static_cast<float>(next.Dpi()) / 96.0f);
  next.Discard();
  ::RegDeleteKeyA(HKEY_CURRENT_USER, modOptions::RegistryKey);
}

// Ctrl+R and Ctrl+Shift+R turn the picture with its marks, as the screen and the title show;
// undo turns it back; the saved picture is the turned one.
TEST_F(EditorWindow, RotateKeysTurnThePictureWithItsMarks) {
  Key('R');
  Drag(20, 30, 80, 60);
  ASSERT_EQ(Document().Count(), 1u);
  Key('R', VK_CONTROL);
  ASSERT_EQ(Document().Width(), kHeight);
  ASSERT_EQ(Document().Height(), kWidth);
  const editor::RectF frame = Document().At(0).Frame();
  EXPECT_EQ(frame.left, kHeight - 60);
  EXPECT_EQ(frame.top, 20);
  EXPECT_EQ(frame.right, kHeight - 30);
  EXPECT_EQ(frame.bottom, 80);
  char title[128] = {};
  ::GetWindowTextA(editor.hwnd(), title, sizeof title);
  EXPECT_NE(std::string(title).find(" 300 x 400 "), std::string::npos) << title;
  // What was at the bottom left is at the top left, what was at the top left at the top right.
  Document().Select({});
  editor.canvas.ShowChanges();
  Pump(150);
  ASSERT_DOUBLE_EQ(editor.canvas.View().Zoom(), 1);
  auto shown = [&](int x, int y) {
    const POINT at = At(static_cast<float>(x), static_cast<float>(y));
    return ReadScreen(RECT{at.x, at.y, at.x + 1, at.y + 1}).at(0, 0);
  };
  EXPECT_EQ(shown(0, 0), Captured(0, kHeight - 1));
  EXPECT_EQ(shown(kHeight - 1, 0), Captured(0, 0));
  EXPECT_EQ(shown(100, 10), Captured(10, kHeight - 101));

  Key('Z', VK_CONTROL);
  EXPECT_EQ(Document().Width(), kWidth);
  EXPECT_EQ(Document().At(0).Frame().left, 20);
  // Ctrl+Shift+R: the other way.
  Chord({VK_CONTROL, VK_SHIFT, 'R'});
  Pump(120);
  EXPECT_EQ(Document().Width(), kHeight);
  EXPECT_EQ(Document().At(0).Frame().left, 30);
  Key('R', VK_CONTROL);
  Key('R', VK_CONTROL);
  ASSERT_EQ(Document().Width(), kHeight);
  const Pixels file = SaveAndRead();
  ASSERT_EQ(file.width, kHeight);
  ASSERT_EQ(file.height, kWidth);
  // Turned clockwise once in all: each pixel outside the rectangle is the capture's, turned.
  int unlike = 0;
  for (int y = 0; y < file.height; ++y)
    for (int x = 0; x < file.width; ++x)
      unlike += !Inside(RECT{kHeight - 60, 20, kHeight - 30, 80}, x, y) && file.at(x, y) != Captured(y, kHeight - 1 - x);
  EXPECT_EQ(unlike, 0);
  EXPECT_NE(file.at(kHeight - 60, 50), Captured(50, 59));  // the rectangle's edge
}

// C picks Crop: a drag frames the part to keep, its grip resizes the frame, Esc leaves the
// picture as it was and Enter crops it; undo and redo; the saved picture is the part kept.
TEST_F(EditorWindow, CropFrameThenEnterKeepsThePartAndEscLeavesIt) {
  Key('R');
  Drag(100, 80, 150, 120);  // inside what is kept
  Key('D');
  Drag(10, 10, 40, 30);  // cut away
  Key('C');
  EXPECT_EQ(editor.canvas.Interaction().ToolKey(), editor::kCropKey);
  Drag(50, 40, 250, 200);
  ASSERT_TRUE(editor.canvas.Interaction().Crop());
  Key(VK_ESCAPE);
  EXPECT_EQ(editor.canvas.Interaction().ToolKey(), 0);
  EXPECT_FALSE(editor.canvas.Interaction().Crop());
  EXPECT_EQ(Document().Width(), kWidth);

  Key('C');
  Drag(50, 40, 250, 200);
  Drag(250, 200, 300, 220);  // the bottom right grip
  const std::optional<editor::RectF> frame = editor.canvas.Interaction().Crop();
  ASSERT_TRUE(frame);
  EXPECT_EQ(frame->right, 300);
  EXPECT_EQ(frame->bottom, 220);
  Key(VK_RETURN);
  EXPECT_EQ(editor.canvas.Interaction().ToolKey(), 0);
  ASSERT_EQ(Document().Width(), 250);
  ASSERT_EQ(Document().Height(), 180);
  ASSERT_EQ(Document().Count(), 1u);
  Key('Z', VK_CONTROL);
  EXPECT_EQ(Document().Width(), kWidth);
  EXPECT_EQ(Document().Count(), 2u);
  Key('Y', VK_CONTROL);
  ASSERT_EQ(Document().Width(), 250);
  const RECT box = MarksBounds();
  EXPECT_EQ(box.left, 50);
  EXPECT_EQ(box.top, 40);
  const Pixels file = SaveAndRead();
  ASSERT_EQ(file.width, 250);
  ASSERT_EQ(file.height, 180);
  int unlike = 0;
  for (int y = 0; y < file.height; ++y)
    for (int x = 0; x < file.width; ++x) unlike += !Inside(box, x, y) && file.at(x, y) != Captured(x + 50, y + 40);
  EXPECT_EQ(unlike, 0);
  EXPECT_NE(file.at(50, 40), Captured(100, 80));  // the rectangle's corner
}

// Ctrl+Shift+W opens the Resize dialog: Esc leaves the picture as it was; a width typed with
// the ratio kept gives the height too, Enter resizes, undo and redo; the saved picture is the
// capture's 2 x 2 averages outside the rectangle, which shrank with it.
TEST_F(EditorWindow, ResizeDialogShrinksThePictureKeepingItsRatio) {
  Key('R');
  Drag(20, 30, 80, 60);
  ASSERT_EQ(Document().Count(), 1u);
  {
    FormDriver cancel("Resize", [](HWND) { SendKey(VK_ESCAPE); });
    Chord({VK_CONTROL, VK_SHIFT, 'W'});
    Pump(300);
    EXPECT_TRUE(cancel.Seen()) << "no Resize dialog";
  }
  EXPECT_EQ(Document().Width(), kWidth);
  EXPECT_FALSE(Document().CanRedo());
  {
    // Tab from the percent to the width, its text replaced by 200.
    FormDriver half("Resize", [](HWND) {
      SendKey(VK_TAB);
      SendKey(VK_HOME);
      SendKey(VK_END, VK_SHIFT);
      for (char digit : {'2', '0', '0'}) SendKey(static_cast<WORD>(digit));
      SendKey(VK_RETURN);
    });
    Chord({VK_CONTROL, VK_SHIFT, 'W'});
    Pump(400);
    EXPECT_TRUE(half.Seen()) << "no Resize dialog";
  }
  ASSERT_EQ(Document().Width(), kWidth / 2);
  ASSERT_EQ(Document().Height(), kHeight / 2);
  EXPECT_TRUE(::IsWindowEnabled(editor.hwnd())) << "the editor takes input again";
  char title[128] = {};
  ::GetWindowTextA(editor.hwnd(), title, sizeof title);
  EXPECT_NE(std::string(title).find(" 200 x 150 "), std::string::npos) << title;
  const editor::RectF frame = Document().At(0).Frame();
  EXPECT_EQ(frame.left, 10);
  EXPECT_EQ(frame.bottom, 30);
  Key('Z', VK_CONTROL);
  EXPECT_EQ(Document().Width(), kWidth);
  EXPECT_EQ(Document().At(0).Frame().left, 20);
  Key('Y', VK_CONTROL);
  const RECT marks = MarksBounds();
  const Pixels file = SaveAndRead();
  ASSERT_EQ(file.width, kWidth / 2);
  ASSERT_EQ(file.height, kHeight / 2);
  auto average = [](int x, int y) {
    uint32_t pixel = 0;
    for (int shift : {0, 8, 16}) {
      uint32_t sum = 2;
      for (int i = 0; i < 4; ++i) sum += (Captured(2 * x + i % 2, 2 * y + i / 2) >> shift) & 0xFF;
      pixel |= (sum / 4) << shift;
    }
    return pixel;
  };
  int unlike = 0;
  for (int y = 0; y < file.height; ++y)
    for (int x = 0; x < file.width; ++x) unlike += !Inside(marks, x, y) && file.at(x, y) != average(x, y);
  EXPECT_EQ(unlike, 0);
  EXPECT_NE(file.at(10, 20), average(10, 20));  // the rectangle's edge
}

namespace {

// The toolbar's button showing `caption`.
size_t ToolbarButton(const frmEditor& editor, const char* caption) {
  const size_t index = editor.toolbar.Find(caption);
  EXPECT_LT(index, editor.toolbar.Count()) << "no button " << caption;
  return index;
}

// A button as a screen reader reads it: an element of the toolbar's object.
Read ReadButton(const frmEditor& editor, size_t index) {
  handles::ComPtr<IAccessible> bar = ClientObject(editor.toolbar.hwnd());
  return bar ? ReadObject(bar.get(), static_cast<long>(index + 1)) : Read{};
}

bool Checked(const frmEditor& editor, size_t index) {
  return (ReadButton(editor, index).state & STATE_SYSTEM_CHECKED) != 0;
}

// The caption of the button that has the keys (a colour swatch's name); "" where the toolbar
// has not.
std::string FocusedButton(const frmEditor& editor) {
  if (::GetFocus() != editor.toolbar.hwnd()) return "";
  const size_t focused = editor.toolbar.Focused();
  const char* caption = editor.toolbar.Caption(focused);
  return caption[0] ? caption : ReadButton(editor, focused).name;
}

// A button's place on the screen.
RECT OnScreen(const frmEditor& editor, size_t index) {
  RECT r = editor.toolbar.ButtonPlace(index);
  ::MapWindowPoints(editor.toolbar.hwnd(), nullptr, reinterpret_cast<POINT*>(&r), 2);
  return r;
}

}  // namespace

// Tab walks the toolbar in its reading order, the buttons that can do nothing now left out,
// then the canvas, and round again; Shift+Tab the other way.
TEST_F(EditorWindow, TabWalksTheToolbarInReadingOrderThenTheCanvas) {
  ASSERT_EQ(::GetFocus(), editor.canvas.hwnd()) << "the keys start on the picture";
  Key('S');  // a speech bubble shows every part of a style: no style button is greyed
  ASSERT_EQ(::GetFocus(), editor.canvas.hwnd());
  std::vector<std::string> expected{"Select"};
  for (const editor::Tool& tool : editor::Tools()) expected.push_back(tool.name);
  expected.push_back("Crop");
  const std::vector<std::string> commands{"Rotate Left", "Rotate Right", "Resize...", "Border...", "Shadow...",
                                          "-", "+", "Fit", "1:1", "Copy", "Save", "Colour...", "Fill Colour...",
                                          "Fill", "Font...", "Thinner", "Thicker", "Width", "Black", "White", "Red",
                                          "Orange", "Yellow", "Green", "Blue", "Purple"};
  // Undo, Redo, Delete, Front and Back can do nothing yet: no stops.
  std::vector<std::string> walked;
  RECT previous{};
  for (size_t i = 0; i < expected.size() + commands.size(); ++i) {
    Key(VK_TAB);
    walked.push_back(FocusedButton(editor));
    ASSERT_FALSE(walked.back().empty()) << "Tab left the toolbar after " << i << " buttons";
    const RECT r = editor.toolbar.ButtonPlace(editor.toolbar.Focused());
    EXPECT_TRUE(r.top > previous.top || (r.top == previous.top && r.left > previous.left))
        << walked.back() << " is not after the button before it";
    previous = r;
  }
  expected.insert(expected.end(), commands.begin(), commands.end());
  for (std::string& name : walked)
    if (name.rfind("Width ", 0) == 0) name = "Width";  // whatever width it shows
  EXPECT_EQ(walked, expected);
  Key(VK_TAB);
  EXPECT_EQ(::GetFocus(), editor.canvas.hwnd());
  Key(VK_TAB, VK_SHIFT);
  EXPECT_EQ(FocusedButton(editor), "Purple");
  Key(VK_TAB, VK_SHIFT);
  EXPECT_EQ(FocusedButton(editor), "Blue");

  // Something drawn: Undo is a stop now, right after the tools.
  Key('R');
  Drag(20, 20, 60, 50);
  editor.toolbar.Focus(ToolbarButton(editor, "Crop"));
  Key(VK_TAB);
  EXPECT_EQ(FocusedButton(editor), "Undo");
  // Shift+Tab from the first button leaves the toolbar for the canvas.
  editor.toolbar.Focus(ToolbarButton(editor, "Select"));
  Key(VK_TAB, VK_SHIFT);
  EXPECT_EQ(::GetFocus(), editor.canvas.hwnd());
}

// While the toolbar has the keys, the arrows, Home and End move among the buttons that can do
// something, each move told to a reader, and the selection stays put; on the canvas the
// arrows move the selection again.
TEST_F(EditorWindow, ArrowsMoveAmongTheToolbarsButtons) {
  Key('R');
  Drag(20, 20, 60, 50);
  Key('A', VK_CONTROL);
  ASSERT_EQ(Document().Selection().size(), 1u);
  const editor::RectF frame = Document().At(0).Frame();
  Key(VK_TAB);
  ASSERT_EQ(FocusedButton(editor), "Select");
  {
    EventHook hook(EVENT_OBJECT_FOCUS);
    Key(VK_RIGHT);
    EXPECT_EQ(FocusedButton(editor), "Rectangle");
    EXPECT_TRUE(hook.Saw(editor.toolbar.hwnd(), static_cast<long>(ToolbarButton(editor, "Rectangle") + 1)))
        << "the reader was not told";
  }
  Key(VK_LEFT);
  Key(VK_LEFT);  // no further than the first
  EXPECT_EQ(FocusedButton(editor), "Select");
  Key(VK_END);
  EXPECT_EQ(FocusedButton(editor), "Purple");
  Key(VK_HOME);
  EXPECT_EQ(FocusedButton(editor), "Select");
  editor.toolbar.Focus(ToolbarButton(editor, "Crop"));
  Key(VK_RIGHT);
  EXPECT_EQ(FocusedButton(editor), "Undo");
  Key(VK_DOWN);
  EXPECT_EQ(FocusedButton(editor), "Delete") << "Redo can do nothing: passed over";
  Key(VK_UP);
  EXPECT_EQ(FocusedButton(editor), "Undo");
  EXPECT_FLOAT_EQ(Document().At(0).Frame().left, frame.left) << "an arrow on the toolbar moved the selection";
  EXPECT_FLOAT_EQ(Document().At(0).Frame().top, frame.top);
  ::SetFocus(editor.canvas.hwnd());
  Key(VK_RIGHT);
  EXPECT_FLOAT_EQ(Document().At(0).Frame().left, frame.left + 1);
}

// The chosen tool's button shows held down: the edge of a checked button looks like no
// unchecked one, and picking another tool swaps the two buttons' looks.
TEST_F(EditorWindow, TheChosenToolsButtonShowsHeldDown) {
  const POINT middle = At(kWidth / 2, kHeight / 2);
  MoveMouse(middle.x, middle.y);  // the pointer lights no button
  Pump(150);
  const size_t select = ToolbarButton(editor, "Select"), ellipse = ToolbarButton(editor, "Ellipse");
  // The left end of each button, where no caption reaches.
  auto edge = [&](size_t index) {
    RECT r = editor.toolbar.ButtonPlace(index);
    r.right = r.left + (r.right - r.left) / 5;
    return ReadClient(editor.toolbar.hwnd(), r).data;
  };
  const std::vector<uint32_t> checked = edge(select), plain = edge(ellipse);
  ASSERT_FALSE(checked.empty());
  ASSERT_NE(checked, plain) << "the chosen tool looks like any other";
  Key('E');
  EXPECT_EQ(edge(ellipse), checked);
  EXPECT_EQ(edge(select), plain);
}

// Space and Enter on a focused tool button pick its tool, shown held down, and the keys stay
// on the button; the tools' letters pick tools wherever the focus is; Enter on a command button
// runs it even with a crop frame waiting for Enter. A click leaves the keys with the canvas.
TEST_F(EditorWindow, SpaceAndEnterOnAButtonRunItAndTheToolKeysStillWork) {
  const size_t select = ToolbarButton(editor, "Select"), rectangle = ToolbarButton(editor, "Rectangle"),
               ellipse = ToolbarButton(editor, "Ellipse"), pixelate = ToolbarButton(editor, "Pixelate");
  EXPECT_TRUE(Checked(editor, select));
  Key(VK_TAB);
  Key(VK_TAB);
  ASSERT_EQ(FocusedButton(editor), "Rectangle");
  Key(VK_SPACE);
  EXPECT_EQ(editor.canvas.Interaction().ToolKey(), 'R');
  EXPECT_TRUE(Checked(editor, rectangle));
  EXPECT_FALSE(Checked(editor, select));
  EXPECT_EQ(FocusedButton(editor), "Rectangle");
  Key(VK_TAB);
  ASSERT_EQ(FocusedButton(editor), "Ellipse");
  Key(VK_RETURN);
  EXPECT_EQ(editor.canvas.Interaction().ToolKey(), 'E');
  EXPECT_TRUE(Checked(editor, ellipse));
  EXPECT_FALSE(Checked(editor, rectangle));
  EXPECT_EQ(FocusedButton(editor), "Ellipse");
  Key('P');
  EXPECT_EQ(editor.canvas.Interaction().ToolKey(), 'P');
  EXPECT_TRUE(Checked(editor, pixelate));
  EXPECT_FALSE(Checked(editor, ellipse));
  Key(VK_ESCAPE);
  EXPECT_TRUE(Checked(editor, select));

  Key('C');
  Drag(50, 40, 250, 200);
  ASSERT_TRUE(editor.canvas.Interaction().Crop());
  editor.toolbar.Focus(ToolbarButton(editor, "Rotate Right"));
  Key(VK_RETURN);
  EXPECT_EQ(Document().Width(), kHeight) << "Enter did not turn the picture";
  EXPECT_EQ(Document().Height(), kWidth);

  const RECT r = OnScreen(editor, rectangle);
  ClickMouse((r.left + r.right) / 2, (r.top + r.bottom) / 2);
  Pump(120);
  EXPECT_EQ(editor.canvas.Interaction().ToolKey(), 'R');
  EXPECT_EQ(::GetFocus(), editor.canvas.hwnd());
  // Pressed on a button and let go beside it: nothing runs.
  const RECT e = OnScreen(editor, ellipse);
  DragMouse((e.left + e.right) / 2, (e.top + e.bottom) / 2, (e.left + e.right) / 2, e.bottom + 80);
  Pump(120);
  EXPECT_EQ(editor.canvas.Interaction().ToolKey(), 'R');
}

// Enter on Delete deletes the selection, after which Delete, Front and Back can do nothing: the
// keys go on to the next button that can, told to a reader once, and Enter there runs that
// button. With none after it that can, back to the one before; with none at all, on to the
// canvas.
TEST_F(EditorWindow, TheKeysLeaveAButtonThatCanDoNothingNow) {
  Key('R');
  Drag(20, 20, 60, 50);
  Key('A', VK_CONTROL);
  ASSERT_EQ(Document().Selection().size(), 1u);
  const HWND bar = editor.toolbar.hwnd();
  editor.toolbar.Focus(ToolbarButton(editor, "Delete"));
  {
    EventHook hook(EVENT_OBJECT_FOCUS);
    Key(VK_RETURN);
    ASSERT_EQ(Document().Count(), 0u) << "Enter did not delete";
    EXPECT_FALSE(editor.toolbar.Enabled(ToolbarButton(editor, "Delete")));
    EXPECT_EQ(FocusedButton(editor), "Rotate Left");
    EXPECT_TRUE(hook.Saw(bar, static_cast<long>(ToolbarButton(editor, "Rotate Left") + 1))) << "the reader was not told";
    for (const char* passed : {"Front", "Back"})
      EXPECT_FALSE(hook.Saw(bar, static_cast<long>(ToolbarButton(editor, passed) + 1))) << passed << " was announced";
  }
  Key(VK_RETURN);
  EXPECT_EQ(Document().Width(), kHeight) << "Enter did not turn the picture";
  EXPECT_EQ(FocusedButton(editor), "Rotate Left");

  // A tool whose marks show no colour greys the swatches under the keys: back past them to
  // the one before that can, the width.
  Key('D');
  editor.toolbar.Focus(editor.toolbar.Count() - 1);
  ASSERT_EQ(editor.toolbar.Focused(), editor.toolbar.Count() - 1) << "a redact box's fill colours";
  Key('P');
  Pump(50);
  EXPECT_EQ(editor.canvas.Interaction().ToolKey(), 'P');
  EXPECT_EQ(editor.toolbar.Focused(), ToolbarButton(editor, "Thicker") + 1) << FocusedButton(editor);
  for (size_t i = 0; i < editor.toolbar.Count(); ++i) editor.toolbar.SetEnabled(i, false);
  Pump(50);
  EXPECT_EQ(::GetFocus(), editor.canvas.hwnd());
}

// A screen reader hears the toolbar as a toolbar of push buttons, each named with its key, the
// chosen tool as checked (and the change announced), the picture with its size; a button's
// default action runs it.
TEST_F(EditorWindow, ScreenReaderReadsTheToolbarWithKeysAndTheChosenTool) {
  handles::ComPtr<IAccessible> bar = ClientObject(editor.toolbar.hwnd());
  ASSERT_TRUE(bar);
  EXPECT_EQ(ReadObject(bar.get()).role, ROLE_SYSTEM_TOOLBAR);
  const size_t rectangle = ToolbarButton(editor, "Rectangle");
  const long id = static_cast<long>(rectangle + 1);
  Read read = ReadObject(bar.get(), id);
  EXPECT_EQ(read.name, "Rectangle (R)");
  EXPECT_EQ(read.role, ROLE_SYSTEM_PUSHBUTTON);
  EXPECT_EQ(read.shortcut, "R");
  EXPECT_EQ(read.action, "Press");
  EXPECT_TRUE(read.state & STATE_SYSTEM_FOCUSABLE);
  EXPECT_FALSE(read.state & STATE_SYSTEM_CHECKED);
  {
    EventHook hook(EVENT_OBJECT_STATECHANGE);
    Key('R');
    EXPECT_TRUE(hook.Saw(editor.toolbar.hwnd(), id)) << "no state change announced";
    EXPECT_TRUE(hook.Saw(editor.toolbar.hwnd(), static_cast<long>(ToolbarButton(editor, "Select") + 1)));
  }
  EXPECT_TRUE(ReadObject(bar.get(), id).state & STATE_SYSTEM_CHECKED) << "the reader's object tells it";
  Read undo = ReadButton(editor, ToolbarButton(editor, "Undo"));
  EXPECT_EQ(undo.name, "Undo (Ctrl+Z)");
  EXPECT_TRUE(undo.state & STATE_SYSTEM_UNAVAILABLE);
  // Where the reader finds the button: its place, and a hit there.
  VARIANT child;
  child.vt = VT_I4;
  child.lVal = id;
  long left = 0, top = 0, width = 0, height = 0;
  ASSERT_EQ(bar->accLocation(&left, &top, &width, &height, child), S_OK);
  const RECT place = OnScreen(editor, rectangle);
  EXPECT_EQ(left, place.left);
  EXPECT_EQ(top, place.top);
  EXPECT_EQ(width, place.right - place.left);
  VARIANT hit;
  ::VariantInit(&hit);
  ASSERT_EQ(bar->accHitTest(left + width / 2, top + height / 2, &hit), S_OK);
  EXPECT_EQ(hit.vt, VT_I4);
  EXPECT_EQ(hit.lVal, id);

  // From the window down: every button by its name and key, one checked; the picture.
  std::vector<Read> all;
  handles::ComPtr<IAccessible> window = ClientObject(editor.hwnd());
  ASSERT_TRUE(window);
  Walk(window.get(), all);
  std::vector<std::string> buttons, checked;
  for (const Read& r : all) {
    if (r.role == ROLE_SYSTEM_PUSHBUTTON) buttons.push_back(r.name);
    if (r.state & STATE_SYSTEM_CHECKED) checked.push_back(r.name);
  }
  ASSERT_EQ(buttons.size(), editor::Tools().size() + 33);
  EXPECT_EQ(buttons.front(), "Select (Esc)");
  EXPECT_EQ(buttons[1], "Rectangle (R)");
  EXPECT_NE(std::find(buttons.begin(), buttons.end(), "Zoom Out (Ctrl+Minus)"), buttons.end());
  EXPECT_NE(std::find(buttons.begin(), buttons.end(), "Thicker Line (])"), buttons.end());
  EXPECT_EQ(buttons.back(), "Purple");
  EXPECT_EQ(checked, std::vector<std::string>{"Rectangle (R)"});
  auto picture = std::find_if(all.begin(), all.end(), [](const Read& r) { return r.role == ROLE_SYSTEM_GRAPHIC; });
  ASSERT_NE(picture, all.end());
  EXPECT_EQ(picture->name, "Picture");
  EXPECT_EQ(picture->description, "400 x 300");

  // The default action, after the reader's call has returned; none for a button that can do
  // nothing now.
  child.lVal = static_cast<long>(ToolbarButton(editor, "Blur") + 1);
  ASSERT_EQ(bar->accDoDefaultAction(child), S_OK);
  EXPECT_EQ(editor.canvas.Interaction().ToolKey(), 'R') << "run inside the reader's call";
  Pump(120);
  EXPECT_EQ(editor.canvas.Interaction().ToolKey(), 'B');
  child.lVal = static_cast<long>(ToolbarButton(editor, "Undo") + 1);
  EXPECT_NE(bar->accDoDefaultAction(child), S_OK);
}

// A screen reader puts the keys on a button: the toolbar has the focus, on that button, told as
// a Tab tells it, and Enter runs that button; a button that can do nothing now refuses the
// keys, and other selections are refused as before.
TEST_F(EditorWindow, ScreenReaderPutsTheKeysOnAButton) {
  handles::ComPtr<IAccessible> bar = ClientObject(editor.toolbar.hwnd());
  ASSERT_TRUE(bar);
  ASSERT_EQ(::GetFocus(), editor.canvas.hwnd());
  VARIANT child;
  child.vt = VT_I4;
  for (const char* caption : {"Copy", "+"}) {  // from the canvas, then from another button
    child.lVal = static_cast<long>(ToolbarButton(editor, caption) + 1);
    EventHook hook(EVENT_OBJECT_FOCUS);
    ASSERT_EQ(bar->accSelect(SELFLAG_TAKEFOCUS, child), S_OK) << caption;
    Pump(50);
    EXPECT_EQ(FocusedButton(editor), caption);
    EXPECT_TRUE(hook.Saw(editor.toolbar.hwnd(), child.lVal)) << caption << ": the reader was not told";
    VARIANT focus;
    ASSERT_EQ(bar->get_accFocus(&focus), S_OK);
    EXPECT_EQ(focus.vt, VT_I4);
    EXPECT_EQ(focus.lVal, child.lVal);
    EXPECT_TRUE(ReadObject(bar.get(), child.lVal).state & STATE_SYSTEM_FOCUSED);
  }
  const long zoomIn = child.lVal;
  const double zoom = editor.canvas.View().Zoom();
  Key(VK_RETURN);
  EXPECT_GT(editor.canvas.View().Zoom(), zoom) << "Enter did not reach the button the reader chose";

  const struct {
    const char* caption;
    long flags;
  } refused[] = {{"Undo", SELFLAG_TAKEFOCUS},  // can do nothing yet
                 {"Fit", SELFLAG_TAKESELECTION},
                 {"Fit", SELFLAG_TAKEFOCUS | SELFLAG_TAKESELECTION}};
  for (const auto& c : refused) {
    child.lVal = static_cast<long>(ToolbarButton(editor, c.caption) + 1);
    EXPECT_NE(bar->accSelect(c.flags, child), S_OK) << c.caption << " " << c.flags;
    EXPECT_EQ(FocusedButton(editor), "+") << c.caption << " " << c.flags;
  }
  child.lVal = static_cast<long>(editor.toolbar.Count() + 1);
  EXPECT_EQ(bar->accSelect(SELFLAG_TAKEFOCUS, child), E_INVALIDARG) << "a button the bar has not";
  VARIANT focus;
  ASSERT_EQ(bar->get_accFocus(&focus), S_OK);
  EXPECT_EQ(focus.lVal, zoomIn);
}

// Alt+F4 asks whether to save; the question answers by keys: Esc keeps the editor, Enter
// saves, N closes with nothing saved.
TEST_F(EditorWindow, AltF4AsksAndTheQuestionAnswersByKeys) {
  struct Case {
    WORD key;
    bool open;
    size_t saves;
  } cases[] = {{VK_ESCAPE, true, 0}, {VK_RETURN, false, 1}, {'N', false, 1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.key);
    if (!editor.Loaded()) {
      std::string problem;
      ASSERT_TRUE(editor.Open(capture, frmEditor::Source::NewCapture, ::MonitorFromPoint({0, 0}, 0), problem));
      ASSERT_TRUE(BringToFront(editor.hwnd()));
    }
    DialogDriver driver([&c](HWND) { SendKey(c.key); });
    Key(VK_F4, VK_MENU);
    Pump(300);
    EXPECT_TRUE(driver.Seen()) << "no question";
    EXPECT_EQ(editor.Loaded(), c.open);
    EXPECT_EQ(saved.size(), c.saves);
  }
}

// A repaint's areas: a thin mark's boxes before and after a move overlap in steps, which the
// update region holds as many slivers; they come as about a box each, holding little more than
// the slivers, while an area far away stays apart. Every invalidated pixel is in an area.
TEST(RepaintAreas, BoxesMovedALittleComeAsAboutOneAreaEachAndOneFarAwayStaysApart) {
  handles::UniqueHandle<HWND, ::DestroyWindow> window(::CreateWindowExA(
      WS_EX_TOOLWINDOW, "STATIC", "", WS_POPUP | WS_VISIBLE, 0, 0, 600, 400, nullptr, nullptr, nullptr, nullptr));
  ASSERT_TRUE(window);
  ::ValidateRect(window.get(), nullptr);
  constexpr size_t kBoxes = 16;
  std::vector<RECT> boxes;
  for (int i = 0; i < static_cast<int>(kBoxes); ++i)
    for (int moved : {0, 1}) boxes.push_back(RECT{20 + 30 * i + 3 * moved, 20 + 12 * i + 2 * moved, 70 + 30 * i + 3 * moved, 45 + 12 * i + 2 * moved});
  const RECT apart{560, 360, 590, 380};
  boxes.push_back(apart);
  handles::UniqueHandle<HRGN, ::DeleteObject> region(::CreateRectRgn(0, 0, 0, 0));
  for (const RECT& box : boxes) {
    ::InvalidateRect(window.get(), &box, FALSE);
    handles::UniqueHandle<HRGN, ::DeleteObject> piece(::CreateRectRgnIndirect(&box));
    ::CombineRgn(region.get(), region.get(), piece.get(), RGN_OR);
  }
  std::vector<char> data(::GetRegionData(region.get(), 0, nullptr));
  ASSERT_TRUE(::GetRegionData(region.get(), static_cast<DWORD>(data.size()), reinterpret_cast<RGNDATA*>(data.data())));
  EXPECT_GT(reinterpret_cast<RGNDATA*>(data.data())->rdh.nCount, 2 * kBoxes) << "the region has no slivers to join";

  const std::vector<RECT> areas = forms::UpdateAreas(window.get(), 512);
  ::ValidateRect(window.get(), nullptr);
  EXPECT_LE(areas.size(), kBoxes + 1);
  EXPECT_TRUE(std::any_of(areas.begin(), areas.end(), [&apart](const RECT& a) { return ::EqualRect(&a, &apart); }))
      << "the far box was joined to the others";
  long long painted = 0, invalid = 0;
  for (const RECT& area : areas) painted += static_cast<long long>(area.right - area.left) * (area.bottom - area.top);
  for (int y = 0; y < 400; ++y)
    for (int x = 0; x < 600; ++x) {
      if (!::PtInRegion(region.get(), x, y)) continue;
      ++invalid;
      const POINT at{x, y};
      ASSERT_TRUE(std::any_of(areas.begin(), areas.end(), [&at](const RECT& a) { return ::PtInRect(&a, at); }))
          << x << ", " << y << " is in no area";
    }
  EXPECT_LE(painted, invalid * 3 / 2) << "the areas hold far more than was invalidated";
}

namespace {

// The toolbar's colour swatches: their buttons, by the names a reader reads.
std::vector<std::pair<std::string, size_t>> Swatches(const frmEditor& editor) {
  std::vector<std::pair<std::string, size_t>> found;
  for (size_t i = 0; i < editor.toolbar.Count(); ++i)
    if (!editor.toolbar.Caption(i)[0]) found.emplace_back(ReadButton(editor, i).name, i);
  return found;
}

size_t SwatchOf(const frmEditor& editor, const std::string& name) {
  for (const auto& [read, index] : Swatches(editor))
    if (read == name) return index;
  ADD_FAILURE() << "no swatch " << name;
  return 0;
}

POINT Middle(const RECT& r) { return POINT{(r.left + r.right) / 2, (r.top + r.bottom) / 2}; }

void TurnWheel(int notches) {
  INPUT input{};
  input.type = INPUT_MOUSE;
  input.mi.dwFlags = MOUSEEVENTF_WHEEL;
  input.mi.mouseData = static_cast<DWORD>(notches * WHEEL_DELTA);
  ::SendInput(1, &input, sizeof input);
  Pump(120);
}

// An editor opened afresh, on the styles the last one remembered.
std::unique_ptr<frmEditor> Reopened(const picture::Picture& capture) {
  auto next = std::make_unique<frmEditor>();
  std::string problem;
  EXPECT_TRUE(next->Open(capture, frmEditor::Source::NewCapture, ::MonitorFromPoint({0, 0}, 0), problem)) << problem;
  return next;
}

}  // namespace

// Eight swatches, each read by its colour's name and telling what its clicks do. A click
// colours the line of the selected mark and of the tool, Shift+click and a right click the
// fill (turning it on), each one step of undo; the saved picture shows them, and the next
// editor's tool starts with them.
TEST_F(EditorWindow, SwatchesColourTheSelectionAndTheToolAndAreRemembered) {
  ::RegDeleteKeyA(HKEY_CURRENT_USER, modOptions::RegistryKey);
  std::vector<std::string> names;
  for (const auto& [name, index] : Swatches(editor)) {
    names.push_back(name);
    EXPECT_NE(ReadButton(editor, index).description.find(name + ": Line Colour (Shift+Click or Right Click: Fill"),
              std::string::npos)
        << name;
  }
  EXPECT_EQ(names, (std::vector<std::string>{"Black", "White", "Red", "Orange", "Yellow", "Green", "Blue", "Purple"}));
  const uint32_t blue = 0x0000FF, yellow = 0xFFFF00, green = 0x00A000;
  Key('R');
  Drag(40, 40, 140, 100);
  ASSERT_EQ(Document().Count(), 1u);
  auto click = [&](const char* name) {
    const POINT at = Middle(OnScreen(editor, SwatchOf(editor, name)));
    ClickMouse(at.x, at.y);
  };
  click("Blue");
  EXPECT_EQ(PixelOf(Document().At(0).GetStyle().line), blue);
  EXPECT_EQ(::GetFocus(), editor.canvas.hwnd()) << "a click leaves the keys with the picture";
  const POINT green_at = Middle(OnScreen(editor, SwatchOf(editor, "Green")));
  MoveMouse(green_at.x, green_at.y);
  PressButton(MOUSEEVENTF_RIGHTDOWN);
  PressButton(MOUSEEVENTF_RIGHTUP);
  Pump(100);
  EXPECT_TRUE(Document().At(0).GetStyle().filled);
  EXPECT_EQ(PixelOf(Document().At(0).GetStyle().fill), green);
  // Shift pressed once the pointer is there: a move may bring the display's own keys' state.
  const POINT yellow_at = Middle(OnScreen(editor, SwatchOf(editor, "Yellow")));
  MoveMouse(yellow_at.x, yellow_at.y);
  Pump(60);
  INPUT shift{};
  shift.type = INPUT_KEYBOARD;
  shift.ki.wVk = VK_SHIFT;
  ::SendInput(1, &shift, sizeof shift);
  Pump(60);
  PressButton(MOUSEEVENTF_LEFTDOWN);
  PressButton(MOUSEEVENTF_LEFTUP);
  shift.ki.dwFlags = KEYEVENTF_KEYUP;
  ::SendInput(1, &shift, sizeof shift);
  Pump(60);
  EXPECT_EQ(PixelOf(Document().At(0).GetStyle().fill), yellow);
  EXPECT_EQ(PixelOf(Document().At(0).GetStyle().line), blue) << "the fill's click left the line";
  Key('Z', VK_CONTROL);
  EXPECT_EQ(PixelOf(Document().At(0).GetStyle().fill), green) << "one step of undo for each click";
  Document().Select({});
  Drag(200, 150, 300, 250);  // with the tool's style: a blue line, a yellow fill
  ASSERT_EQ(Document().Count(), 2u);
  const Pixels file = SaveAndRead();
  ASSERT_EQ(file.width, kWidth);
  for (int x = 45; x < 135; x += 10) EXPECT_EQ(file.at(x, 40), blue) << x;
  for (int x = 205; x < 295; x += 10) EXPECT_EQ(file.at(x, 150), blue) << x;
  EXPECT_EQ(file.at(90, 70), green);
  EXPECT_EQ(file.at(250, 200), yellow);
  std::unique_ptr<frmEditor> next = Reopened(capture);
  const editor::Style remembered = next->canvas.Interaction().StyleOf('R');
  EXPECT_EQ(PixelOf(remembered.line), blue);
  EXPECT_EQ(PixelOf(remembered.fill), yellow);
  EXPECT_TRUE(remembered.filled);
  next->Discard();
  ::RegDeleteKeyA(HKEY_CURRENT_USER, modOptions::RegistryKey);
}

// The style's buttons offer what the tool's marks and the selected ones show, and grey the
// rest: nothing for Select alone, the fill colour for a redact box, the width for a pixelate
// area; with a rectangle selected under the Text tool, both tools' parts.
TEST_F(EditorWindow, TheStylesButtonsOfferWhatTheToolAndTheSelectionShow) {
  // Per button, '+' offered or '-' greyed: Colour..., Fill Colour..., Fill, Font..., Thinner,
  // Thicker and the last swatch.
  auto Offered = [this] {
    std::string offered;
    for (const char* button : {"Colour...", "Fill Colour...", "Fill", "Font...", "Thinner", "Thicker"})
      offered += editor.toolbar.Enabled(ToolbarButton(editor, button)) ? '+' : '-';
    return offered + (editor.toolbar.Enabled(editor.toolbar.Count() - 1) ? '+' : '-');
  };
  struct Case {
    const char* keys;  // tool keys pressed, then a rectangle drawn where 'r' stands
    const char* offered;
  };
  const Case cases[] = {
      {"", "-------"},  {"D", "-+----+"}, {"P", "----++-"}, {"I", "++-+--+"},
      {"H", "+---+++"}, {"T", "++++--+"}, {"RrT", "+++++++"},
  };
  for (const Case& c : cases) {
    for (const char* key = c.keys; *key; ++key) {
      if (*key == 'r')
        Drag(20, 20, 80, 60);
      else
        Key(static_cast<WORD>(*key));
    }
    EXPECT_EQ(Offered(), c.offered) << "after " << c.keys;
    Key(VK_ESCAPE);
  }
  ASSERT_EQ(Document().Count(), 1u);
  EXPECT_EQ(Document().Selection().size(), 1u) << "the rectangle drawn, selected";
  // Escape: Select, the rectangle still selected; its parts alone.
  EXPECT_EQ(Offered(), "+++-+++");

  // With a line, both selected: a swatch colours both lines in one step; a fill colour goes to
  // the rectangle alone, the line's style as it was.
  Key('L');
  Drag(30, 120, 200, 120);
  Key('A', VK_CONTROL);
  ASSERT_EQ(Document().Selection().size(), 2u);
  const editor::Style line = Document().At(1).GetStyle();
  const POINT blue = Middle(OnScreen(editor, SwatchOf(editor, "Blue")));
  ClickMouse(blue.x, blue.y);
  EXPECT_EQ(PixelOf(Document().At(0).GetStyle().line), 0x0000FFu);
  EXPECT_EQ(PixelOf(Document().At(1).GetStyle().line), 0x0000FFu);
  Key('Z', VK_CONTROL);
  EXPECT_TRUE(Document().At(1).GetStyle() == line) << "one step undid both";
  EXPECT_NE(PixelOf(Document().At(0).GetStyle().line), 0x0000FFu);
  MoveMouse(blue.x, blue.y);
  PressButton(MOUSEEVENTF_RIGHTDOWN);
  PressButton(MOUSEEVENTF_RIGHTUP);
  Pump(100);
  EXPECT_TRUE(Document().At(0).GetStyle().filled);
  EXPECT_TRUE(Document().At(1).GetStyle() == line) << "a fill given to a line";
  Key('Z', VK_CONTROL);
  EXPECT_FALSE(Document().At(0).GetStyle().filled);
  Key('Z', VK_CONTROL);
  EXPECT_EQ(Document().Count(), 1u) << "the fill was one step, and no step for the line";

  // A redact box has no line: a swatch's plain click gives it the fill.
  Key('D');
  Drag(150, 150, 250, 200);
  ASSERT_EQ(Document().Count(), 2u);
  ClickMouse(blue.x, blue.y);
  EXPECT_EQ(PixelOf(Document().At(1).GetStyle().fill), 0x0000FFu);
  EXPECT_EQ(PixelOf(editor.canvas.Interaction().StyleOf('D').fill), 0x0000FFu);
  ::RegDeleteKeyA(HKEY_CURRENT_USER, modOptions::RegistryKey);  // the styles it remembered
}

// The line width shows on its button; a click gives the button the keys, and the wheel then
// steps the width as [ and ] do, a step of undo for each turn; the next line is drawn that
// wide. With the keys on the picture the wheel leaves the width alone.
TEST_F(EditorWindow, TheWheelOnTheFocusedWidthControlChangesTheLineWidth) {
  ::RegDeleteKeyA(HKEY_CURRENT_USER, modOptions::RegistryKey);
  EXPECT_LT(editor.toolbar.Find("Width"), editor.toolbar.Count()) << "with nothing to restyle, no width shows";
  editor.canvas.Interaction().StyleOf('L').width = 3;  // the start width at 100 %, at any scale
  Key('L');
  const size_t width = ToolbarButton(editor, "Width 3");
  EXPECT_EQ(ReadButton(editor, width).name, "Line Width 3");
  const POINT at = Middle(OnScreen(editor, width));
  ClickMouse(at.x, at.y);
  ASSERT_EQ(::GetFocus(), editor.toolbar.hwnd());
  ASSERT_EQ(editor.toolbar.Focused(), width);
  TurnWheel(1);
  TurnWheel(1);
  EXPECT_FLOAT_EQ(editor.canvas.Interaction().StyleOf('L').width, 6) << "3, 4, 6";
  EXPECT_STREQ(editor.toolbar.Caption(width), "Width 6");
  EXPECT_EQ(ReadButton(editor, width).name, "Line Width 6");
  TurnWheel(-3);
  EXPECT_FLOAT_EQ(editor.canvas.Interaction().StyleOf('L').width, 2) << "6, 4, 3, 2 in one turn";
  Drag(40, 100, 300, 100);
  ASSERT_EQ(Document().Count(), 1u);
  EXPECT_FLOAT_EQ(Document().At(0).GetStyle().width, 2);
  EXPECT_EQ(::GetFocus(), editor.canvas.hwnd());
  TurnWheel(1);
  EXPECT_FLOAT_EQ(editor.canvas.Interaction().StyleOf('L').width, 2) << "the wheel on the picture changed the width";
  // The line as thick as the width: 2 rows changed across it (its smooth edges at most 2 more).
  const Pixels file = SaveAndRead();
  int rows = 0;
  for (int y = 90; y < 110; ++y) rows += file.at(170, y) != Captured(170, y);
  EXPECT_GE(rows, 2);
  EXPECT_LE(rows, 4);
  ::RegDeleteKeyA(HKEY_CURRENT_USER, modOptions::RegistryKey);
}

namespace {

// The system's font dialog answered: `face` and `points` picked in their lists, bold when
// `bold`, then OK. Picked as a click in a list tells the dialog (a selection and its notice).
std::function<void(HWND)> PickFont(const std::wstring& face, int points, bool bold) {
  return [face, points, bold](HWND dialog) {
    auto pick = [dialog](int list, const std::wstring& item) {
      HWND combo = ::GetDlgItem(dialog, list);
      const LRESULT at = ::SendMessageW(combo, CB_FINDSTRINGEXACT, static_cast<WPARAM>(-1),
                                        reinterpret_cast<LPARAM>(item.c_str()));
      EXPECT_NE(at, CB_ERR) << "no " << forms::Narrow(item.c_str()) << " in the font dialog's list " << list;
      ::SendMessageW(combo, CB_SETCURSEL, static_cast<WPARAM>(at), 0);
      ::SendMessageW(dialog, WM_COMMAND, MAKEWPARAM(list, CBN_SELCHANGE), reinterpret_cast<LPARAM>(combo));
    };
    pick(cmb1, face);
    pick(cmb2, bold ? L"Bold" : L"Regular");
    pick(cmb3, std::to_wstring(points));
    SendKey(VK_RETURN);
  };
}

int CALLBACK FaceFound(const LOGFONTW*, const TEXTMETRICW*, DWORD, LPARAM found) {
  *reinterpret_cast<bool*>(found) = true;
  return 0;
}

// A face the system has that looks nothing like the editor's Tahoma: a typewriter's.
std::wstring OtherFace() {
  const std::vector<std::wstring> faces{L"Courier New", L"DejaVu Sans Mono", L"Courier"};
  for (const std::wstring& face : faces) {
    LOGFONTW wanted{};
    wanted.lfCharSet = DEFAULT_CHARSET;
    face.copy(wanted.lfFaceName, LF_FACESIZE - 1);
    bool found = false;
    handles::WindowDC screen(nullptr, handles::WindowDC::Area::Client);
    ::EnumFontFamiliesExW(screen.get(), &wanted, &FaceFound, reinterpret_cast<LPARAM>(&found), 0);
    if (found) return face;
  }
  return std::wstring();
}

// Letters drawn in the text's colour: their pixels in `box` of the saved picture.
std::vector<bool> Ink(const Pixels& file, const RECT& box, uint32_t colour) {
  std::vector<bool> ink;
  for (int y = box.top; y < box.bottom; ++y)
    for (int x = box.left; x < box.right; ++x) ink.push_back(file.at(x, y) == colour);
  return ink;
}

}  // namespace

// Fill Colour... asks the colour dialog for the fill and turns the fill on; Font... asks the
// font dialog for the face, size and weight of the tool's letters. The same words in two
// faces differ on the picture; the next editor starts with what was chosen.
TEST_F(EditorWindow, FillColourAndFontDialogsRestyleAndAreRemembered) {
  ::RegDeleteKeyA(HKEY_CURRENT_USER, modOptions::RegistryKey);
  const std::wstring face = OtherFace();
  ASSERT_FALSE(face.empty()) << "no second face on this system";
  auto press = [&](const char* caption) {
    const POINT at = Middle(OnScreen(editor, ToolbarButton(editor, caption)));
    ClickMouse(at.x, at.y);
  };
  Key('R');
  {
    FormDriver colour("Color", [](HWND dialog) {
      const int parts[] = {0, 128, 255};
      for (int i = 0; i < 3; ++i) ::SetDlgItemInt(dialog, 706 + i, static_cast<UINT>(parts[i]), FALSE);
      SendKey(VK_RETURN);
    });
    press("Fill Colour...");
    Pump(300);
    ASSERT_TRUE(colour.Seen()) << "no colour dialog";
  }
  const editor::Style rectangle = editor.canvas.Interaction().StyleOf('R');
  EXPECT_TRUE(rectangle.filled);
  EXPECT_EQ(rectangle.fill, RGB(0, 128, 255));
  Drag(20, 20, 80, 60);
  ASSERT_EQ(Document().Count(), 1u);

  // The same words in Tahoma, then in the other face, bold; 24 points are 32 pixels.
  const std::wstring words = L"Hill Wax 42";
  auto write = [&](float top) {
    Key('T');
    Document().Select({});
    {
      FormDriver font("Font", PickFont(top < 150 ? L"Tahoma" : face, 24, top >= 150));
      press("Font...");
      Pump(300);
      ASSERT_TRUE(font.Seen()) << "no font dialog";
    }
    Drag(100, top, 390, top + 60);
    ASSERT_TRUE(editor.canvas.Typing());
    TypeText(words);
    Pump(100);
    Key(VK_ESCAPE);
  };
  write(80);
  write(200);
  ASSERT_EQ(Document().Count(), 3u);
  const editor::Font first = Document().At(1).GetStyle().font, second = Document().At(2).GetStyle().font;
  EXPECT_EQ(first.face, L"Tahoma");
  EXPECT_FALSE(first.bold);
  EXPECT_EQ(second.face, face);
  EXPECT_TRUE(second.bold);
  EXPECT_FLOAT_EQ(second.size, 32);
  const uint32_t ink = PixelOf(editor::ToolFor('T')->start().line);
  const Pixels file = SaveAndRead();
  ASSERT_EQ(file.width, kWidth);
  EXPECT_EQ(file.at(50, 40), 0x0080FFu) << "the rectangle's fill";
  const std::vector<bool> tahoma = Ink(file, RECT{100, 80, 390, 140}, ink), other = Ink(file, RECT{100, 200, 390, 260}, ink);
  const auto count = [](const std::vector<bool>& v) { return std::count(v.begin(), v.end(), true); };
  EXPECT_GT(count(tahoma), 100) << "the letters in Tahoma";
  EXPECT_GT(count(other), 100) << "the letters in the other face";
  size_t unlike = 0;
  for (size_t i = 0; i < tahoma.size(); ++i) unlike += tahoma[i] != other[i];
  EXPECT_GT(unlike, static_cast<size_t>(count(tahoma)) / 3) << "the two faces drew alike";

  std::unique_ptr<frmEditor> next = Reopened(capture);
  EXPECT_EQ(next->canvas.Interaction().StyleOf('R').fill, RGB(0, 128, 255));
  EXPECT_TRUE(next->canvas.Interaction().StyleOf('R').filled);
  const editor::Font remembered = next->canvas.Interaction().StyleOf('T').font;
  EXPECT_EQ(remembered.face, face);
  EXPECT_TRUE(remembered.bold);
  EXPECT_FLOAT_EQ(remembered.size, 32);
  next->Discard();
  ::RegDeleteKeyA(HKEY_CURRENT_USER, modOptions::RegistryKey);
}
