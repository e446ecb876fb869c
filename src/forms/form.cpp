#include "forms/form.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "forms/app.h"
#include "forms/compositor.h"

namespace forms {

namespace {

std::vector<std::string> DroppedFiles(const handles::UniqueDrop& drop) {
  std::vector<std::string> paths;
  const UINT count = ::DragQueryFileW(drop.get(), 0xFFFFFFFF, nullptr, 0);
  for (UINT i = 0; i < count; ++i) {
    std::wstring path(::DragQueryFileW(drop.get(), i, nullptr, 0) + 1, L'\0');
    if (::DragQueryFileW(drop.get(), i, path.data(), static_cast<UINT>(path.size())) == 0) continue;
    paths.push_back(Narrow(path.c_str()));
  }
  return paths;
}

std::vector<Form*>& AllForms() {
  static std::vector<Form*> forms;
  return forms;
}

int LoadedForms() {
  return static_cast<int>(std::count_if(AllForms().begin(), AllForms().end(),
                                        [](const Form* f) { return f->Loaded(); }));
}

// Per-monitor DPI calls exist from Windows 10 on; older systems have one system DPI.
template <typename Function>
Function User32Function(const char* name) {
  return reinterpret_cast<Function>(
      reinterpret_cast<void*>(::GetProcAddress(::GetModuleHandleA("user32.dll"), name)));
}

int WindowDpi(HWND window) {
  using GetDpiForWindowFn = UINT(WINAPI*)(HWND);
  static auto getDpiForWindow = User32Function<GetDpiForWindowFn>("GetDpiForWindow");
  if (window && getDpiForWindow) {
    if (UINT dpi = getDpiForWindow(window)) return static_cast<int>(dpi);
  }
  return Screen::SystemDpi();
}

void AdjustForDpi(RECT& rect, DWORD style, bool menu, DWORD exStyle, int dpi) {
  using AdjustFn = BOOL(WINAPI*)(RECT*, DWORD, BOOL, DWORD, UINT);
  static auto adjust = User32Function<AdjustFn>("AdjustWindowRectExForDpi");
  if (adjust) {
    adjust(&rect, style, menu, exStyle, static_cast<UINT>(dpi));
  } else {
    ::AdjustWindowRectEx(&rect, style, menu, exStyle);
  }
}

// Every windowed control of the form, containers before what they hold.
void CollectWindowed(Container& container, std::vector<Windowed*>& out) {
  for (Windowed* control : container.WindowedChildren()) {
    out.push_back(control);
    if (auto* inner = dynamic_cast<Container*>(control)) CollectWindowed(*inner, out);
  }
}

// The same, in tab order: the order they are created in and that Tab walks.
std::vector<Windowed*> InTabOrder(Container& container) {
  std::vector<Windowed*> windowed;
  CollectWindowed(container, windowed);
  std::stable_sort(windowed.begin(), windowed.end(),
                   [](const Windowed* a, const Windowed* b) { return a->TabIndex() < b->TabIndex(); });
  return windowed;
}

}  // namespace

Form::Form(FormDesign design) : design_(design) {
  DrawStyle = design.drawStyle;
  DrawWidth = design.drawWidth;
  ForeColor = design.foreColor;
  AllForms().push_back(this);
}

Form::~Form() {
  // The controls are gone already (members of the derived form): the windows go without
  // reaching them.
  if (hwnd_) {
    ::SetMenu(hwnd_, nullptr);
    ::SetWindowLongPtrA(hwnd_, GWLP_USERDATA, 0);
    ::DestroyWindow(hwnd_);
  }
  auto& forms = AllForms();
  forms.erase(std::remove(forms.begin(), forms.end(), this), forms.end());
}

Form* Form::FromWindow(HWND window) {
  for (Form* form : AllForms())
    if (form->hwnd_ && form->hwnd_ == window) return form;
  return nullptr;
}

DWORD Form::Style() const {
  if (design_.border == BorderStyle::None) return WS_POPUP | WS_CLIPCHILDREN;
  if (design_.border == BorderStyle::Sizable) return WS_OVERLAPPEDWINDOW | WS_CLIPCHILDREN;
  return WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU | WS_CLIPCHILDREN |
         (design_.minButton ? WS_MINIMIZEBOX : 0u) | (design_.maxButton ? WS_MAXIMIZEBOX : 0u);
}

DWORD Form::ExStyle() const {
  return WS_EX_CONTROLPARENT | (design_.topMost ? WS_EX_TOPMOST : 0u) | (FilesDropped ? WS_EX_ACCEPTFILES : 0u);
}

RECT Form::WindowRectFor(int left, int top, int clientWidth, int clientHeight) const {
  RECT rect{left, top, left + clientWidth, top + clientHeight};
  bool hasMenu = std::any_of(menus_.begin(), menus_.end(),
                             [](const MenuItem* m) { return m->Design().visible; });
  AdjustForDpi(rect, Style(), hasMenu, ExStyle(), dpi_);
  return rect;
}

void Form::MakeFont() {
  NONCLIENTMETRICSA metrics{};
  metrics.cbSize = sizeof metrics;
  ::SystemParametersInfoA(SPI_GETNONCLIENTMETRICS, sizeof metrics, &metrics, 0);
  LOGFONTA font = metrics.lfMessageFont;
  font.lfHeight = ::MulDiv(font.lfHeight, dpi_, Screen::SystemDpi());
  font_.reset(::CreateFontIndirectA(&font));
}

void Form::Load() {
  if (hwnd_) return;
  dpi_ = WindowDpi(nullptr);
  MakeFont();
  if (design_.icon && !icon_) {
    HINSTANCE module = ::GetModuleHandleA(nullptr);
    icon_.reset(static_cast<HICON>(::LoadImageA(module, MAKEINTRESOURCEA(design_.icon), IMAGE_ICON,
                                                ::GetSystemMetrics(SM_CXICON),
                                                ::GetSystemMetrics(SM_CYICON), 0)));
    smallIcon_.reset(static_cast<HICON>(
        ::LoadImageA(module, MAKEINTRESOURCEA(design_.icon), IMAGE_ICON,
                     ::GetSystemMetrics(SM_CXSMICON), ::GetSystemMetrics(SM_CYSMICON), 0)));
  }

  int width = ToPixels(design_.width), height = ToPixels(design_.height);
  RECT rect = WindowRectFor(0, 0, width, height);
  int left = 0, top = 0;
  if (design_.startUp == StartUpPosition::CenterScreen) {
    left = (::GetSystemMetrics(SM_CXSCREEN) - (rect.right - rect.left)) / 2;
    top = (::GetSystemMetrics(SM_CYSCREEN) - (rect.bottom - rect.top)) / 2;
  }
  const char* windowClass = RegisterClass("PictorelForm", CS_DBLCLKS, nullptr);
  ::CreateWindowExA(ExStyle(), windowClass, design_.caption, Style(), left, top,
                    rect.right - rect.left, rect.bottom - rect.top, nullptr, nullptr,
                    ::GetModuleHandleA(nullptr), static_cast<Container*>(this));
  if (!hwnd_) return;
  // Shown and hidden at once, never faded: a grab right after a hide must not catch the form.
  DisableTransitions(hwnd_);
  // Focus rectangles and access keys hide until the keyboard is used, unless the user asked
  // to see them always.
  BOOL cues = FALSE;
  ::SystemParametersInfoA(SPI_GETKEYBOARDCUES, 0, &cues, 0);
  keyboardCues_ = cues != FALSE;
  if (!cues)
    ::SendMessageA(hwnd_, WM_CHANGEUISTATE, MAKEWPARAM(UIS_SET, UISF_HIDEFOCUS | UISF_HIDEACCEL), 0);
  if (icon_) {
    ::SendMessageA(hwnd_, WM_SETICON, ICON_BIG, reinterpret_cast<LPARAM>(icon_.get()));
    ::SendMessageA(hwnd_, WM_SETICON, ICON_SMALL, reinterpret_cast<LPARAM>(smallIcon_.get()));
  }

  // The menu bar: the visible top-level menus; hidden ones are only popup menus.
  if (std::any_of(menus_.begin(), menus_.end(), [](const MenuItem* m) { return m->Design().visible; })) {
    menuBar_.reset(::CreateMenu());
    for (const MenuItem* menu : menus_)
      if (menu->Design().visible)
        ::AppendMenuA(menuBar_.get(), MF_POPUP, reinterpret_cast<UINT_PTR>(menu->BuildPopup()),
                      menu->Design().caption);
    ::SetMenu(hwnd_, menuBar_.get());
  }

  // The window may sit on a monitor of another DPI than the system's.
  int windowDpi = WindowDpi(hwnd_);
  if (windowDpi != dpi_) {
    dpi_ = windowDpi;
    MakeFont();
  }
  FitClientToDesign(design_.startUp == StartUpPosition::CenterScreen);

  for (Windowed* control : InTabOrder(*this)) {
    // A control inside a container comes to life after its container.
    if (auto* parent = dynamic_cast<Windowed*>(&control->Parent()); parent && !parent->hwnd())
      parent->Create();
    if (!control->hwnd()) control->Create();
  }
  Form_Load();
}

// Makes the client area exactly the design size, whatever the frame came to (the menu bar may
// wrap; the frame may have been measured for another DPI than the window's).
void Form::FitClientToDesign(bool centre) {
  RECT client{}, rect{};
  ::GetClientRect(hwnd_, &client);
  ::GetWindowRect(hwnd_, &rect);
  const int width = ToPixels(design_.width), height = ToPixels(design_.height);
  if (client.right == width && client.bottom == height) return;
  const int w = rect.right - rect.left + width - client.right;
  const int h = rect.bottom - rect.top + height - client.bottom;
  if (centre) {
    rect.left = (::GetSystemMetrics(SM_CXSCREEN) - w) / 2;
    rect.top = (::GetSystemMetrics(SM_CYSCREEN) - h) / 2;
  }
  ::SetWindowPos(hwnd_, nullptr, rect.left, rect.top, w, h, SWP_NOZORDER | SWP_NOACTIVATE);
}

void Form::Show() {
  Load();
  if (!hwnd_) return;
  ::ShowWindow(hwnd_, ::IsIconic(hwnd_) ? SW_SHOWMINIMIZED : SW_SHOW);
}

void Form::Hide() {
  if (hwnd_) ::ShowWindow(hwnd_, SW_HIDE);
}

bool Form::Visible() const { return hwnd_ && ::IsWindowVisible(hwnd_); }

bool Form::Unload(int unloadMode) {
  if (!hwnd_) return true;
  if (unloading_) return false;  // already being asked; that unload decides
  unloading_ = true;
  int cancel = 0;
  Form_QueryUnload(cancel, unloadMode);
  if (!cancel && hwnd_) Form_Unload(cancel);
  unloading_ = false;
  if (cancel) return false;
  // The owner of a dialog takes input again before the dialog goes, so that it is activated.
  if (HWND owner = std::exchange(modalOwner_, nullptr)) ::EnableWindow(owner, TRUE);
  if (hwnd_) ::DestroyWindow(hwnd_);  // WindowDestroyed does the rest
  return true;
}

void Form::ShowModal(HWND owner) {
  Load();
  if (!hwnd_) return;
  if (owner) {
    ::SetWindowLongPtrW(hwnd_, GWLP_HWNDPARENT, reinterpret_cast<LONG_PTR>(owner));  // kept above it
    RECT over{}, own{};
    ::GetWindowRect(owner, &over);
    ::GetWindowRect(hwnd_, &own);
    const int width = own.right - own.left, height = own.bottom - own.top;
    ::SetWindowPos(hwnd_, nullptr, (over.left + over.right - width) / 2, (over.top + over.bottom - height) / 2, 0,
                   0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    modalOwner_ = owner;
    ::EnableWindow(owner, FALSE);
  }
  Show();
  ::SetForegroundWindow(hwnd_);
  MSG msg;
  while (hwnd_) {
    if (::GetMessageW(&msg, nullptr, 0, 0) <= 0) {
      ::PostQuitMessage(static_cast<int>(msg.wParam));  // for the main loop, once the dialog is gone
      Unload(vbAppWindows);
      break;
    }
    Dispatch(msg);
  }
  if (owner) ::SetForegroundWindow(owner);
}

void Form::WindowDestroyed() {
  // The windows are gone: the controls go back to their design; the form's members stay.
  ForgetWindows(*this);
  ResetChildren();
  picture_ = picture::Picture{};
  DrawStyle = design_.drawStyle;
  DrawWidth = design_.drawWidth;
  ForeColor = design_.foreColor;
  ::SetMenu(hwnd_, nullptr);  // ours to destroy, not the window's
  hwnd_ = nullptr;
  modalOwner_ = nullptr;  // a dialog whose owner went first went with it, not by Unload
  lastFocus_ = nullptr;
  menuBar_.reset();
  font_.reset();
  if (LoadedForms() == 0 && OnLastFormUnloaded) OnLastFormUnloaded();
}

void Form::ForgetWindows(Container& container) {
  for (Windowed* control : container.WindowedChildren()) {
    control->Forget();
    if (auto* inner = dynamic_cast<Container*>(control)) ForgetWindows(*inner);
  }
}

int Form::WindowState() const {
  if (!hwnd_) return vbNormal;
  if (::IsIconic(hwnd_)) return vbMinimized;
  if (::IsZoomed(hwnd_)) return vbMaximized;
  return vbNormal;
}

void Form::SetWindowState(int state) {
  Load();
  if (!hwnd_ || state == WindowState()) return;
  bool visible = Visible();
  switch (state) {
    case vbMinimized:
      if (visible)
        ::ShowWindow(hwnd_, SW_MINIMIZE);
      else  // a hidden form is minimised where it is, and stays hidden
        ::SetWindowLongPtrW(hwnd_, GWL_STYLE, ::GetWindowLongPtrW(hwnd_, GWL_STYLE) | WS_MINIMIZE);
      break;
    case vbMaximized:
      ::ShowWindow(hwnd_, SW_SHOWMAXIMIZED);
      break;
    default:
      ::ShowWindow(hwnd_, SW_RESTORE);
      break;
  }
}

void Form::Refresh() {
  if (hwnd_)
    ::RedrawWindow(hwnd_, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW | RDW_ALLCHILDREN);
}

void Form::Move(int left, int top, int width, int height) {
  Load();
  float perPixel = Screen::TwipsPerPixelX();
  auto pixels = [perPixel](int twips) { return static_cast<int>(std::lround(static_cast<float>(twips) / perPixel)); };
  ::SetWindowPos(hwnd_, nullptr, pixels(left), pixels(top), pixels(width), pixels(height),
                 SWP_NOZORDER | SWP_NOACTIVATE);
}

void Form::SetPicture(const picture::Picture& picture) {
  picture_ = picture;
  InvalidateAll();
}

float Form::ScaleFromPixels(int pixels) {
  if (design_.scaleMode == ScaleMode::Pixels) return static_cast<float>(pixels);
  return static_cast<float>(pixels) * 1440.0f / static_cast<float>(dpi_);
}

int Form::ScaleToPixels(float value) const {
  if (design_.scaleMode == ScaleMode::Pixels) return static_cast<int>(std::lround(value));
  return static_cast<int>(std::lround(value * static_cast<float>(dpi_) / 1440.0f));
}

void Form::PopupMenu(const MenuItem& menu) {
  if (!hwnd_) return;
  handles::UniqueMenu popup(menu.BuildPopup());
  POINT at{};
  ::GetCursorPos(&at);
  ::TrackPopupMenu(popup.get(), 0, at.x, at.y, 0, hwnd_, nullptr);
  // So that the menu closes when the user clicks elsewhere next time.
  ::PostMessageA(hwnd_, WM_NULL, 0, 0);
}

std::vector<Windowed*> Form::TabStops() {
  std::vector<Windowed*> stops;
  for (Windowed* control : InTabOrder(*this)) {
    HWND w = control->hwnd();
    if (w && ::IsWindowVisible(w) && ::IsWindowEnabled(w) &&
        (::GetWindowLongA(w, GWL_STYLE) & WS_TABSTOP) && control->TakesTabStop())
      stops.push_back(control);
  }
  return stops;
}

bool Form::HandleTabKey(const MSG& msg) {
  if (msg.message != WM_KEYDOWN || msg.wParam != VK_TAB || ::GetKeyState(VK_CONTROL) < 0 ||
      ::GetKeyState(VK_MENU) < 0)
    return false;
  std::vector<Windowed*> stops = TabStops();
  if (stops.empty()) return true;
  bool back = ::GetKeyState(VK_SHIFT) < 0;
  HWND focus = ::GetFocus();
  auto at = std::find_if(stops.begin(), stops.end(), [focus](const Windowed* c) { return c->hwnd() == focus; });
  ShowKeyboardCues();
  if (at != stops.end() && (*at)->TabWithin(back)) return true;
  size_t count = stops.size(), index;
  if (at == stops.end()) {
    index = back ? count - 1 : 0;
  } else {
    size_t current = static_cast<size_t>(at - stops.begin());
    index = back ? (current + count - 1) % count : (current + 1) % count;
  }
  EnterStop(*stops[index], back);
  return true;
}

// The keys to a tab stop, on its first place (its last, going back), a text box's text selected.
void Form::EnterStop(Windowed& stop, bool back) {
  HWND next = stop.hwnd();
  stop.TabInto(back);
  ::SetFocus(next);
  char windowClass[16] = {};
  ::GetClassNameA(next, windowClass, sizeof windowClass);
  if (lstrcmpiA(windowClass, "Edit") == 0) ::SendMessageA(next, EM_SETSEL, 0, -1);
}

void Form::FocusAfter(const Windowed& control) {
  const std::vector<Windowed*> all = InTabOrder(*this), stops = TabStops();
  const size_t at = static_cast<size_t>(std::find(all.begin(), all.end(), &control) - all.begin());
  for (size_t step = 1; step <= all.size(); ++step) {
    Windowed* next = all[(at + step) % all.size()];
    if (next != &control && std::find(stops.begin(), stops.end(), next) != stops.end()) {
      EnterStop(*next, false);
      return;
    }
  }
  ::SetFocus(hwnd_);  // no control takes the keys: the form's window holds them
}

bool Form::HandleAccessKey(const MSG& msg) {
  if (msg.message != WM_SYSCHAR) return false;
  for (Windowed* control : InTabOrder(*this))
    if (control->TakeAccessKey(static_cast<wchar_t>(msg.wParam))) {
      ShowKeyboardCues();
      return true;
    }
  return false;
}

// The keyboard is in use: focus rectangles and access keys show, as in a dialog. The form
// keeps the state itself too: Wine's windows do not keep it.
void Form::ShowKeyboardCues() {
  if (keyboardCues_) return;
  keyboardCues_ = true;
  ::SendMessageA(hwnd_, WM_CHANGEUISTATE, MAKEWPARAM(UIS_CLEAR, UISF_HIDEFOCUS | UISF_HIDEACCEL), 0);
  ::RedrawWindow(hwnd_, nullptr, nullptr, RDW_INVALIDATE | RDW_ALLCHILDREN);
}

const MenuItem* Form::FindMenuItem(const std::vector<MenuItem*>& items, UINT id) const {
  for (const MenuItem* item : items) {
    if (item->Id() == id) return item;
    if (const MenuItem* found = FindMenuItem(item->Items(), id)) return found;
  }
  return nullptr;
}

bool Form::OnMenuCommand(UINT id) {
  const MenuItem* item = FindMenuItem(menus_, id);
  if (!item) return false;
  if (item->Enabled() && item->Click) item->Click();
  return true;
}

void Form::PaintBackground(HDC dc, const RECT& client) {
  ::FillRect(dc, &client, ::GetSysColorBrush(design_.backSysColor));
  if (picture_) picture_.Draw(dc, 0, 0, client);
}

void Form::PlaceChildren(Container& container) {
  for (Windowed* control : container.WindowedChildren()) {
    control->Place();
    if (auto* inner = dynamic_cast<Container*>(control)) PlaceChildren(*inner);
  }
}

LRESULT Form::HandleMessage(UINT message, WPARAM wParam, LPARAM lParam) {
  LRESULT result = 0;
  if (Form_Message(message, wParam, lParam, result)) return result;
  switch (message) {
    case WM_CLOSE:
      Unload(vbFormControlMenu);
      return 0;
    case WM_DESTROY:
      WindowDestroyed();
      return 0;
    case WM_SIZE:
      Form_Resize();
      return 0;
    case WM_DROPFILES: {
      // The drop is given back before the handler runs: it may ask the user something.
      std::vector<std::string> paths = DroppedFiles(handles::UniqueDrop(reinterpret_cast<HDROP>(wParam)));
      if (FilesDropped && !paths.empty()) FilesDropped(paths);
      return 0;
    }
    case WM_ACTIVATE:
      // Like a dialog, the form gives the focus back to the control that had it last.
      if (LOWORD(wParam) == WA_INACTIVE) {
        HWND focus = ::GetFocus();
        if (focus && ::IsChild(hwnd_, focus)) lastFocus_ = focus;
        return 0;
      }
      if (!HIWORD(wParam)) {  // not minimised
        HWND target = lastFocus_ && ::IsChild(hwnd_, lastFocus_) ? lastFocus_ : nullptr;
        if (!target) {
          std::vector<Windowed*> stops = TabStops();
          target = stops.empty() ? hwnd_ : stops.front()->hwnd();
        }
        ::SetFocus(target);
      }
      Form_Activate();
      return 0;
    case WM_COMMAND:
      if (lParam == 0 && HIWORD(wParam) == 0 && OnMenuCommand(LOWORD(wParam))) return 0;
      if (lParam == 0 && (LOWORD(wParam) == IDOK || LOWORD(wParam) == IDCANCEL)) {
        // Enter and Esc, as the dialog navigation reports them: the default or cancel button.
        std::vector<Windowed*> windowed;
        CollectWindowed(*this, windowed);
        for (Windowed* control : windowed)
          if (LOWORD(wParam) == IDOK ? control->IsDefaultButton() : control->IsCancelButton()) {
            control->OnCommand(BN_CLICKED);
            return 0;
          }
        if (LOWORD(wParam) == IDCANCEL) Form_Cancel();
        return 0;
      }
      break;
    case 0x02E0: {  // WM_DPICHANGED: follow the monitor's DPI, keeping the design in twips
      dpi_ = HIWORD(wParam);
      handles::UniqueFont previous = std::move(font_);  // in use by the controls until they are placed
      MakeFont();
      const RECT* suggested = reinterpret_cast<const RECT*>(lParam);
      if (design_.border == BorderStyle::Sizable) {  // the system's rectangle, the layout its own
        PlaceChildren(*this);
        ::SetWindowPos(hwnd_, nullptr, suggested->left, suggested->top, suggested->right - suggested->left,
                       suggested->bottom - suggested->top, SWP_NOZORDER | SWP_NOACTIVATE);
        Form_Resize();
        ::InvalidateRect(hwnd_, nullptr, FALSE);
        return 0;
      }
      if (design_.width <= 0) {  // sized by its own code (a borderless overlay)
        PlaceChildren(*this);
        return 0;
      }
      RECT rect = WindowRectFor(suggested->left, suggested->top, ToPixels(design_.width),
                                ToPixels(design_.height));
      ::SetWindowPos(hwnd_, nullptr, suggested->left, suggested->top, rect.right - rect.left,
                     rect.bottom - rect.top, SWP_NOZORDER | SWP_NOACTIVATE);
      FitClientToDesign(false);
      PlaceChildren(*this);
      ::InvalidateRect(hwnd_, nullptr, FALSE);
      return 0;
    }
    default:
      break;
  }
  return Container::HandleMessage(message, wParam, lParam);
}

}  // namespace forms
