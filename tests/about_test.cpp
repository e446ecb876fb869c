// The about box: its design on screen, the ways it closes, and that it is only ever one.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>

#include "about/frmAbout.h"
#include "support/accessible.h"
#include "support/testing.h"

using namespace testing_support;

namespace {

// The system's button-face colour as pixels are read back, the background that every expected
// picture is drawn on and compared against.
uint32_t Face() { return PixelOf(::GetSysColor(COLOR_BTNFACE)); }

std::string WindowText(HWND window) {
  char text[128] = {};
  ::GetWindowTextA(window, text, sizeof text);
  return text;
}

// Counts this thread's windows titled "About", to show that showing again made no second window.
BOOL CALLBACK CountAboutWindows(HWND window, LPARAM count) {
  if (WindowText(window) == "About") ++*reinterpret_cast<int*>(count);
  return TRUE;
}

// Every test shares the one frmAbout::Instance; SetUp shows it, and TearDown unloads it so that
// the next test starts with a window made afresh.
class About : public ::testing::Test {
 protected:
  void SetUp() override { Open(); }
  void TearDown() override {
    form.Unload();
    Pump(50);
  }
  void Open() {
    form.Show();
    ::SetForegroundWindow(form.hwnd());
    Pump(150);
  }
  // Twips to pixels at the form's DPI, 1440 twips to the inch: at 96 DPI, 1560 twips is 1560 * 96
  // / 1440 = 104 pixels.
  int Px(int twips) const { return ::MulDiv(twips, form.Dpi(), 1440); }
  frmAbout& form = frmAbout::Instance();
};

}  // namespace

TEST_F(About, WindowIsFixedCentredOwnerlessAndOfItsDesignSize) {
  // The design is 6240 x 2280 twips, which at 96 DPI is 416 x 152 pixels.
  ExpectFixedCentredWindow(form, "About", 6240, 2280, 416, 152);
  EXPECT_EQ(::GetWindow(form.hwnd(), GW_OWNER), nullptr);
  EXPECT_EQ(::GetParent(form.hwnd()), nullptr);
}

TEST_F(About, ControlsSitWhereTheDesignPutsThemAndTheFocusStartsOnTheIcon) {
  struct Case { const forms::Windowed& control; forms::Twips twips; RECT at96; };
  // Each control's design rectangle in twips and its pixels at 96 DPI: the icon's 150, 240 twips
  // are 10, 16 pixels, and its 480 twips are 32.
  const Case cases[] = {
      {form.picIcon, {150, 240, 480, 480}, {10, 16, 42, 48}},  // the icon's own 32 x 32
      {form.cmdOK, {4680, 1680, 1260, 345}, {312, 112, 396, 135}},
  };
  for (const Case& c : cases) {
    ASSERT_EQ(::GetParent(c.control.hwnd()), form.hwnd());
    RECT r;
    ::GetWindowRect(c.control.hwnd(), &r);
    ::MapWindowPoints(nullptr, form.hwnd(), reinterpret_cast<POINT*>(&r), 2);
    // The left edge in twips is streamed only to tell which control failed.
    EXPECT_EQ(r.left, Px(c.twips.left)) << c.twips.left;
    EXPECT_EQ(r.top, Px(c.twips.top)) << c.twips.left;
    EXPECT_EQ(r.right, Px(c.twips.left + c.twips.width)) << c.twips.left;
    EXPECT_EQ(r.bottom, Px(c.twips.top + c.twips.height)) << c.twips.left;
    if (form.Dpi() == 96) {
      EXPECT_TRUE(::EqualRect(&r, &c.at96)) << c.twips.left;
    }
    EXPECT_TRUE(::IsWindowVisible(c.control.hwnd()));
  }
  EXPECT_EQ(::GetFocus(), form.picIcon.hwnd());
  EXPECT_EQ(WindowText(form.cmdOK.hwnd()), "OK");
  EXPECT_EQ(::GetWindowLongA(form.cmdOK.hwnd(), GWL_STYLE) & BS_TYPEMASK, BS_DEFPUSHBUTTON);
  EXPECT_EQ(form.lblTitle.Caption(), "Vellamoor Pictorel");
  EXPECT_EQ(form.lblVersion.Caption(), "Version 1.0");
  EXPECT_FALSE(form.Label1.Caption().empty());
}

TEST_F(About, NoticeFitsItsLabelUncut) {
  const std::string& text = form.Label1.Caption();
  RECT label = form.Label1.PixelRect();
  // The width is fixed at the label's and the height is zero; DT_CALCRECT grows the bottom to what
  // the wrapped text needs, and the right when a word is wider than the label.
  RECT needed{0, 0, label.right - label.left, 0};
  handles::WindowDC screen(nullptr, handles::WindowDC::Area::Client);
  handles::Selection font(screen.get(), form.Font());
  ::DrawTextA(screen.get(), text.c_str(), static_cast<int>(text.size()), &needed,
              DT_CALCRECT | DT_WORDBREAK | DT_EDITCONTROL | DT_NOPREFIX);
  font.reset();
  EXPECT_LE(needed.right, label.right - label.left) << text;
  EXPECT_LE(needed.bottom, label.bottom - label.top) << text;
}

TEST_F(About, TitleAndVersionAreDrawnInTheirFontsAndColours) {
  if (form.Dpi() != 96) GTEST_SKIP() << "text is compared at 96 DPI";
  // Verdana bold 20.25 and 8.25 points are 27 and 11 pixels at 96 DPI. The version lies
  // over the foot of the title's rectangle, so both are drawn in their order and compared
  // together.
  struct Case { const forms::Label& label; int pixelsHigh; COLORREF color; };
  const Case cases[] = {
      {form.lblTitle, 27, RGB(0, 0, 0)},
      {form.lblVersion, 11, ::GetSysColor(COLOR_BTNTEXT)},
  };
  // The union of an empty rectangle with another is that other, so both ends as the smallest
  // rectangle holding both labels.
  RECT both{};
  for (const Case& c : cases) {
    RECT r = c.label.PixelRect();
    ::UnionRect(&both, &both, &r);
  }
  // Drawn in the order of cases, so that the version covers the foot of the title as it does on
  // screen.
  Pixels expected = DrawnOnFace(both.right - both.left, both.bottom - both.top, [&](HDC dc) {
    for (const Case& c : cases) {
      RECT r = c.label.PixelRect();
      ::OffsetRect(&r, -both.left, -both.top);
      ::FillRect(dc, &r, ::GetSysColorBrush(COLOR_BTNFACE));
      // A negative height asks for a character height of that many pixels.
      handles::UniqueFont font(::CreateFontA(-c.pixelsHigh, 0, 0, 0, FW_BOLD, 0, 0, 0, DEFAULT_CHARSET,
                                           0, 0, 0, 0, "Verdana"));
      handles::Selection selected(dc, font.get());
      ::SetBkMode(dc, TRANSPARENT);
      ::SetTextColor(dc, c.color);
      ::DrawTextA(dc, c.label.Caption().c_str(), -1, &r, DT_LEFT | DT_TOP | DT_WORDBREAK | DT_NOPREFIX);
    }
  });
  int text = 0;
  for (uint32_t p : expected.data) text += p != Face();
  // Fewer than 200 pixels of text would let a nearly empty drawing pass.
  EXPECT_GT(text, 200) << "too little text to compare";
  Pixels screen = ReadClient(form.hwnd(), both);
  int wrong = 0;
  for (int y = 0; y < screen.height; ++y)
    for (int x = 0; x < screen.width; ++x)
      if (screen.at(x, y) != expected.at(x, y) && wrong++ < 5)
        ADD_FAILURE() << "at " << both.left + x << "," << both.top + y << ": " << std::hex
                      << screen.at(x, y) << " instead of " << expected.at(x, y);
  EXPECT_EQ(wrong, 0);
}

TEST_F(About, EtchedRuleIsAGreyRowOverAWhiteOne) {
  RECT client;
  ::GetClientRect(form.hwnd(), &client);
  int row = Px(1560);
  // Four rows from row - 1, so screen row y is band row y - row + 1.
  Pixels band = ReadClient(form.hwnd(), RECT{0, row - 1, client.right, row + 3});
  auto expected = [&](int x, int y) -> uint32_t {
    // The grey row runs from 0 to 6000 twips inclusive, and the white row under it starts at 15
    // twips.
    if (y == row && x >= Px(0) && x <= Px(6000)) return 0x808080;      // grey, 1 pixel, on top
    if (y == row + 1 && x >= Px(15) && x <= Px(6000)) return 0xFFFFFF;  // white's lower row
    return Face();
  };
  int wrong = 0;
  for (int y = row - 1; y <= row + 2; ++y)
    for (int x = 0; x < client.right; ++x)
      if (band.at(x, y - row + 1) != expected(x, y) && wrong++ < 5)
        ADD_FAILURE() << "at " << x << "," << y << ": " << std::hex << band.at(x, y - row + 1)
                      << " instead of " << expected(x, y);
  EXPECT_EQ(wrong, 0);
  if (form.Dpi() == 96) {
    EXPECT_EQ(row, 104);
  }
}

TEST_F(About, ProgramIconIsDrawnAtTheTopLeftOfItsBox) {
  RECT box = form.picIcon.PixelRect();
  Pixels screen = ReadClient(form.hwnd(), RECT{box.left, box.top, box.left + 32, box.top + 32});
  handles::UniqueIcon icon(static_cast<HICON>(::LoadImageA(
      ::GetModuleHandleA(nullptr), MAKEINTRESOURCEA(IDI_PICTOREL), IMAGE_ICON, 32, 32, 0)));
  ASSERT_TRUE(icon);
  Pixels expected = DrawnOnFace(32, 32, [&](HDC dc) {
    ::DrawIconEx(dc, 0, 0, icon.get(), 32, 32, 0, nullptr, DI_NORMAL);
  });
  // The whole 32 x 32 square must match, which also proves the icon is not shifted inside its box.
  EXPECT_TRUE(screen.data == expected.data) << "the icon is not where its box starts";
  // The icon's own colours: its green disc, its dark square, and its see-through corner.
  EXPECT_EQ(screen.at(10, 10), 0x28A840u);
  EXPECT_EQ(screen.at(2, 16), 0x383838u);
  // The see-through corner shows the button face behind it.
  EXPECT_EQ(screen.at(0, 0), Face());
}

TEST_F(About, ClosesByOkEnterEscAndTheCloseBox) {
  struct Way { const char* name; std::function<void()> act; };
  const Way ways[] = {
      {"a click on OK", [&] {
         RECT r;
         ::GetWindowRect(form.cmdOK.hwnd(), &r);
         ClickMouse((r.left + r.right) / 2, (r.top + r.bottom) / 2);
       }},
      {"Enter on the icon", [] { PressKey(VK_RETURN); }},
      {"Enter on OK", [&] {
         PressKey(VK_TAB);
         ASSERT_EQ(::GetFocus(), form.cmdOK.hwnd());
         PressKey(VK_RETURN);
       }},
      {"Esc", [] { PressKey(VK_ESCAPE); }},
      {"Space on OK", [&] {
         // With only two stops, Shift+Tab from the icon wraps round to OK.
         PressKey(VK_TAB, /*shift=*/true);  // round from the icon
         ASSERT_EQ(::GetFocus(), form.cmdOK.hwnd());
         PressKey(VK_SPACE);
       }},
      {"the close box", [&] { ::PostMessageA(form.hwnd(), WM_SYSCOMMAND, SC_CLOSE, 0); }},
      {"a close request", [&] { ::PostMessageA(form.hwnd(), WM_CLOSE, 0, 0); }},
  };
  for (const Way& way : ways) {
    SCOPED_TRACE(way.name);
    // Each way destroys the window, so the form is shown again for the next one.
    Open();
    HWND window = form.hwnd();
    ASSERT_TRUE(::IsWindowVisible(window));
    // Made afresh each time: the focus is back on the icon wherever it was at closing.
    ASSERT_EQ(::GetFocus(), form.picIcon.hwnd());
    way.act();
    Pump(100);
    // Closing must destroy the window and unload the form, not merely hide it.
    EXPECT_FALSE(::IsWindow(window));
    EXPECT_FALSE(form.Loaded());
  }
}

TEST_F(About, ShowingAgainKeepsOneWindow) {
  HWND first = form.hwnd();
  // Two further Show calls on a form already shown must reuse its window.
  form.Show();
  form.Show();
  Pump(100);
  EXPECT_EQ(form.hwnd(), first);
  int count = 0;
  ::EnumThreadWindows(::GetCurrentThreadId(), CountAboutWindows, reinterpret_cast<LPARAM>(&count));
  EXPECT_EQ(count, 1);
  EXPECT_TRUE(::IsWindowVisible(first));
}

// Tab goes round the icon and OK; a screen reader hears a dialog named "About" that tells what
// the box says, and OK as a push button.
TEST_F(About, TabGoesRoundAndAReaderHearsTheBoxAndItsButton) {
  ASSERT_EQ(::GetFocus(), form.picIcon.hwnd());
  // Three Tabs go icon, OK, icon, OK, which shows the order wraps in both directions.
  for (HWND next : {form.cmdOK.hwnd(), form.picIcon.hwnd(), form.cmdOK.hwnd()}) {
    PressKey(VK_TAB);
    EXPECT_EQ(::GetFocus(), next);
  }
  PressKey(VK_TAB, /*shift=*/true);
  EXPECT_EQ(::GetFocus(), form.picIcon.hwnd());

  handles::ComPtr<IAccessible> box = ClientObject(form.hwnd());
  ASSERT_TRUE(box);
  Read read = ReadObject(box.get());
  EXPECT_EQ(read.role, ROLE_SYSTEM_DIALOG);
  EXPECT_EQ(read.name, "About");
  // The description joins the title, the version and the notice's text.
  EXPECT_EQ(read.description, "Vellamoor Pictorel, Version 1.0. " + form.Label1.Caption());
  std::vector<Read> all;
  Walk(box.get(), all);
  auto ok = std::find_if(all.begin(), all.end(), [](const Read& r) { return r.name == "OK"; });
  ASSERT_NE(ok, all.end());
  EXPECT_EQ(ok->role, ROLE_SYSTEM_PUSHBUTTON);
  EXPECT_EQ(ok->action, "Press");
}
