#include "editorwindow/frmEditor.h"

#include <shellapi.h>

#include <algorithm>
#include <iterator>
#include <optional>

#include "editor/toolbox.h"
#include "editorwindow/frmResize.h"
#include "editorwindow/frmSurround.h"
#include "editorwindow/modAskSave.h"
#include "forms/app.h"
#include "picture/clipboard.h"

namespace {

const char* const kTitle = "Vellamoor Pictorel";
// The least widths of the toolbar's buttons in twips: a tool's, a command's, the line width's
// (its longest caption), a colour swatch's (square).
constexpr int kToolWidth = 960, kCommandWidth = 600, kWidthWidth = 1000, kSwatchWidth = 375;

// The colours a click picks for the line, Shift+click or a right click for the fill.
struct Swatch {
  const char* name;
  COLORREF colour;
};
constexpr Swatch kSwatches[] = {{"Black", RGB(0, 0, 0)},      {"White", RGB(255, 255, 255)}, {"Red", RGB(255, 0, 0)},
                                {"Orange", RGB(255, 128, 0)}, {"Yellow", RGB(255, 255, 0)},  {"Green", RGB(0, 160, 0)},
                                {"Blue", RGB(0, 0, 255)},     {"Purple", RGB(128, 0, 160)}};

bool Held(int key) { return ::GetKeyState(key) < 0; }

}  // namespace

frmEditor::frmEditor()
    // No title until it opens (ShowState): one made ahead, hidden, is never taken for the
    // main window, whose title a second start of the program looks for.
    : Form(forms::FormDesign{"", forms::BorderStyle::Sizable, true, true, 0, 0, 0, forms::StartUpPosition::Manual,
                             forms::ScaleMode::Pixels}) {
  AddButton("Select", "Select (Esc)", "Esc", true, [this] { PickTool(0); });
  toolKeys_.push_back(0);
  for (const editor::Tool& tool : editor::Tools()) {
    const char key = tool.key;
    AddButton(tool.name, std::string(tool.name) + " (" + key + ")", std::string(1, key), true,
              [this, key] { PickTool(key); });
    toolKeys_.push_back(key);
  }
  AddButton("Crop", "Crop (C, then Enter)", "C", true, [this] { PickTool(editor::kCropKey); });
  toolKeys_.push_back(editor::kCropKey);
  toolbar.EndGroup();  // the tools apart from the commands
  const Command commands[] = {
      {"Undo", "Undo", "Ctrl+Z", [this] { canvas.Document().Undo(), Edited(); }},
      {"Redo", "Redo", "Ctrl+Y", [this] { canvas.Document().Redo(), Edited(); }},
      {"Delete", "Delete", "Del", [this] { Delete(); }},
      {"Front", "Bring to Front", "Page Up", [this] { Restack(true); }},
      {"Back", "Send to Back", "Page Down", [this] { Restack(false); }},
      {"Rotate Left", "Rotate Left", "Ctrl+Shift+R", [this] { Turn(false); }},
      {"Rotate Right", "Rotate Right", "Ctrl+R", [this] { Turn(true); }},
      {"Resize...", "Resize the Picture", "Ctrl+Shift+W", [this] { Resize(); }},
      {"Border...", "Border around the Picture", "Ctrl+Shift+B", [this] { Border(); }},
      {"Shadow...", "Drop Shadow under the Picture", "Ctrl+Shift+D", [this] { Shadow(); }},
      {"-", "Zoom Out", "Ctrl+Minus", [this] { ZoomStep(false); }},
      {"+", "Zoom In", "Ctrl+Plus", [this] { ZoomStep(true); }},
      {"Fit", "Fit in the Window", "Ctrl+0", [this] { canvas.Fit(); }},
      {"1:1", "Actual Size", "Ctrl+1", [this] { canvas.ZoomTo(1); }},
      {"Copy", "Copy the Picture", "Ctrl+C", [this] { CopyPicture(); }},
      {"Save", "Save", "Ctrl+S", [this] { Save(); }},
      {"Colour...", "Line Colour of the Tool and the Selection", "", [this] { ChooseColour(false); },
       editor::kLineColour},
      {"Fill Colour...", "Fill Colour of the Tool and the Selection", "", [this] { ChooseColour(true); },
       editor::kFillColour},
      {"Fill", "Fill On or Off", "",
       [this] { Restyle(editor::kFillOnOff, [](editor::Style& s) { s.filled = !s.filled; }); }, editor::kFillOnOff},
      {"Font...", "Font of the Tool and the Selection", "", [this] { ChooseFont(); }, editor::kFont},
      {"Thinner", "Thinner Line", "[", [this] { StepWidth(-1); }, editor::kWidth},
      {"Thicker", "Thicker Line", "]", [this] { StepWidth(1); }, editor::kWidth},
  };
  for (const Command& command : commands) {
    const size_t button =
        AddButton(command.caption, command.key[0] ? std::string(command.name) + " (" + command.key + ")" : command.name,
                  command.key, false, command.run);
    if (command.parts) styleButtons_.emplace_back(button, command.parts);
  }
  // The line width shows on its button; a click gives it the keys, and the wheel then steps it.
  widthButton_ = toolbar.Add(forms::ToolbarButton{
      "Width", "Line Width", "", false, kWidthWidth,
      [this](bool) {
        if (canvas.IsOpen()) toolbar.Focus(widthButton_);
      },
      CLR_NONE, "Line Width: the mouse wheel while it has the keys; [ thinner, ] thicker", nullptr,
      [this](int notches) {
        if (canvas.IsOpen()) StepWidth(notches);
      }});
  styleButtons_.emplace_back(widthButton_, editor::kWidth);
  toolbar.EndGroup();
  for (const Swatch& swatch : kSwatches) {
    const COLORREF colour = swatch.colour;
    const std::string name = swatch.name;
    const size_t button = toolbar.Add(
        forms::ToolbarButton{"", name, "", false, kSwatchWidth,
                             Pressed([this, colour] { SwatchClicked(Held(VK_SHIFT), colour); }), colour,
                             name + ": Line Colour (Shift+Click or Right Click: Fill Colour)",
                             [run = Pressed([this, colour] { SetColour(true, colour); })] { run(false); }});
    styleButtons_.emplace_back(button, editor::kLineColour | editor::kFillColour);
  }
  canvas.Changed = [this] { ShowState(); };
}

frmEditor::~frmEditor() = default;

namespace {

std::unique_ptr<frmEditor>& Ahead() {
  static std::unique_ptr<frmEditor> ahead;
  return ahead;
}

}  // namespace

std::unique_ptr<frmEditor> frmEditor::Take() {
  std::unique_ptr<frmEditor> editor = std::move(Ahead());
  return editor && editor->Loaded() ? std::move(editor) : std::make_unique<frmEditor>();
}

// A window and its toolbar take about as long to make as the picture takes to show.
void frmEditor::MakeAhead(HMONITOR monitor) {
  if (Ahead()) return;
  auto editor = std::make_unique<frmEditor>();
  editor->Load();
  if (!editor->Loaded()) return;
  // Sized and laid out already for the likeliest opening there: an opening at that place only
  // shows it.
  if (!monitor) monitor = ::MonitorFromPoint(POINT{0, 0}, MONITOR_DEFAULTTOPRIMARY);
  MONITORINFO info{};
  info.cbSize = sizeof info;
  if (::GetMonitorInfoA(monitor, &info))
    editor->MoveTo(editor->PlaceOn(monitor, SIZE{info.rcMonitor.right - info.rcMonitor.left,
                                                 info.rcMonitor.bottom - info.rcMonitor.top}));
  Ahead() = std::move(editor);
}

void frmEditor::DropAhead() {
  if (std::unique_ptr<frmEditor> editor = std::move(Ahead())) editor->Discard();
}

// `tip` names the button with its key, as its tooltip and a screen reader say it; `key` is that
// key alone, the shortcut a reader reports.
size_t frmEditor::AddButton(const char* caption, const std::string& tip, const std::string& key, bool tool,
                            std::function<void()> run) {
  return toolbar.Add(
      forms::ToolbarButton{caption, tip, key, tool, tool ? kToolWidth : kCommandWidth, Pressed(std::move(run))});
}

// What a button runs: a click leaves the keys with the canvas, where the pointer works; a key
// pressed on the button leaves them with the button, the keyboard's user goes on from there
// (the tool keys work everywhere in the window).
std::function<void(bool)> frmEditor::Pressed(std::function<void()> run) {
  return [this, run = std::move(run)](bool byKeyboard) {
    if (!canvas.IsOpen()) return;
    run();
    if (canvas.hwnd() && Loaded() && !byKeyboard) ::SetFocus(canvas.hwnd());
  };
}

bool frmEditor::Open(const picture::Picture& picture, Source source, HMONITOR monitor, std::string& problem,
                     const std::string& name) {
  Load();
  if (!hwnd() || !canvas.Open(picture, problem)) {
    if (problem.empty()) problem = "The editor's window could not be made.";
    Discard();
    return false;
  }
  // Told now: a window made ahead was made before anyone said what a drop on it does.
  ::DragAcceptFiles(hwnd(), FilesDropped ? TRUE : FALSE);
  source_ = source;
  name_ = name;
  everSaved_ = false;
  discarding_ = false;
  canvas.Interaction().SetTool(0);
  const SIZE size{canvas.Document().Width(), canvas.Document().Height()};
  MoveTo(PlaceOn(monitor, size));
  ReadStyles();  // at the DPI of the monitor it is on now
  Form_Resize();
  RECT whole{};
  ::GetWindowRect(canvas.hwnd(), &whole);
  if (size.cx > whole.right - whole.left || size.cy > whole.bottom - whole.top) canvas.Fit();
  ShowState();
  Show();
  ::SetForegroundWindow(hwnd());
  ::SetFocus(canvas.hwnd());
  return true;
}

// The window's rectangle on `monitor` for a picture of `picture` pixels: the picture's size
// with the toolbar where that fits the work area, the work area where it does not; centred on it.
RECT frmEditor::PlaceOn(HMONITOR monitor, SIZE picture) {
  MONITORINFO info{};
  info.cbSize = sizeof info;
  if (!monitor || !::GetMonitorInfoA(monitor, &info))
    ::SystemParametersInfoA(SPI_GETWORKAREA, 0, &info.rcWork, 0);
  const RECT work = info.rcWork;
  // Moved there first, unless it is there: the window takes that monitor's DPI before its
  // frame is measured. Its size stays: its toolbar is laid out once, at the size it is given.
  if (::MonitorFromWindow(hwnd(), MONITOR_DEFAULTTONULL) != monitor)
    ::SetWindowPos(hwnd(), nullptr, work.left, work.top, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
  RECT window{}, client{};
  ::GetWindowRect(hwnd(), &window);
  ::GetClientRect(hwnd(), &client);
  const int frameX = (window.right - window.left) - client.right, frameY = (window.bottom - window.top) - client.bottom;
  const int workWidth = work.right - work.left, workHeight = work.bottom - work.top;
  // No room for scroll bars: the picture shows whole at actual size, or fitted, without them.
  const int width = std::clamp(static_cast<int>(picture.cx) + frameX, std::min(workWidth, ToPixels(9600)), workWidth);
  const int bar = toolbar.HeightFor(width - frameX);
  const int height = std::clamp(static_cast<int>(picture.cy) + frameY + bar, std::min(workHeight, ToPixels(4500)),
                                workHeight);
  const int left = work.left + (workWidth - width) / 2, top = work.top + (workHeight - height) / 2;
  return RECT{left, top, left + width, top + height};
}

// Moves and sizes the window to `place`, unless it is there already.
void frmEditor::MoveTo(const RECT& place) {
  RECT now{};
  ::GetWindowRect(hwnd(), &now);
  if (!::EqualRect(&now, &place))
    ::SetWindowPos(hwnd(), nullptr, place.left, place.top, place.right - place.left, place.bottom - place.top,
                   SWP_NOZORDER | SWP_NOACTIVATE);
}

// The toolbar's buttons in rows from the left, as many rows as the width needs; the canvas under them.
void frmEditor::Form_Resize() {
  if (!Loaded() || !canvas.hwnd()) return;
  RECT client{};
  ::GetClientRect(hwnd(), &client);
  // Once for each size and scale: an opening sizes the window and lays it out again.
  const LaidOut now{client.right, client.bottom, Dpi()};
  if (now.width == laidOut_.width && now.height == laidOut_.height && now.dpi == laidOut_.dpi) return;
  laidOut_ = now;
  const int top = toolbar.HeightFor(client.right);
  ::SetWindowPos(toolbar.hwnd(), nullptr, 0, 0, client.right, top, SWP_NOZORDER | SWP_NOACTIVATE);
  ::SetWindowPos(canvas.hwnd(), nullptr, 0, top, client.right, std::max(0L, client.bottom - top),
                 SWP_NOZORDER | SWP_NOACTIVATE);
}

void frmEditor::Form_Load() {
  laidOut_ = LaidOut{};  // a new toolbar, at no size yet
}

bool frmEditor::Form_Message(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result) {
  if (message == WM_QUERYENDSESSION) {
    // The session ends: asked as a close is; Cancel keeps the session. One that cannot wait
    // gets no question, which would end with it, perhaps while a file was half written.
    if (lParam & ENDSESSION_CRITICAL) {
      result = TRUE;
      return true;
    }
    int cancel = 0;
    Form_QueryUnload(cancel, forms::vbAppWindows);
    result = cancel ? FALSE : TRUE;
    return true;
  }
  if (message == 0x02E0) {  // WM_DPICHANGED: the form follows it after this
    FollowScale(HIWORD(wParam));
    return false;
  }
  if (message == WM_GETMINMAXINFO) {
    auto* limits = reinterpret_cast<MINMAXINFO*>(lParam);
    limits->ptMinTrackSize = POINT{ToPixels(6000), ToPixels(4500)};
    result = 0;
    return true;
  }
  return false;
}

bool frmEditor::Unsaved() const {
  if (!canvas.IsOpen()) return false;
  return (source_ == Source::NewCapture && !everSaved_) || canvas.Document().Modified();
}

bool frmEditor::Write() {
  if (!canvas.IsOpen() || !SaveCapture) return false;
  canvas.CancelDrag();
  std::string problem;
  picture::Picture picture = canvas.Composite().ToPicture(canvas.Document(), problem);
  if (!picture) {
    forms::MsgBox(problem, MB_OK | MB_ICONEXCLAMATION, kTitle);
    return false;
  }
  if (!SaveCapture(picture)) return false;
  canvas.Document().MarkSaved();
  everSaved_ = true;
  return true;
}

bool frmEditor::Save() { return Write() && Unload(forms::vbFormCode); }

void frmEditor::CopyPicture() {
  if (!canvas.IsOpen()) return;
  std::string problem;
  picture::Picture picture = canvas.Composite().ToPicture(canvas.Document(), problem);
  if (!picture) {
    forms::MsgBox(problem, MB_OK | MB_ICONEXCLAMATION, kTitle);
    return;
  }
  picture::CopyToClipboard(picture, hwnd());
}

void frmEditor::Discard() {
  discarding_ = true;
  Unload(forms::vbFormCode);
  discarding_ = false;
}

void frmEditor::Form_QueryUnload(int& cancel, int /*unloadMode*/) {
  if (discarding_ || !Unsaved()) return;
  canvas.CancelDrag();
  switch (modAskSave::Ask(hwnd(), source_ == Source::NewCapture ? "Save this capture?"
                                                                 : "Save your changes as a new capture?")) {
    case IDYES:
      if (!Write()) cancel = 1;
      break;
    case IDNO:
      break;
    default:
      cancel = 1;
      break;
  }
}

void frmEditor::Form_Unload(int& /*cancel*/) {
  canvas.Close();  // the pictures go now; the form itself when its owner lets it go
}

void frmEditor::PickTool(char key) {
  canvas.CancelDrag();
  canvas.Interaction().SetTool(key);
  ShowState();
}

// After an edit from a key or a button: the changed pixels shown again, the buttons' state,
// and why a step that changes the whole picture could not be taken.
void frmEditor::Edited() {
  canvas.ShowChanges();
  const std::string problem = canvas.Document().TakeProblem();
  if (!problem.empty()) forms::MsgBox(problem, MB_OK | MB_ICONEXCLAMATION, kTitle);
}

void frmEditor::ChangePicture(const std::function<void(editor::Document&)>& change) {
  if (!canvas.IsOpen()) return;  // closed while its dialog was open
  canvas.CancelDrag();
  if (canvas.Interaction().ToolKey() == editor::kCropKey) canvas.Interaction().SetTool(editor::kCropKey);
  change(canvas.Document());
  Edited();
}

void frmEditor::Turn(bool clockwise) {
  ChangePicture([clockwise](editor::Document& document) { document.Turn(clockwise); });
}

void frmEditor::Resize() {
  canvas.CancelDrag();
  const std::optional<SIZE> size =
      frmResize::Ask(hwnd(), SIZE{canvas.Document().Width(), canvas.Document().Height()});
  if (size) ChangePicture([&](editor::Document& document) { document.Resize(size->cx, size->cy); });
}

// A border in the line colour of the tool (of the rectangle with none picked).
void frmEditor::Border() {
  canvas.CancelDrag();
  const char tool = canvas.Interaction().ToolKey();
  const COLORREF line = canvas.Interaction().StyleOf(editor::ToolFor(tool) ? tool : 'R').line;
  const std::optional<frmSurround::Choice> border =
      frmSurround::Ask(hwnd(), frmSurround::Kind::Border, {borderWidth_, line});
  if (!border) return;
  borderWidth_ = border->size;
  ChangePicture([&](editor::Document& document) { document.Border(border->size, border->colour); });
}

void frmEditor::Shadow() {
  canvas.CancelDrag();
  const std::optional<frmSurround::Choice> shadow =
      frmSurround::Ask(hwnd(), frmSurround::Kind::Shadow, {shadowSize_, shadowBackground_});
  if (!shadow) return;
  shadowSize_ = shadow->size;
  shadowBackground_ = shadow->colour;
  ChangePicture([&](editor::Document& document) { document.Shadow(shadow->size, shadow->colour); });
}

// Enter with Crop: the picture cropped to the frame; false without one.
bool frmEditor::ApplyCrop() {
  canvas.CancelDrag();
  if (!canvas.Interaction().ApplyCrop()) return false;
  Edited();
  return true;
}

void frmEditor::Delete() {
  editor::Document& document = canvas.Document();
  document.Delete(std::vector<editor::MarkId>(document.Selection()));
  Edited();
}

void frmEditor::Restack(bool toFront) {
  editor::Document& document = canvas.Document();
  const std::vector<editor::MarkId> selection = document.Selection();
  if (toFront)
    document.BringToFront(selection);
  else
    document.SendToBack(selection);
  Edited();
}

void frmEditor::Nudge(int dx, int dy) {
  canvas.Interaction().Nudge(dx, dy);
  Edited();
}

void frmEditor::ZoomStep(bool in) {
  const double zoom = canvas.View().Zoom();
  canvas.ZoomTo(in ? editor::View::StepIn(zoom) : editor::View::StepOut(zoom));
}

// The checked tool, what can be undone and done again, the scale in the title.
void frmEditor::ShowState() {
  if (!Loaded() || !canvas.IsOpen()) return;
  // Called on every pointer move of a drag: only what changed is set, nothing repaints else.
  const char tool = canvas.Interaction().ToolKey();
  for (size_t i = 0; i < toolKeys_.size(); ++i) toolbar.SetChecked(i, toolKeys_[i] == tool);
  editor::Document& document = canvas.Document();
  const bool selected = !document.Selection().empty();
  const bool enabled[] = {document.CanUndo(), document.CanRedo(), selected, selected, selected};
  for (size_t i = 0; i < std::size(enabled); ++i) toolbar.SetEnabled(toolKeys_.size() + i, enabled[i]);
  ShowStyle();
  const std::wstring title = forms::Widen(std::string(kTitle) + " - " + (name_.empty() ? "" : name_ + " - ") +
                                          std::to_string(document.Width()) + " x " +
                                          std::to_string(document.Height()) + " - " +
                                          std::to_string(static_cast<int>(canvas.View().Zoom() * 100 + 0.5)) + "%");
  wchar_t shown[128] = {};
  ::GetWindowTextW(hwnd(), shown, static_cast<int>(std::size(shown)));
  if (title != shown) ::SetWindowTextW(hwnd(), title.c_str());
}

bool frmEditor::ToolbarFocused() const { return toolbar.hwnd() && ::GetFocus() == toolbar.hwnd(); }

bool frmEditor::Form_KeyPreview(const MSG& msg) {
  if (msg.message != WM_KEYDOWN || !canvas.IsOpen()) return false;
  const WPARAM key = msg.wParam;
  const bool control = Held(VK_CONTROL), shift = Held(VK_SHIFT);
  if (Held(VK_MENU)) return false;
  if (canvas.Typing()) {
    // Keys make characters on the picture and move the caret in them; Esc ends the typing;
    // Ctrl+A, the clipboard's keys with words selected, are the words'.
    if (key == VK_ESCAPE) {
      canvas.EndTyping();
      return true;
    }
    if (canvas.TypingKey(key, control, shift)) return true;
    if (!control) return false;
  }
  if (control) {
    switch (key) {
      case 'Z': canvas.CancelDrag(), canvas.Document().Undo(), Edited(); return true;
      case 'Y': canvas.CancelDrag(), canvas.Document().Redo(), Edited(); return true;
      case 'S': Save(); return true;
      case 'C': CopyPicture(); return true;
      case 'A': canvas.Document().SelectAll(), PickTool(0), Edited(); return true;
      case 'R': Turn(!shift); return true;
      case 'W': if (!shift) return false; Resize(); return true;
      case 'B': if (!shift) return false; Border(); return true;
      case 'D': if (!shift) return false; Shadow(); return true;
      case VK_OEM_PLUS: case VK_ADD: ZoomStep(true); return true;
      case VK_OEM_MINUS: case VK_SUBTRACT: ZoomStep(false); return true;
      case '0': case VK_NUMPAD0: canvas.Fit(); return true;
      case '1': case VK_NUMPAD1: canvas.ZoomTo(1); return true;
      default: return false;
    }
  }
  const int step = shift ? 10 : 1;
  const bool onToolbar = ToolbarFocused();
  switch (key) {
    case VK_ESCAPE:
      if (canvas.Dragging()) canvas.CancelDrag(); else PickTool(0);
      return true;
    case VK_DELETE: Delete(); return true;
    case VK_RETURN: return !onToolbar && ApplyCrop();  // a focused button takes its Enter
    // The arrows move among the toolbar's buttons while it has the keys.
    case VK_LEFT: if (onToolbar) return false; Nudge(-step, 0); return true;
    case VK_RIGHT: if (onToolbar) return false; Nudge(step, 0); return true;
    case VK_UP: if (onToolbar) return false; Nudge(0, -step); return true;
    case VK_DOWN: if (onToolbar) return false; Nudge(0, step); return true;
    case VK_OEM_4: StepWidth(-1); return true;
    case VK_OEM_6: StepWidth(1); return true;
    case VK_PRIOR: Restack(true); return true;
    case VK_NEXT: Restack(false); return true;
    default: break;
  }
  if (key < 'A' || key > 'Z' || shift) return false;
  if (editor::ToolFor(static_cast<char>(key)) || key == editor::kCropKey) {
    PickTool(static_cast<char>(key));
    return true;
  }
  return false;
}
