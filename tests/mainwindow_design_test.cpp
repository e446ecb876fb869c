// The main window as it comes from its design: window, controls, pictures, menus.
#include <gtest/gtest.h>
#include <windows.h>
#include <commctrl.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

#include "forms/app.h"
#include "mainwindow/frmMain.h"
#include "support/testing.h"

using namespace testing_support;

namespace {

class MainDesign : public ::testing::Test {
 protected:
  void SetUp() override {
    UnloadMainWindow();  // the design as it comes, whatever earlier tests did
    form.Show();
    form.Refresh();
    Pump(150);
  }
  void TearDown() override {
    form.Hide();
    Pump(30);
  }
  int Px(int twips) const { return ::MulDiv(twips, form.Dpi(), 1440); }
  frmMain& form = frmMain::Instance();
};

std::string MenuText(HMENU menu, UINT position) {
  char text[128] = {};
  ::GetMenuStringA(menu, position, text, sizeof text, MF_BYPOSITION);
  return text;
}

// Compares the screen under a windowless image with the bitmap it shows.
void ExpectImageOnScreen(const forms::Image& image, int resource) {
  RECT r = image.PixelRect();
  POINT origin = ScreenOrigin(image.Parent().hwnd());
  Pixels screen = ReadScreen(RECT{origin.x + r.left, origin.y + r.top, origin.x + r.right, origin.y + r.bottom});
  Pixels expected = ReadResourceBitmap(resource);
  ASSERT_EQ(screen.width, expected.width) << "image " << resource;
  ASSERT_EQ(screen.height, expected.height) << "image " << resource;
  EXPECT_TRUE(screen.data == expected.data) << "image " << resource << " is not where its design puts it";
}

// What a window draws of its client area, asked to draw into a bitmap: the 192-DPI window is
// larger than the test display, and its right part off the screen.
Pixels Printed(HWND window) {
  RECT client;
  ::GetClientRect(window, &client);
  handles::WindowDC screen(nullptr, handles::WindowDC::Area::Client);
  handles::UniqueBitmap bitmap(::CreateCompatibleBitmap(screen.get(), client.right, client.bottom));
  {
    handles::UniqueDC memory(::CreateCompatibleDC(screen.get()));
    handles::Selection selected(memory.get(), bitmap.get());
    ::SendMessageA(window, WM_PRINTCLIENT, reinterpret_cast<WPARAM>(memory.get()), PRF_CLIENT);
  }
  return ReadBitmap(bitmap.get());
}

// Whether `colour` lies between the two ends of a gradient, channel by channel.
bool Between(uint32_t colour, COLORREF a, COLORREF b) {
  auto within = [](int v, int x, int y) { return v >= std::min(x, y) - 2 && v <= std::max(x, y) + 2; };
  return within(static_cast<int>(colour >> 16 & 0xFF), GetRValue(a), GetRValue(b)) &&
         within(static_cast<int>(colour >> 8 & 0xFF), GetGValue(a), GetGValue(b)) &&
         within(static_cast<int>(colour & 0xFF), GetBValue(a), GetBValue(b));
}

}  // namespace

TEST_F(MainDesign, RunsAtTheExpectedDpi) {
  const char* dpi = std::getenv("PICTOREL_EXPECT_DPI");
  EXPECT_EQ(form.Dpi(), dpi ? std::atoi(dpi) : 96);
}

TEST_F(MainDesign, WindowIsFixedCentredAndOfItsDesignSize) {
  ExpectFixedCentredWindow(form, "Vellamoor Pictorel", 9390, 5895, 626, 393);
}

TEST_F(MainDesign, WindowedControlsSitExactlyWhereTheDesignPutsThem) {
  struct Case { const forms::Windowed& control; forms::Twips twips; HWND parent; };
  const Case cases[] = {
      {form.frmCapture, {5880, 240, 3375, 2295}, form.hwnd()},
      {form.frmSave, {5880, 2640, 3375, 3090}, form.hwnd()},
      {form.Option2, {120, 240, 2415, 375}, form.frmSave.hwnd()},
      {form.Option1, {120, 555, 2415, 375}, form.frmSave.hwnd()},
      {form.txtFileName, {120, 1200, 1335, 375}, form.frmSave.hwnd()},
      {form.picScreenHolder, {240, 240, 5460, 5100}, form.hwnd()},
      {form.picScreen, {120, 120, 5175, 4695}, form.picScreenHolder.hwnd()},
      {form.chkStretch, {240, 5400, 1575, 255}, form.hwnd()},
  };
  for (const Case& c : cases) {
    ASSERT_EQ(::GetParent(c.control.hwnd()), c.parent);
    RECT r;
    ::GetWindowRect(c.control.hwnd(), &r);
    ::MapWindowPoints(nullptr, c.parent, reinterpret_cast<POINT*>(&r), 2);
    EXPECT_EQ(r.left, Px(c.twips.left)) << c.twips.left;
    EXPECT_EQ(r.top, Px(c.twips.top)) << c.twips.top;
    EXPECT_EQ(r.right, Px(c.twips.left + c.twips.width)) << c.twips.left;
    EXPECT_EQ(r.bottom, Px(c.twips.top + c.twips.height)) << c.twips.top;
    EXPECT_TRUE(::IsWindowVisible(c.control.hwnd()));
  }
}

TEST_F(MainDesign, ControlsStartInTheirDesignState) {
  auto text = [](HWND w) { char t[64] = {}; ::GetWindowTextA(w, t, sizeof t); return std::string(t); };
  EXPECT_EQ(text(form.Option2.hwnd()), "Manually Save Each Image");
  EXPECT_EQ(text(form.Option1.hwnd()), "Save Automatically");
  EXPECT_EQ(text(form.chkStretch.hwnd()), "Stretch Image");
  EXPECT_EQ(text(form.txtFileName.hwnd()), "capture");
  EXPECT_TRUE(form.Option2.Value());
  EXPECT_FALSE(form.Option1.Value());
  EXPECT_TRUE(form.chkStretch.Value());
  EXPECT_TRUE(form.imgStretch.Visible());
  EXPECT_FALSE(form.picScreen.GetPicture());
  EXPECT_FALSE(form.imgEntire.Visible());
  EXPECT_FALSE(form.ImgActive.Visible());
  EXPECT_FALSE(form.imgCustom.Visible());
  EXPECT_EQ(form.Label2.Caption(), "Sequence Filename:");
  EXPECT_EQ(form.Label3.Caption(), ".bmp");
  EXPECT_EQ(form.Label4.Caption(), "Save To:");
}

TEST_F(MainDesign, FocusStartsOnTheFirstCaptureAndTabWalksTheTabOrder) {
  // A freshly loaded window, as at start.
  UnloadMainWindow();
  form.Show();
  ::SetForegroundWindow(form.hwnd());
  Pump(100);
  EXPECT_EQ(::GetFocus(), form.cmdEntire.hwnd());
  // The captures, the save options (into the option group at its selected button only, as in
  // a dialog), their buttons, the preview's check box and panes, and round again.
  struct Stop { const forms::Windowed& control; const char* name; } order[] = {
      {form.cmdActive, "Capture Active Window"}, {form.cmdCustom, "Capture Custom Area"},
      {form.Option2, "Manually Save Each Image"}, {form.txtFileName, "the file name"},
      {form.cmdFolder, "Select Folder..."},       {form.cmdFiles, "Show Files..."},
      {form.chkStretch, "Stretch Image"},         {form.picScreenHolder, "the preview's frame"},
      {form.picScreen, "the preview"},            {form.cmdEntire, "Capture Entire Screen"}};
  for (const Stop& stop : order) {
    PressKey(VK_TAB);
    EXPECT_EQ(::GetFocus(), stop.control.hwnd()) << stop.name;
  }
  PressKey(VK_TAB, /*shift=*/true);
  EXPECT_EQ(::GetFocus(), form.picScreen.hwnd());
  PressKey(VK_TAB, /*shift=*/true);
  EXPECT_EQ(::GetFocus(), form.picScreenHolder.hwnd());
}

TEST_F(MainDesign, MenuBarAndHiddenPopupHaveTheirCaptionsAndStates) {
  HMENU bar = ::GetMenu(form.hwnd());
  ASSERT_EQ(::GetMenuItemCount(bar), 3);
  EXPECT_EQ(MenuText(bar, 0), "File");
  EXPECT_EQ(MenuText(bar, 1), "Tools");
  EXPECT_EQ(MenuText(bar, 2), "Help");
  struct Sub { int menu; const char* item; } subs[] = {
      {0, "&Open Picture...\tCtrl+O"}, {1, "Minimize to System Tray"}, {2, "About"}};
  for (const Sub& s : subs) {
    HMENU sub = ::GetSubMenu(bar, s.menu);
    // Tools goes on with the options (their own tests).
    ASSERT_EQ(::GetMenuItemCount(sub), s.menu == 1 ? 9 : s.menu == 0 ? 5 : 1);
    EXPECT_EQ(MenuText(sub, 0), s.item);
    EXPECT_EQ(::GetMenuState(sub, 0, MF_BYPOSITION) & (MF_GRAYED | MF_CHECKED), 0u);
  }
  // File as Windows programs have it: opening first, Exit last, each with its access key.
  const char* file[] = {"&Open Picture...\tCtrl+O", "&Paste Picture\tCtrl+V", "&Edit Capture...\tCtrl+E", "",
                        "E&xit"};
  for (int i = 0; i < 5; ++i) EXPECT_EQ(MenuText(::GetSubMenu(bar, 0), i), file[i]);

  handles::UniqueMenu popup(form.mPopupSys.BuildPopup());
  const char* items[] = {"CLICK THIS ICON TO:", "Capture Active Window", "Capture Entire Screen",
                         "Capture Selected Area", "", "Open Main Program", "Exit Pictorel"};
  ASSERT_EQ(::GetMenuItemCount(popup.get()), 7);
  for (UINT i = 0; i < 7; ++i) {
    UINT state = ::GetMenuState(popup.get(), i, MF_BYPOSITION);
    EXPECT_EQ(MenuText(popup.get(), i), items[i]);
    EXPECT_EQ((state & MF_SEPARATOR) != 0, i == 4) << items[i];
    if (i != 4) {
      EXPECT_EQ((state & MF_GRAYED) != 0, i == 0) << items[i];
    }
    EXPECT_EQ(::GetMenuDefaultItem(popup.get(), TRUE, 0), static_cast<UINT>(-1));
  }
  EXPECT_EQ(form.mPopupSys.Design().caption, std::string("&SysTray"));
}

TEST_F(MainDesign, ImagesArePaintedPixelExactAtTheirPlaces) {
  if (form.Dpi() != 96) GTEST_SKIP() << "pictures are compared unscaled at 96 DPI";
  ExpectImageOnScreen(form.imgEntireLight, IDB_ENTIRE_PLAIN);
  ExpectImageOnScreen(form.imgActiveLight, IDB_ACTIVE_PLAIN);
  ExpectImageOnScreen(form.imgCustomLight, IDB_CUSTOM_PLAIN);
  ExpectImageOnScreen(form.imgFolder, IDB_FOLDER);
  ExpectImageOnScreen(form.Image2, IDB_FILES);
  // Each highlighted picture covers its plain twin exactly.
  form.imgEntire.SetVisible(true);
  form.ImgActive.SetVisible(true);
  form.imgCustom.SetVisible(true);
  Pump(100);
  ExpectImageOnScreen(form.imgEntire, IDB_ENTIRE_HOT);
  ExpectImageOnScreen(form.ImgActive, IDB_ACTIVE_HOT);
  ExpectImageOnScreen(form.imgCustom, IDB_CUSTOM_HOT);
  form.imgEntire.SetVisible(false);
  form.ImgActive.SetVisible(false);
  form.imgCustom.SetVisible(false);
}

TEST_F(MainDesign, PaneShowsItsPictureUnscaledOverBlackAndTheWhiteCaption) {
  if (form.Dpi() != 96) GTEST_SKIP() << "the pane's picture is compared at 96 DPI";
  POINT origin = ScreenOrigin(form.picScreenHolder.hwnd());
  Pixels pane = ReadScreen(RECT{origin.x, origin.y, origin.x + 364, origin.y + 340});
  Pixels picture = ReadResourceBitmap(IDB_PANE);
  RECT inner = form.picScreen.PixelRect();
  RECT label = form.Label1.PixelRect();
  int wrong = 0;
  for (int y = 0; y < 340; ++y)
    for (int x = 0; x < 364; ++x) {
      POINT p{x, y};
      if (::PtInRect(&inner, p) || ::PtInRect(&label, p)) continue;
      uint32_t expected = y < 333 ? picture.at(x, y) : 0;
      if (pane.at(x, y) != expected && wrong++ < 5) ADD_FAILURE() << "pane pixel " << x << "," << y;
    }
  EXPECT_EQ(wrong, 0);

  // "Image Preview" in white, where the label is: compare with the same text drawn alone.
  RECT found{INT_MAX, INT_MAX, -1, -1};
  for (int y = label.top; y < 340; ++y)
    for (int x = label.left; x < label.right; ++x)
      if (pane.at(x, y) == 0xFFFFFF) {
        found.left = std::min<LONG>(found.left, x); found.top = std::min<LONG>(found.top, y);
        found.right = std::max<LONG>(found.right, x); found.bottom = std::max<LONG>(found.bottom, y);
      }
  ASSERT_GE(found.right, 0) << "no white caption";
  HDC screen = ::GetDC(nullptr);
  HDC memory = ::CreateCompatibleDC(screen);
  HBITMAP bitmap = ::CreateCompatibleBitmap(screen, 200, 60);
  HGDIOBJ oldBitmap = ::SelectObject(memory, bitmap);
  RECT all{0, 0, 200, 60};
  ::FillRect(memory, &all, static_cast<HBRUSH>(::GetStockObject(BLACK_BRUSH)));
  HFONT font = ::CreateFontA(-11, 0, 0, 0, FW_BOLD, 0, 0, 0, DEFAULT_CHARSET, 0, 0, 0, 0, "Verdana");
  HGDIOBJ oldFont = ::SelectObject(memory, font);
  ::SetBkMode(memory, TRANSPARENT);
  ::SetTextColor(memory, RGB(255, 255, 255));
  RECT box{0, 0, label.right - label.left, label.bottom - label.top};
  ::DrawTextA(memory, "Image Preview", -1, &box, DT_LEFT | DT_TOP | DT_WORDBREAK | DT_NOPREFIX);
  ::SelectObject(memory, oldFont);
  ::SelectObject(memory, oldBitmap);
  ::DeleteObject(font);
  ::DeleteDC(memory);
  ::ReleaseDC(nullptr, screen);
  Pixels alone = ReadBitmap(bitmap);
  ::DeleteObject(bitmap);
  RECT expected{INT_MAX, INT_MAX, -1, -1};
  for (int y = 0; y < 60; ++y)
    for (int x = 0; x < 200; ++x)
      if (alone.at(x, y) == 0xFFFFFF) {
        expected.left = std::min<LONG>(expected.left, x); expected.top = std::min<LONG>(expected.top, y);
        expected.right = std::max<LONG>(expected.right, x); expected.bottom = std::max<LONG>(expected.bottom, y);
      }
  ::OffsetRect(&expected, label.left, label.top);
  EXPECT_EQ(found.left, expected.left);
  EXPECT_EQ(found.top, expected.top);
  EXPECT_EQ(found.right, expected.right);
  EXPECT_EQ(found.bottom, expected.bottom);
}

namespace {

// The size `text` takes in `font` laid out by DrawText in `format`, `width` pixels wide.
SIZE TextSize(HFONT font, const std::string& text, int width, UINT format) {
  handles::WindowDC screen(nullptr, handles::WindowDC::Area::Client);
  handles::Selection selected(screen.get(), font);
  RECT r{0, 0, width, 0};
  std::wstring wide = forms::Widen(text);  // as the controls and labels draw it
  ::DrawTextW(screen.get(), wide.c_str(), static_cast<int>(wide.size()), &r, format | DT_CALCRECT);
  return SIZE{r.right, r.bottom};
}

std::string Text(HWND window) {
  char text[256] = {};
  ::GetWindowTextA(window, text, sizeof text);
  return text;
}

}  // namespace

// Every caption is whole in its control, measured in the control's own font: the box and
// its gap beside an option's or check box's text, the frame's edges around its title.
TEST_F(MainDesign, EveryCaptionFitsItsControl) {
  const UINT line = DT_SINGLELINE | DT_NOPREFIX;
  const int box = ::GetSystemMetrics(SM_CXMENUCHECK), gap = ::MulDiv(4, form.Dpi(), 96);
  struct Boxed { const forms::Windowed& control; int besides; };
  const Boxed windowed[] = {{form.Option2, box + gap}, {form.Option1, box + gap},
                            {form.chkStretch, box + gap}, {form.frmCapture, 4 * gap},
                            {form.frmSave, 4 * gap}};
  // A frame draws its title itself, in the form's font; the buttons have theirs set.
  for (const Boxed& c : windowed) {
    HWND w = c.control.hwnd();
    std::string text = Text(w);
    ASSERT_FALSE(text.empty());
    auto font = reinterpret_cast<HFONT>(::SendMessageA(w, WM_GETFONT, 0, 0));
    if (!font) font = form.Font();
    ASSERT_EQ(font, form.Font()) << text;
    RECT r;
    ::GetClientRect(w, &r);
    SIZE size = TextSize(font, text, 0, line);
    EXPECT_LE(size.cx + c.besides, r.right) << "\"" << text << "\" is cut";
    // A control that sizes itself ideally needs no more than it has.
    SIZE ideal{};
    if (&c.control != &form.frmCapture && &c.control != &form.frmSave &&
        ::SendMessageA(w, BCM_GETIDEALSIZE, 0, reinterpret_cast<LPARAM>(&ideal))) {
      EXPECT_LE(ideal.cx, r.right) << "\"" << text << "\" is cut";
    }
  }
  for (const forms::Label* label : {&form.Label1, &form.Label2, &form.Label3, &form.Label4}) {
    RECT r = label->PixelRect();
    SIZE size = TextSize(label->Font(), label->Caption(), r.right - r.left, forms::Label::kTextFormat);
    EXPECT_LE(size.cx, r.right - r.left) << "\"" << label->Caption() << "\" is cut";
    EXPECT_LE(size.cy, r.bottom - r.top) << "\"" << label->Caption() << "\" is cut";
    // One line each: a second line would lie under the control below the label.
    EXPECT_LE(size.cy, TextSize(label->Font(), "Xg", 0, line).cy) << "\"" << label->Caption() << "\" wraps";
  }
}

namespace {

// At the form's scale: the commands fill their designed places with faces drawn at that scale
// (at 96 DPI: their pictures, compared pixel for pixel elsewhere).
void ExpectCommandsAtTheScale(frmMain& form) {
  auto Px = [&form](int twips) { return ::MulDiv(twips, form.Dpi(), 1440); };
  struct Case {
    const forms::Command& command;
    forms::Twips twips;
    COLORREF top, bottom, border, ink;
  } cases[] = {
      {form.cmdEntire, {480, 360, 2385, 510}, RGB(150, 150, 150), RGB(64, 64, 64), RGB(40, 40, 40), RGB(255, 255, 255)},
      {form.cmdActive, {480, 960, 2385, 510}, RGB(150, 150, 150), RGB(64, 64, 64), RGB(40, 40, 40), RGB(255, 255, 255)},
      {form.cmdCustom, {480, 1560, 2385, 510}, RGB(150, 150, 150), RGB(64, 64, 64), RGB(40, 40, 40), RGB(255, 255, 255)},
      {form.cmdFolder, {120, 1650, 1530, 435}, RGB(240, 240, 240), RGB(192, 192, 192), RGB(112, 112, 112), RGB(0, 0, 0)},
      {form.cmdFiles, {1680, 1650, 1530, 435}, RGB(240, 240, 240), RGB(192, 192, 192), RGB(112, 112, 112), RGB(0, 0, 0)},
  };
  int line = std::max(1, ::MulDiv(1, form.Dpi(), 96));  // a 96-DPI pixel, rounded
  for (const Case& c : cases) {
    SCOPED_TRACE(c.command.Name());
    RECT r;
    ::GetWindowRect(c.command.hwnd(), &r);
    ::MapWindowPoints(nullptr, ::GetParent(c.command.hwnd()), reinterpret_cast<POINT*>(&r), 2);
    EXPECT_EQ(r.left, Px(c.twips.left));
    EXPECT_EQ(r.top, Px(c.twips.top));
    EXPECT_EQ(r.right, Px(c.twips.left + c.twips.width));
    EXPECT_EQ(r.bottom, Px(c.twips.top + c.twips.height));
    if (form.Dpi() == 96) continue;  // the pictures, compared pixel for pixel elsewhere
    Pixels face = Printed(c.command.hwnd());
    int width = face.width, height = face.height;
    // The border all round, as thick as the scale makes a pixel.
    for (int i = 0; i < line; ++i) {
      EXPECT_EQ(face.at(i, height / 2), PixelOf(c.border));
      EXPECT_EQ(face.at(width - 1 - i, height / 2), PixelOf(c.border));
      EXPECT_EQ(face.at(width / 2 - width / 3, i), PixelOf(c.border));
      EXPECT_EQ(face.at(width / 2 - width / 3, height - 1 - i), PixelOf(c.border));
    }
    // The gradient from top to bottom beside the caption, lightest at the top.
    int x = line + 1;
    EXPECT_TRUE(Between(face.at(x, line), c.top, c.top));
    EXPECT_TRUE(Between(face.at(x, height - 1 - line), c.bottom, c.bottom));
    EXPECT_TRUE(Between(face.at(x, height / 2), c.top, c.bottom));
    // The caption in its ink, across the middle and as tall as the window's font makes it.
    RECT ink{width, height, -1, -1};
    for (int y = 0; y < height; ++y)
      for (int i = 0; i < width; ++i)
        if (face.at(i, y) == PixelOf(c.ink)) {
          ink.left = std::min<LONG>(ink.left, i), ink.right = std::max<LONG>(ink.right, i);
          ink.top = std::min<LONG>(ink.top, y), ink.bottom = std::max<LONG>(ink.bottom, y);
        }
    ASSERT_GE(ink.right, 0) << "no caption";
    EXPECT_LT(std::abs((ink.left + ink.right) - (width - 1)), 4 * line) << "not centred";
    // As wide and tall as the caption in the window's font, in bold, makes it at this scale.
    LOGFONTW bold{};
    ::GetObjectW(form.Font(), sizeof bold, &bold);
    bold.lfWeight = FW_BOLD;
    handles::UniqueFont font(::CreateFontIndirectW(&bold));
    TEXTMETRICW metrics{};
    SIZE extent{};
    {
      handles::WindowDC dc(c.command.hwnd(), handles::WindowDC::Area::Client);
      handles::Selection selected(dc.get(), font.get());
      ::GetTextMetricsW(dc.get(), &metrics);
      std::wstring name = forms::Widen(c.command.Name());
      ::GetTextExtentPoint32W(dc.get(), name.c_str(), static_cast<int>(name.size()), &extent);
    }
    int inkWidth = ink.right - ink.left + 1;
    EXPECT_GT(inkWidth, extent.cx * 8 / 10) << "a caption at the 96-DPI size";
    EXPECT_LE(inkWidth, extent.cx + 2 * line);
    EXPECT_GE(ink.bottom - ink.top + 1, metrics.tmAscent / 2) << "a caption smaller than the window's font";
  }
}

// The preview's frame whole at the form's scale: the backdrop stretched to it, black below.
void ExpectPreviewFrameWhole(frmMain& form) {
  RECT pane;
  ::GetClientRect(form.picScreenHolder.hwnd(), &pane);
  Pixels pixels = Printed(form.picScreenHolder.hwnd());
  RECT inner = form.picScreen.PixelRect();
  RECT label = form.Label1.PixelRect();
  // The backdrop's rows reach down to 333 pixels at 96 DPI, at the scale; black below.
  int picture = ::MulDiv(333, form.Dpi(), 96);
  int black = 0, grey = 0;
  for (int y = 0; y < pane.bottom; ++y)
    for (int x = 0; x < pane.right; ++x) {
      POINT p{x, y};
      if (::PtInRect(&inner, p) || ::PtInRect(&label, p)) continue;
      uint32_t colour = pixels.at(x, y);
      if (y < picture - 1) {
        grey += Between(colour, RGB(96, 96, 96), RGB(24, 24, 24)) && colour != 0;
        if (colour == 0 && black++ < 3) ADD_FAILURE() << "black at " << x << "," << y << " in the frame";
      } else if (y > picture) {
        EXPECT_EQ(colour, 0u) << x << "," << y;
      }
    }
  EXPECT_EQ(black, 0);
  EXPECT_GT(grey, 0);
  // Lighter at the top than at the bottom, on both sides of the preview.
  EXPECT_GT(pixels.at(2, 2) & 0xFF, pixels.at(2, picture - 3) & 0xFF);
  EXPECT_GT(pixels.at(pane.right - 3, 2) & 0xFF, pixels.at(pane.right - 3, picture - 3) & 0xFF);
}

// What the five commands and the preview's frame draw.
std::vector<Pixels> CommandsAndFrame(frmMain& form) {
  std::vector<Pixels> drawn;
  for (const forms::Command* command : {&form.cmdEntire, &form.cmdActive, &form.cmdCustom, &form.cmdFolder, &form.cmdFiles})
    drawn.push_back(Printed(command->hwnd()));
  drawn.push_back(Printed(form.picScreenHolder.hwnd()));
  return drawn;
}

}  // namespace

// At the display's scale (the program runs at 96, 144 and 192 DPI).
TEST_F(MainDesign, ScaleCommandsFillTheirPlacesWithAFaceDrawnAtTheScale) { ExpectCommandsAtTheScale(form); }

TEST_F(MainDesign, ScalePreviewFrameIsWhole) { ExpectPreviewFrameWhole(form); }

// Moved to a monitor of 150 % and back, as Windows tells the window (WM_DPICHANGED with the
// rectangle it suggests): the window, its commands and the frame follow each scale, and back at
// 100 % everything is drawn as it was, pixel for pixel.
TEST_F(MainDesign, ScaleFollowsAMoveToAMonitorOfAnotherScaleAndBack) {
  if (form.Dpi() != 96) GTEST_SKIP() << "moves from 96 DPI";
  const std::vector<Pixels> before = CommandsAndFrame(form);
  for (int dpi : {144, 96}) {
    SCOPED_TRACE(dpi);
    RECT r;
    ::GetWindowRect(form.hwnd(), &r);
    RECT suggested{r.left, r.top, r.left + ::MulDiv(r.right - r.left, dpi, form.Dpi()),
                   r.top + ::MulDiv(r.bottom - r.top, dpi, form.Dpi())};
    ::SendMessageW(form.hwnd(), WM_DPICHANGED, MAKEWPARAM(dpi, dpi), reinterpret_cast<LPARAM>(&suggested));
    Pump(100);
    ASSERT_EQ(form.Dpi(), dpi);
    RECT client;
    ::GetClientRect(form.hwnd(), &client);
    EXPECT_EQ(client.right, Px(form.Design().width));
    EXPECT_EQ(client.bottom, Px(form.Design().height));
    ExpectCommandsAtTheScale(form);
    ExpectPreviewFrameWhole(form);
    if (dpi != 96) {
      EXPECT_NE(Printed(form.cmdEntire.hwnd()).width, before[0].width);
    }
  }
  const std::vector<Pixels> after = CommandsAndFrame(form);
  ASSERT_EQ(after.size(), before.size());
  for (size_t i = 0; i < before.size(); ++i) EXPECT_TRUE(after[i].data == before[i].data) << "drawing " << i;
}

TEST_F(MainDesign, HighContrastDrawsCommandsAndFrameInTheThemesColours) {
  // The system's colours as they are (a real theme's would be black, white and cyan): every
  // one of them differs from the pictures' greys and greens. The colours are not changed
  // for the test: a test that ended midway would leave them to every later one.
  struct Forced {
    Forced() { forms::Screen::forceHighContrast = true; }
    ~Forced() { forms::Screen::forceHighContrast = false; }
  } forced;
  const uint32_t face = PixelOf(::GetSysColor(COLOR_BTNFACE)), text = PixelOf(::GetSysColor(COLOR_BTNTEXT));
  ASSERT_TRUE(BringToFront(form.hwnd()));
  ::SetFocus(form.cmdEntire.hwnd());
  PressKey(VK_TAB);  // the keyboard's focus on "Capture Active Window"
  form.Refresh();
  Pump(100);
  int line = std::max(1, ::MulDiv(1, form.Dpi(), 96));
  // At rest: border and caption in the button text's colour on the button face.
  Pixels rest = Printed(form.cmdEntire.hwnd());
  EXPECT_EQ(rest.at(0, rest.height / 2), text);
  EXPECT_EQ(rest.at(line + 1, line + 1), face);
  int inked = 0, other = 0;
  for (uint32_t colour : rest.data) {
    inked += colour == text;
    uint32_t r = colour >> 16, g = colour >> 8 & 0xFF, b = colour & 0xFF;
    other += !(r == g && g == b);  // the font's smoothing blends the two greys, no more
  }
  EXPECT_GT(inked, 2 * (rest.width + rest.height)) << "no caption";
  EXPECT_EQ(other, 0) << "a colour of the pictures";
  // Focused: the selection's colour.
  Pixels lit = Printed(form.cmdActive.hwnd());
  EXPECT_EQ(lit.at(line + 1, lit.height / 2), PixelOf(::GetSysColor(COLOR_HIGHLIGHT)));
  // The preview's frame: the button face, and "Image Preview" in the button text's colour.
  Pixels pane = Printed(form.picScreenHolder.hwnd());
  RECT label = form.Label1.PixelRect();
  EXPECT_EQ(pane.at(2, 2), face);
  EXPECT_EQ(pane.at(pane.width - 3, pane.height / 2), face);
  int caption = 0;
  // The label reaches below the pane (its design does): only the part that shows.
  for (int y = label.top; y < std::min<int>(label.bottom, pane.height); ++y)
    for (int x = label.left; x < std::min<int>(label.right, pane.width); ++x) caption += pane.at(x, y) == text;
  EXPECT_GT(caption, 20) << "no caption on the frame";
}
