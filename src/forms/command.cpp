#include "forms/command.h"

#include <algorithm>
#include <cctype>

#include "forms/accessible.h"
#include "forms/app.h"
#include "forms/container.h"
#include "forms/form.h"

namespace forms {

namespace {

// Posted to itself by the default action: a screen reader's call returns before the command
// runs (a capture hides the window, a chooser is modal).
constexpr UINT kRunMessage = WM_APP + 0x127;

// The face in a high-contrast theme's colours: a button at rest, a selection when lit.
ButtonFace SystemFace(bool lit) {
  COLORREF face = ::GetSysColor(lit ? COLOR_HIGHLIGHT : COLOR_BTNFACE);
  COLORREF text = ::GetSysColor(lit ? COLOR_HIGHLIGHTTEXT : COLOR_BTNTEXT);
  return ButtonFace{face, face, text, text, CLR_INVALID};
}

}  // namespace

Command::Command(Container& parent, CommandDesign design)
    : Windowed(parent, design.rect, design.tabIndex, true), design_(design) {}

// A command that ends before its form's window: its window stops reaching it first.
Command::~Command() {
  if (hwnd_) ::SetWindowLongPtrW(hwnd_, GWLP_USERDATA, 0);
}

void Command::Create() { CreateOwnChild("PictorelCommand", 0, design_.caption, WS_TABSTOP); }

std::string Command::Name() const { return WithoutAccessMark(design_.caption); }

char Command::AccessKey() const { return AccessKeyOf(design_.caption); }

bool Command::TakeAccessKey(wchar_t key) {
  char mine = AccessKey();
  if (!mine || !hwnd_ || key >= 0x80 ||
      std::toupper(static_cast<int>(key)) != static_cast<unsigned char>(mine) ||
      !::IsWindowVisible(hwnd_) || !::IsWindowEnabled(hwnd_))
    return false;
  ::SetFocus(hwnd_);
  Run();
  return true;
}

bool Command::ShowsFocus() const {
  return hwnd_ && ::GetFocus() == hwnd_ && parent_.OwnerForm().KeyboardCues();
}

bool Command::Lit() const {
  return design_.lit && (design_.lit->Visible() || ShowsFocus());
}

void Command::Run() {
  if (Click) Click();
}

LRESULT Command::HandleMessage(UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_NCHITTEST:
      // The pointer is the pictures' business: through to the container that holds them.
      return HTTRANSPARENT;
    case WM_ERASEBKGND:
      return 1;
    case WM_PAINT: {
      handles::PaintDC paint(hwnd_);
      RECT client{};
      ::GetClientRect(hwnd_, &client);
      // Drawn off screen, then shown at once: a change of look never flickers.
      DrawOffScreen(paint.get(), client, [this, &client](HDC buffer) { Paint(buffer, client); });
      return 0;
    }
    case WM_PRINTCLIENT:
      return PrintClient(hwnd_, wParam, [this](HDC dc, const RECT& client) { Paint(dc, client); });
    case WM_SETFOCUS:
    case WM_KILLFOCUS:
      spacePressed_ = false;
      ::InvalidateRect(hwnd_, nullptr, FALSE);
      if (message == WM_SETFOCUS) ::NotifyWinEvent(EVENT_OBJECT_FOCUS, hwnd_, OBJID_CLIENT, CHILDID_SELF);
      return 0;
    case WM_GETDLGCODE: {
      // Enter comes to the command itself, as to a focused push button.
      const MSG* msg = reinterpret_cast<const MSG*>(lParam);
      LRESULT code = DLGC_BUTTON | DLGC_UNDEFPUSHBUTTON;
      if (msg && msg->message == WM_KEYDOWN && msg->wParam == VK_RETURN) code |= DLGC_WANTMESSAGE;
      return code;
    }
    case WM_KEYDOWN:
      if (wParam == VK_RETURN) {
        if (!(lParam & (1 << 30))) Run();  // once per press: a held key's repeats run nothing
        return 0;
      }
      if (wParam == VK_SPACE) {
        spacePressed_ = true;
        return 0;
      }
      break;
    case WM_KEYUP:
      // Space runs it when let go, as a push button does.
      if (wParam == VK_SPACE && spacePressed_) {
        spacePressed_ = false;
        Run();
        return 0;
      }
      break;
    case BM_CLICK:  // the dialog keyboard's mnemonic without Alt
    case kRunMessage:
      Run();
      return 0;
    case WM_GETOBJECT: {
      AccessibleDescription about;
      about.role = ROLE_SYSTEM_PUSHBUTTON;
      about.name = Name();
      if (char key = AccessKey()) about.shortcut = std::string("Alt+") + key;
      about.defaultAction = "Press";
      about.focusable = true;
      HWND window = hwnd_;
      if (LRESULT answer = AnswerGetObject(hwnd_, wParam, lParam, [about] { return about; },
                                           [window] { ::PostMessageW(window, kRunMessage, 0, 0); }))
        return answer;
      break;
    }
    default:
      break;
  }
  return ::DefWindowProcW(hwnd_, message, wParam, lParam);
}

void Command::Paint(HDC dc, const RECT& client) const {
  bool lit = Lit();
  const Image* image = lit ? design_.lit : design_.plain;
  int dpi = parent_.OwnerForm().Dpi();
  // The pictures were made for 96 DPI: at any other scale the face is drawn at that scale.
  // A high-contrast theme's colours replace both.
  if (Screen::HighContrast()) {
    PaintFace(dc, client, SystemFace(lit));
  } else if (dpi == 96 && image && image->GetPicture()) {
    ::FillRect(dc, &client, ::GetSysColorBrush(COLOR_BTNFACE));
    image->GetPicture().Draw(dc, 0, 0, client);
    if (parent_.OwnerForm().KeyboardCues() && !::IsRectEmpty(&design_.underline)) {
      handles::UniqueBrush ink(::CreateSolidBrush((lit ? design_.litFace : design_.face).ink));
      ::FillRect(dc, &design_.underline, ink.get());
    }
  } else {
    PaintFace(dc, client, lit ? design_.litFace : design_.face);
  }
  if (ShowsFocus()) {
    int inset = ::MulDiv(3, dpi, 96);
    RECT focus{client.left + inset, client.top + inset, client.right - inset, client.bottom - inset};
    COLORREF oldText = ::SetTextColor(dc, RGB(0, 0, 0));
    COLORREF oldBack = ::SetBkColor(dc, RGB(255, 255, 255));
    ::DrawFocusRect(dc, &focus);
    ::SetBkColor(dc, oldBack);
    ::SetTextColor(dc, oldText);
  }
}

HFONT Command::CaptionFont() const {
  Form& form = parent_.OwnerForm();
  if (!font_ || fontDpi_ != form.Dpi()) {
    fontDpi_ = form.Dpi();
    LOGFONTW lf{};
    ::GetObjectW(form.Font(), sizeof lf, &lf);
    lf.lfWeight = FW_BOLD;
    font_.reset(::CreateFontIndirectW(&lf));
  }
  return font_.get();
}

void Command::PaintFace(HDC dc, const RECT& client, const ButtonFace& face) const {
  int dpi = parent_.OwnerForm().Dpi();
  int line = std::max(1, ::MulDiv(1, dpi, 96));
  handles::UniqueBrush border(::CreateSolidBrush(face.border));
  ::FillRect(dc, &client, border.get());
  // The gradient, row by row between the border's lines.
  int top = client.top + line, bottom = client.bottom - line;
  for (int y = top; y < bottom; ++y) {
    int span = std::max(1, bottom - top - 1), at = y - top;
    auto mix = [&](int a, int b) { return a + (b - a) * at / span; };
    COLORREF colour = RGB(mix(GetRValue(face.top), GetRValue(face.bottom)),
                          mix(GetGValue(face.top), GetGValue(face.bottom)),
                          mix(GetBValue(face.top), GetBValue(face.bottom)));
    handles::UniqueBrush row(::CreateSolidBrush(colour));
    RECT r{client.left + line, y, client.right - line, y + 1};
    ::FillRect(dc, &r, row.get());
  }
  handles::Selection font(dc, CaptionFont());
  int oldMode = ::SetBkMode(dc, TRANSPARENT);
  std::wstring caption = Widen(design_.caption);
  UINT format = DT_CENTER | DT_VCENTER | DT_SINGLELINE |
                (parent_.OwnerForm().KeyboardCues() ? 0u : DT_HIDEPREFIX);
  RECT text = client;
  if (face.shadow != CLR_INVALID) {
    ::SetTextColor(dc, face.shadow);
    RECT shadow{text.left + line, text.top + line, text.right + line, text.bottom + line};
    ::DrawTextW(dc, caption.c_str(), static_cast<int>(caption.size()), &shadow, format);
  }
  COLORREF oldColor = ::SetTextColor(dc, face.ink);
  ::DrawTextW(dc, caption.c_str(), static_cast<int>(caption.size()), &text, format);
  ::SetTextColor(dc, oldColor);
  ::SetBkMode(dc, oldMode);
}

}  // namespace forms
