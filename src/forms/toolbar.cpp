#include "forms/toolbar.h"

#include <commctrl.h>
#include <vssym32.h>

#include <algorithm>
#include <cstring>
#include <utility>

#include "forms/app.h"
#include "forms/container.h"
#include "forms/form.h"

namespace forms {

namespace {

// Posted to itself by a reader's default action (the button's index in wParam): the reader's
// call returns before the button runs (a capture hides the window, a chooser is modal).
constexpr UINT kRunMessage = WM_APP + 0x128;
// Posted to itself when the button the keyboard is on becomes greyed: the keyboard moves on
// once the changes of the moment are made (the buttons after it may be greyed with it), in one
// move that a reader hears once.
constexpr UINT kLeaveGreyedMessage = WM_APP + 0x129;

const std::string& TipOf(const ToolbarButton& button) { return button.tip.empty() ? button.name : button.tip; }

}  // namespace

Toolbar::Toolbar(Container& parent, ToolbarDesign design)
    : Windowed(parent, Twips{}, design.tabIndex, true), design_(design), pressed_(0), hot_(0) {}

// A toolbar that ends before its form's window: its window stops reaching it first.
Toolbar::~Toolbar() {
  if (hwnd_) ::SetWindowLongPtrW(hwnd_, GWLP_USERDATA, 0);
}

size_t Toolbar::Add(ToolbarButton button) {
  buttons_.push_back(Button{std::move(button)});
  buttons_.back().caption = buttons_.back().design.caption;
  pressed_ = hot_ = buttons_.size();
  return buttons_.size() - 1;
}

void Toolbar::EndGroup() {
  if (!buttons_.empty()) buttons_.back().groupEnd = true;
}

size_t Toolbar::Find(const char* caption) const {
  for (size_t i = 0; i < buttons_.size(); ++i)
    if (buttons_[i].caption == caption) return i;
  return buttons_.size();
}

void Toolbar::Create() {
  static const bool tips = [] {  // the tooltips' class
    INITCOMMONCONTROLSEX controls{sizeof controls, ICC_WIN95_CLASSES};
    return ::InitCommonControlsEx(&controls) != FALSE;
  }();
  (void)tips;
  focus_ = 0;
  pressed_ = hot_ = buttons_.size();
  pressedShows_ = spaceHeld_ = false;
  for (Button& button : buttons_) button.place = RECT{};
  CreateOwnChild("PictorelToolbar", 0, design_.name, WS_TABSTOP);
  if (!hwnd_) return;
  theme_.reset(::OpenThemeData(hwnd_, L"BUTTON"));
  // One tooltip for the bar, a tool for each button's rectangle (set at each layout).
  tooltip_ = ::CreateWindowExW(WS_EX_TOPMOST, TOOLTIPS_CLASSW, nullptr, WS_POPUP | TTS_ALWAYSTIP | TTS_NOPREFIX,
                               CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, hwnd_, nullptr,
                               ::GetModuleHandleW(nullptr), nullptr);
  for (size_t i = 0; i < buttons_.size(); ++i) {
    std::wstring tip = Widen(TipOf(buttons_[i].design));
    TTTOOLINFOW tool{};
    tool.cbSize = sizeof tool;
    tool.uFlags = TTF_SUBCLASS;
    tool.hwnd = hwnd_;
    tool.uId = i;
    tool.lpszText = tip.data();
    ::SendMessageW(tooltip_, TTM_ADDTOOLW, 0, reinterpret_cast<LPARAM>(&tool));
  }
}

void Toolbar::ResetToDesign() {
  Windowed::ResetToDesign();
  for (Button& button : buttons_) {
    button.checked = false;
    button.enabled = true;
  }
}

bool Toolbar::TakesTabStop() const {
  return std::any_of(buttons_.begin(), buttons_.end(), [](const Button& b) { return b.enabled; });
}

bool Toolbar::TabWithin(bool back) {
  const size_t next = NextEnabled(back ? focus_ - 1 : focus_ + 1, back ? -1 : 1);
  if (next >= buttons_.size()) return false;
  MoveFocus(next);
  return true;
}

void Toolbar::TabInto(bool back) { MoveFocus(NextEnabled(back ? buttons_.size() - 1 : 0, back ? -1 : 1)); }

// The first enabled button from `from` on, in steps of `step`; Count() for none.
size_t Toolbar::NextEnabled(size_t from, int step) const {
  for (size_t i = from; i < buttons_.size(); i += static_cast<size_t>(step))
    if (buttons_[i].enabled) return i;
  return buttons_.size();
}

// The keyboard to another button: both repainted, and a reader told, while the bar has the focus.
void Toolbar::MoveFocus(size_t index) {
  if (index >= buttons_.size() || index == focus_) return;
  if (spaceHeld_) {  // a press the keyboard let go of elsewhere runs nothing
    spaceHeld_ = false;
    pressed_ = buttons_.size();
  }
  Repaint(std::exchange(focus_, index));
  Repaint(index);
  if (hwnd_ && ::GetFocus() == hwnd_)
    ::NotifyWinEvent(EVENT_OBJECT_FOCUS, hwnd_, OBJID_CLIENT, static_cast<LONG>(index + 1));
}

void Toolbar::Focus(size_t index) {
  MoveFocus(index);
  if (hwnd_) ::SetFocus(hwnd_);
}

void Toolbar::SetChecked(size_t index, bool checked) {
  if (buttons_[index].checked == checked) return;
  buttons_[index].checked = checked;
  Repaint(index);
  if (hwnd_) ::NotifyWinEvent(EVENT_OBJECT_STATECHANGE, hwnd_, OBJID_CLIENT, static_cast<LONG>(index + 1));
}

void Toolbar::SetEnabled(size_t index, bool enabled) {
  if (buttons_[index].enabled == enabled) return;
  buttons_[index].enabled = enabled;
  Repaint(index);
  if (!hwnd_) return;
  ::NotifyWinEvent(EVENT_OBJECT_STATECHANGE, hwnd_, OBJID_CLIENT, static_cast<LONG>(index + 1));
  if (!enabled && index == focus_) ::PostMessageW(hwnd_, kLeaveGreyedMessage, 0, 0);
}

// The keyboard on a button that can do nothing now goes on to the next one that can, back to
// the one before where none after can; where no button can, the keys leave the bar for the
// form's next control, as a disabled control's would.
void Toolbar::LeaveGreyed() {
  if (focus_ >= buttons_.size() || buttons_[focus_].enabled) return;
  size_t next = NextEnabled(focus_ + 1, 1);
  if (next >= buttons_.size()) next = NextEnabled(focus_ - 1, -1);
  if (next < buttons_.size())
    MoveFocus(next);
  else if (::GetFocus() == hwnd_)
    parent_.OwnerForm().FocusAfter(*this);
}

void Toolbar::SetCaption(size_t index, const std::string& caption, const std::string& name) {
  Button& button = buttons_[index];
  if (button.caption == caption && button.design.name == name) return;
  button.caption = caption;
  const bool renamed = button.design.name != name;
  button.design.name = name;
  Repaint(index);
  if (!renamed || !hwnd_) return;
  if (tooltip_ && button.design.tip.empty()) {
    std::wstring tip = Widen(name);
    TTTOOLINFOW tool{};
    tool.cbSize = sizeof tool;
    tool.hwnd = hwnd_;
    tool.uId = index;
    tool.lpszText = tip.data();
    ::SendMessageW(tooltip_, TTM_UPDATETIPTEXTW, 0, reinterpret_cast<LPARAM>(&tool));
  }
  ::NotifyWinEvent(EVENT_OBJECT_NAMECHANGE, hwnd_, OBJID_CLIENT, static_cast<LONG>(index + 1));
}

void Toolbar::Repaint(size_t index) {
  if (hwnd_ && index < buttons_.size()) ::InvalidateRect(hwnd_, &buttons_[index].place, FALSE);
}

void Toolbar::Press(size_t index, bool byKeyboard) {
  if (index < buttons_.size() && buttons_[index].enabled && buttons_[index].design.run)
    buttons_[index].design.run(byKeyboard);
}

// Each button as wide as its design, or its caption in the form's font and four gaps where that
// is wider; in rows from the left, as many as `width` needs.
std::vector<RECT> Toolbar::Arrange(int width) {
  Form& form = parent_.OwnerForm();
  if (measuredDpi_ != form.Dpi() || measuredFont_ != form.Font()) {
    measuredDpi_ = form.Dpi();
    measuredFont_ = form.Font();
    handles::WindowDC screen(nullptr, handles::WindowDC::Area::Client);
    handles::Selection font(screen.get(), form.Font());
    for (Button& button : buttons_) {
      const std::wstring text = Widen(button.caption);
      SIZE size{};
      ::GetTextExtentPoint32W(screen.get(), text.c_str(), static_cast<int>(text.size()), &size);
      button.textWidth = size.cx;
    }
  }
  const int gap = parent_.ToPixels(design_.gap), height = parent_.ToPixels(design_.buttonHeight);
  std::vector<RECT> places;
  int x = gap, y = gap;
  for (const Button& button : buttons_) {
    const int buttonWidth = std::max(parent_.ToPixels(button.design.width), button.textWidth + 4 * gap);
    if (x > gap && x + buttonWidth > width) {
      x = gap;
      y += height + gap;
    }
    places.push_back(RECT{x, y, x + buttonWidth, y + height});
    x += buttonWidth + (button.groupEnd ? 3 * gap : gap);
  }
  return places;
}

int Toolbar::HeightFor(int width) {
  const std::vector<RECT> places = Arrange(width);
  const int gap = parent_.ToPixels(design_.gap);
  return places.empty() ? 2 * gap : places.back().bottom + gap;
}

void Toolbar::UpdateTips() {
  if (!tooltip_) return;
  for (size_t i = 0; i < buttons_.size(); ++i) {
    TTTOOLINFOW tool{};
    tool.cbSize = sizeof tool;
    tool.hwnd = hwnd_;
    tool.uId = i;
    tool.rect = buttons_[i].place;
    ::SendMessageW(tooltip_, TTM_NEWTOOLRECTW, 0, reinterpret_cast<LPARAM>(&tool));
  }
}

size_t Toolbar::HitTest(LPARAM lParam) const {
  const POINT at{static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam))};
  for (size_t i = 0; i < buttons_.size(); ++i)
    if (::PtInRect(&buttons_[i].place, at)) return i;
  return buttons_.size();
}

// The pointer over another button (none: Count()): a themed button lights up under it.
void Toolbar::SetHot(size_t index) {
  if (index == hot_) return;
  Repaint(std::exchange(hot_, index));
  Repaint(index);
  if (index < buttons_.size()) {
    TRACKMOUSEEVENT track{sizeof track, TME_LEAVE, hwnd_, 0};
    ::TrackMouseEvent(&track);
  }
}

std::vector<AccessibleDescription> Toolbar::Describe() const {
  std::vector<AccessibleDescription> all;
  all.reserve(buttons_.size());
  for (size_t i = 0; i < buttons_.size(); ++i) {
    const Button& button = buttons_[i];
    AccessibleDescription about;
    about.role = ROLE_SYSTEM_PUSHBUTTON;
    about.name = button.design.name;
    about.description = button.design.tip;
    about.shortcut = button.design.shortcut;
    about.defaultAction = "Press";
    about.focusable = true;
    about.checked = button.checked;
    about.unavailable = !button.enabled;
    about.focused = i == focus_;
    about.place = button.place;
    all.push_back(std::move(about));
  }
  return all;
}

void Toolbar::PaintButton(HDC dc, size_t index) {
  const Button& button = buttons_[index];
  Form& form = parent_.OwnerForm();
  const bool down = button.checked || (index == pressed_ && (pressedShows_ || spaceHeld_));
  const bool focused = index == focus_ && ::GetFocus() == hwnd_ && form.KeyboardCues();
  const std::wstring caption = Widen(button.caption);
  const int length = static_cast<int>(caption.size());
  const UINT format = DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX;
  RECT place = button.place;
  if (theme_ && !Screen::HighContrast()) {
    const int state = !button.enabled          ? PBS_DISABLED
                      : down                   ? PBS_PRESSED
                      : index == hot_          ? PBS_HOT
                      : focused                ? PBS_DEFAULTED
                                               : PBS_NORMAL;
    ::DrawThemeBackground(theme_.get(), dc, BP_PUSHBUTTON, state, &place, nullptr);
    ::DrawThemeText(theme_.get(), dc, BP_PUSHBUTTON, state, caption.c_str(), length, format, 0, &place);
  } else {
    // The classic face in the system's colours, which a high-contrast theme sets.
    ::DrawFrameControl(dc, &place, DFC_BUTTON,
                       DFCS_BUTTONPUSH | (down ? DFCS_PUSHED : 0u) | (button.checked ? DFCS_CHECKED : 0u));
    RECT text = place;
    if (down) ::OffsetRect(&text, 1, 1);
    ::SetTextColor(dc, ::GetSysColor(button.enabled ? COLOR_BTNTEXT : COLOR_GRAYTEXT));
    ::DrawTextW(dc, caption.c_str(), length, &text, format);
  }
  if (button.design.swatch != CLR_NONE) {
    // The colour in a square, framed in the text's colour: white shows on a white face too.
    const int inset = ::MulDiv(5, form.Dpi(), 96), side = place.bottom - place.top - 2 * inset;
    const int left = (place.left + place.right - side) / 2 + (down ? 1 : 0), top = place.top + inset + (down ? 1 : 0);
    RECT square{left, top, left + side, top + side};
    ::FillRect(dc, &square, ::GetSysColorBrush(button.enabled ? COLOR_BTNTEXT : COLOR_GRAYTEXT));
    ::InflateRect(&square, -1, -1);
    handles::UniqueBrush colour(::CreateSolidBrush(button.design.swatch));
    ::FillRect(dc, &square, colour.get());
  }
  if (focused) {
    const int inset = ::MulDiv(3, form.Dpi(), 96);
    RECT ring{place.left + inset, place.top + inset, place.right - inset, place.bottom - inset};
    ::SetTextColor(dc, ::GetSysColor(COLOR_BTNTEXT));
    ::SetBkColor(dc, ::GetSysColor(COLOR_BTNFACE));
    ::DrawFocusRect(dc, &ring);
  }
}

// The bar's face and every button that meets `area`.
void Toolbar::Paint(HDC dc, const RECT& area) {
  ::FillRect(dc, &area, ::GetSysColorBrush(COLOR_BTNFACE));
  handles::Selection font(dc, parent_.OwnerForm().Font());
  const int mode = ::SetBkMode(dc, TRANSPARENT);
  RECT meet{};
  for (size_t i = 0; i < buttons_.size(); ++i)
    if (::IntersectRect(&meet, &area, &buttons_[i].place)) PaintButton(dc, i);
  ::SetBkMode(dc, mode);
}

LRESULT Toolbar::HandleMessage(UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_ERASEBKGND:
      return 1;
    case WM_PAINT: {
      handles::PaintDC paint(hwnd_);
      const RECT area = paint.area();
      // Drawn off screen, then shown at once: a change of state never flickers.
      DrawOffScreen(paint.get(), area, [this, &area](HDC buffer) { Paint(buffer, area); });
      return 0;
    }
    case WM_PRINTCLIENT:
      return PrintClient(hwnd_, wParam, [this](HDC dc, const RECT& client) { Paint(dc, client); });
    case WM_SIZE: {
      const std::vector<RECT> places = Arrange(LOWORD(lParam));
      for (size_t i = 0; i < buttons_.size(); ++i) buttons_[i].place = places[i];
      UpdateTips();
      ::InvalidateRect(hwnd_, nullptr, FALSE);
      return 0;
    }
    case WM_THEMECHANGED:
    case 0x02E3:  // WM_DPICHANGED_AFTERPARENT: the theme's parts at the new scale
      theme_.reset(::OpenThemeData(hwnd_, L"BUTTON"));
      ::InvalidateRect(hwnd_, nullptr, FALSE);
      return 0;
    case WM_DESTROY:
      theme_.reset();
      tooltip_ = nullptr;  // gone with the form's window
      return 0;
    case WM_LBUTTONDOWN: {
      // Held down while the pointer stays on it; the keys stay where they were.
      const size_t hit = HitTest(lParam);
      if (spaceHeld_ || hit >= buttons_.size() || !buttons_[hit].enabled) return 0;
      pressed_ = hit;
      pressedShows_ = true;
      ::SetCapture(hwnd_);
      Repaint(hit);
      return 0;
    }
    case WM_MOUSEMOVE: {
      const size_t hit = HitTest(lParam);
      if (pressed_ < buttons_.size() && !spaceHeld_ && (hit == pressed_) != pressedShows_) {
        pressedShows_ = hit == pressed_;
        Repaint(pressed_);
      }
      SetHot(hit);
      return 0;
    }
    case WM_MOUSELEAVE:
      SetHot(buttons_.size());
      return 0;
    case WM_LBUTTONUP: {
      // Let go over the button it was pressed on: it runs.
      if (spaceHeld_ || pressed_ >= buttons_.size() || ::GetCapture() != hwnd_) return 0;
      const size_t index = pressed_;
      const bool over = HitTest(lParam) == index;
      ::ReleaseCapture();
      if (over) Press(index, false);
      return 0;
    }
    case WM_RBUTTONUP: {
      const size_t hit = HitTest(lParam);
      if (hit < buttons_.size() && buttons_[hit].enabled && buttons_[hit].design.runOther) buttons_[hit].design.runOther();
      return 0;
    }
    case WM_MOUSEWHEEL:
      // To the button that has the keys, where it takes the wheel; else on to the form.
      if (::GetFocus() == hwnd_ && focus_ < buttons_.size() && buttons_[focus_].enabled &&
          buttons_[focus_].design.wheel) {
        wheelRest_ += GET_WHEEL_DELTA_WPARAM(wParam);
        const int notches = wheelRest_ / WHEEL_DELTA;
        wheelRest_ -= notches * WHEEL_DELTA;
        if (notches) buttons_[focus_].design.wheel(notches);
        return 0;
      }
      break;
    case WM_CAPTURECHANGED:
      if (!spaceHeld_ && pressed_ < buttons_.size()) Repaint(std::exchange(pressed_, buttons_.size()));
      return 0;
    case WM_SETFOCUS:
      if (focus_ >= buttons_.size() || !buttons_[focus_].enabled) focus_ = NextEnabled(0, 1);
      Repaint(focus_);
      if (focus_ < buttons_.size())
        ::NotifyWinEvent(EVENT_OBJECT_FOCUS, hwnd_, OBJID_CLIENT, static_cast<LONG>(focus_ + 1));
      return 0;
    case WM_KILLFOCUS:
      if (spaceHeld_) {
        spaceHeld_ = false;
        pressed_ = buttons_.size();
      }
      Repaint(focus_);
      return 0;
    case WM_GETDLGCODE: {
      // The arrows move among the buttons; Enter comes to the bar, as to a focused push button.
      const MSG* msg = reinterpret_cast<const MSG*>(lParam);
      LRESULT code = DLGC_WANTARROWS | DLGC_BUTTON | DLGC_UNDEFPUSHBUTTON;
      if (msg && msg->message == WM_KEYDOWN && msg->wParam == VK_RETURN) code |= DLGC_WANTMESSAGE;
      return code;
    }
    case WM_KEYDOWN:
      switch (wParam) {
        case VK_LEFT:
        case VK_UP:
          MoveFocus(NextEnabled(focus_ - 1, -1));
          return 0;
        case VK_RIGHT:
        case VK_DOWN:
          MoveFocus(NextEnabled(focus_ + 1, 1));
          return 0;
        case VK_HOME:
          MoveFocus(NextEnabled(0, 1));
          return 0;
        case VK_END:
          MoveFocus(NextEnabled(buttons_.size() - 1, -1));
          return 0;
        case VK_RETURN:
          if (!(lParam & (1 << 30))) Press(focus_, true);  // once per press: repeats run nothing
          return 0;
        case VK_SPACE:
          if (focus_ < buttons_.size() && buttons_[focus_].enabled && pressed_ >= buttons_.size()) {
            spaceHeld_ = true;
            pressed_ = focus_;
            Repaint(focus_);
          }
          return 0;
        default:
          break;
      }
      break;
    case WM_KEYUP:
      // Space runs the button when let go, as a push button does.
      if (wParam == VK_SPACE && spaceHeld_) {
        spaceHeld_ = false;
        const size_t index = std::exchange(pressed_, buttons_.size());
        Repaint(index);
        Press(index, true);
        return 0;
      }
      break;
    case kRunMessage:
      Press(static_cast<size_t>(wParam), false);
      return 0;
    case kLeaveGreyedMessage:
      LeaveGreyed();
      return 0;
    case WM_GETOBJECT: {
      // Read afresh at each question, through the window: a reader may hold the object longer
      // than the bar lives.
      HWND window = hwnd_;
      auto self = [window] {
        return static_cast<Toolbar*>(reinterpret_cast<Windowed*>(::GetWindowLongPtrW(window, GWLP_USERDATA)));
      };
      AccessibleElements elements{
          [self] {
            Toolbar* bar = self();
            return bar ? bar->Describe() : std::vector<AccessibleDescription>{};
          },
          [window](size_t index) { ::PostMessageW(window, kRunMessage, index, 0); },
          [self](size_t index) {
            if (Toolbar* bar = self()) bar->Focus(index);
          }};
      AccessibleDescription about;
      about.role = ROLE_SYSTEM_TOOLBAR;
      about.name = design_.name;
      if (LRESULT answer = AnswerGetObject(hwnd_, wParam, lParam, [about] { return about; }, nullptr,
                                           std::move(elements)))
        return answer;
      break;
    }
    default:
      break;
  }
  return ::DefWindowProcW(hwnd_, message, wParam, lParam);
}

}  // namespace forms
