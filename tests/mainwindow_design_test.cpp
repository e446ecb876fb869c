// The main window as it comes from its design: window, controls, pictures, menus.
#include <gtest/gtest.h>
#include <windows.h>
#include <commctrl.h>

#include <cstdlib>
#include <string>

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

TEST_F(MainDesign, FocusStartsOnStretchAndTabWalksTheTabOrder) {
  // A freshly loaded window, as at start.
  UnloadMainWindow();
  form.Show();
  ::SetForegroundWindow(form.hwnd());
  Pump(100);
  EXPECT_EQ(::GetFocus(), form.chkStretch.hwnd());
  // Into the option group at its selected button only, as in a dialog.
  const HWND order[] = {form.picScreenHolder.hwnd(), form.picScreen.hwnd(), form.Option2.hwnd(),
                        form.txtFileName.hwnd(), form.chkStretch.hwnd()};
  for (HWND expected : order) {
    PressKey(VK_TAB);
    EXPECT_EQ(::GetFocus(), expected);
  }
  PressKey(VK_TAB, /*shift=*/true);
  EXPECT_EQ(::GetFocus(), form.txtFileName.hwnd());
}

TEST_F(MainDesign, MenuBarAndHiddenPopupHaveTheirCaptionsAndStates) {
  HMENU bar = ::GetMenu(form.hwnd());
  ASSERT_EQ(::GetMenuItemCount(bar), 3);
  EXPECT_EQ(MenuText(bar, 0), "File");
  EXPECT_EQ(MenuText(bar, 1), "Tools");
  EXPECT_EQ(MenuText(bar, 2), "Help");
  struct Sub { int menu; const char* item; } subs[] = {
      {0, "Edit Capture...\tCtrl+E"}, {1, "Minimize to System Tray"}, {2, "About"}};
  for (const Sub& s : subs) {
    HMENU sub = ::GetSubMenu(bar, s.menu);
    // Tools goes on with the options (their own tests).
    ASSERT_EQ(::GetMenuItemCount(sub), s.menu == 1 ? 8 : s.menu == 0 ? 3 : 1);
    EXPECT_EQ(MenuText(sub, 0), s.item);
    EXPECT_EQ(::GetMenuState(sub, 0, MF_BYPOSITION) & (MF_GRAYED | MF_CHECKED), 0u);
  }
  EXPECT_EQ(MenuText(::GetSubMenu(bar, 0), 2), "Exit");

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
