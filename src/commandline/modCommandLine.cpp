#include "commandline/modCommandLine.h"

#include <windows.h>
#include <shellapi.h>

#include "capture/modKestrand.h"
#include "forms/app.h"
#include "save/modBrowse.h"
#include "selection/frmCaptureRectangle.h"

namespace modCommandLine {

namespace {

// What /png writes.
const modBrowse::FileType* FileTypeFor(bool png) {
  return png ? &modBrowse::PngFile : &modBrowse::BitmapFile;
}

// One line: the system's words may hold line breaks of their own.
std::string OneLine(std::string text) {
  for (char& c : text)
    if (c == '\r' || c == '\n') c = ' ';
  return text;
}

int Fail(Console& console, const std::string& text) {
  console.Err(OneLine(text) + "\n");
  return ExitFailure;
}

bool IsFolder(const std::string& path) {
  DWORD attributes = ::GetFileAttributesW(forms::Widen(path).c_str());
  return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY);
}

// Waits, answering the messages of this thread meanwhile: a program that sends to every
// window is never kept waiting on ours.
void Wait(int ms) {
  for (DWORD start = ::GetTickCount();;) {
    DWORD elapsed = ::GetTickCount() - start;
    if (elapsed >= static_cast<DWORD>(ms)) return;
    ::MsgWaitForMultipleObjects(0, nullptr, FALSE, static_cast<DWORD>(ms) - elapsed, QS_ALLINPUT);
    forms::DoEvents();
  }
}

// The window in front, or no picture with the reason there is none to capture.
picture::Picture GrabWindowInFront(std::string& problem) {
  picture::Picture picture = modKestrand::GrabForegroundWindow();
  if (!picture) problem = modKestrand::LastGrabProblem("There is no window in front to capture.");
  return picture;
}

// The overlay over the frozen screen, run until it closes: the rectangle the user let go
// of, or nothing when it was cancelled.
picture::Picture SelectArea(std::string& problem) {
  frmCaptureRectangle& overlay = frmCaptureRectangle::Instance();
  picture::Picture selected;
  overlay.TakeCapture = [&selected](const picture::Picture& picture) { selected = picture; };
  if (!overlay.FreezeScreen()) {
    problem = modKestrand::LastGrabProblem();
    return picture::Picture{};
  }
  overlay.Show();
  ::SetForegroundWindow(overlay.hwnd());  // its keys, Esc among them
  forms::RunMessageLoop();                 // ends when the overlay, our one form, unloads
  overlay.TakeCapture = nullptr;
  overlay.SetPicture(picture::Picture{});
  if (!selected) problem = modKestrand::LastGrabProblem("the selection was cancelled.");
  return selected;
}

picture::Picture Take(Target target, std::string& problem) {
  switch (target) {
    case Target::Screen: {
      picture::Picture picture = modKestrand::GrabEntireScreen();
      if (!picture) problem = modKestrand::LastGrabProblem();
      return picture;
    }
    case Target::Window: return GrabWindowInFront(problem);
    case Target::Area: return SelectArea(problem);
  }
  return picture::Picture{};
}

}  // namespace

std::string FullPath(const std::string& path) {
  std::wstring given = path.empty() ? L"." : forms::Widen(path);
  DWORD length = ::GetFullPathNameW(given.c_str(), 0, nullptr, nullptr);
  if (length == 0) return path;
  std::wstring full(length, L'\0');
  length = ::GetFullPathNameW(given.c_str(), length, full.data(), nullptr);
  full.resize(length);
  return forms::Narrow(full.c_str());
}

std::vector<std::string> Arguments() {
  int count = 0;
  LPWSTR* wide = ::CommandLineToArgvW(::GetCommandLineW(), &count);
  std::vector<std::string> args;
  for (int i = 1; wide && i < count; ++i) args.push_back(forms::Narrow(wide[i]));
  ::LocalFree(wide);
  return args;
}

int Run(const std::vector<std::string>& args) {
  Console console;
  return Execute(Parse(args), console);
}

int Execute(const Request& request, Console& console) {
  if (request.kind == Request::Kind::Help) {
    console.Out(Usage);
    return ExitSuccess;
  }
  if (request.kind == Request::Kind::Bad) {
    console.Err(request.problem + "\n\n" + Usage);
    return ExitUsage;
  }

  std::string folder = FullPath(request.folder);
  const modBrowse::FileType* type = FileTypeFor(request.png);
  // What can be told before the capture is told before it, not after a wait or a drag.
  std::string first = modBrowse::FilePath(folder, request.name, 0, type->extension);
  if (!IsFolder(folder)) return Fail(console, "Could not write " + first + ": there is no folder " + folder + ".");
  std::string nameProblem = modBrowse::NameProblem(request.name, 0);
  if (!nameProblem.empty()) return Fail(console, "Could not write " + first + ": " + nameProblem);

  Wait(request.delayMs);
  std::string problem;
  picture::Picture picture = Take(request.target, problem);
  if (!picture) return Fail(console, "Nothing was written to " + folder + ": " + problem);

  modBrowse::NumberedSave saved = modBrowse::SaveNumbered(picture, folder, request.name, 0, *type);
  if (!saved.ok)
    return Fail(console, "Could not write " + saved.path + ": " +
                             (saved.refusal.empty() ? saved.reason : saved.refusal));
  console.Out(saved.path + "\n");
  return ExitSuccess;
}

}  // namespace modCommandLine
