// The command line as a script meets it: the real program started by this console program
// with its output on pipes; its exit code, what it prints, the files it writes and the
// windows it shows.
#include <gtest/gtest.h>

#include <functional>
#include <memory>

#include "commandline/Arguments.h"
#include "forms/app.h"
#include "support/testing.h"

using namespace testing_support;
using forms::Widen;

namespace {

// One argument as CommandLineToArgvW reads it back.
std::wstring Quoted(const std::wstring& arg) {
  // Arguments with no space, tab or quote pass through unchanged; anything else, including the
  // empty argument, is wrapped in quotes. Backslashes are counted rather than copied, because
  // their meaning depends on what follows them: for example, a\"b becomes "a\\\"b".
  if (!arg.empty() && arg.find_first_of(L" \t\"") == std::wstring::npos) return arg;
  std::wstring quoted = L"\"";
  size_t backslashes = 0;
  for (wchar_t c : arg) {
    if (c == L'\\') {
      ++backslashes;
    } else {
      // Backslashes before a quote are doubled, plus one more to escape the quote itself (one
      // backslash then a quote gives three backslashes and the quote). Backslashes before any
      // other character stay literal, at their own count.
      quoted.append(c == L'"' ? backslashes * 2 + 1 : backslashes, L'\\');
      backslashes = 0;
    }
    // A backslash is never copied here; it leaves the loop only through the counts above and
    // below.
    if (c != L'\\') quoted += c;
  }
  // Trailing backslashes come right before the closing quote, so they are doubled; otherwise the
  // last one would escape that quote and merge this argument with the next.
  quoted.append(backslashes * 2, L'\\');
  return quoted + L"\"";
}

// The exit code starts as STILL_ACTIVE, so a program that never started (Finish returns at once)
// or that is still running reports no real exit code.
struct Outcome {
  DWORD exitCode = STILL_ACTIVE;
  std::string out, err;
};

// vmPictorel.exe, the one beside this program, started with `args` in `folder`.
class Program {
 public:
  // Pipes of ours; no console and no handles; whatever this program has (its console).
  enum class Output { Pipes, None, Inherited };
  // The program's path comes first on the command line, then each argument quoted. In Pipes mode
  // the child gets the write ends as its standard output and error; handle inheritance is on only
  // in this mode.
  explicit Program(const std::vector<std::string>& args, const std::string& folder = "",
                   Output output = Output::Pipes) {
    std::wstring line = Quoted(Widen(forms::App::Path() + "\\vmPictorel.exe"));
    for (const std::string& arg : args) line += L" " + Quoted(Widen(arg));
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    DWORD flags = 0;
    // The pipe is made inheritable as a whole, then the read ends are made non-inheritable, so
    // that only the write ends reach the child.
    if (output == Output::Pipes) {
      SECURITY_ATTRIBUTES inherit{sizeof inherit, nullptr, TRUE};
      ::CreatePipe(&outRead_, &startup.hStdOutput, &inherit, 0);
      ::CreatePipe(&errRead_, &startup.hStdError, &inherit, 0);
      ::SetHandleInformation(outRead_, HANDLE_FLAG_INHERIT, 0);
      ::SetHandleInformation(errRead_, HANDLE_FLAG_INHERIT, 0);
      startup.dwFlags = STARTF_USESTDHANDLES;
    } else if (output == Output::None) {
      // DETACHED_PROCESS gives the child no console. Inherited mode sets neither flag, so the
      // child shares this program's console.
      flags = DETACHED_PROCESS;
    }
    std::wstring directory = Widen(folder);
    // An empty folder passes null, so the child starts in this process's current directory.
    ok_ = ::CreateProcessW(nullptr, line.data(), nullptr, nullptr, output == Output::Pipes, flags, nullptr,
                           folder.empty() ? nullptr : directory.c_str(), &startup, &process_);
    // Our copies of the write ends are closed once the child holds its own, so that reading a pipe
    // ends when the child exits instead of blocking forever.
    if (startup.hStdOutput) ::CloseHandle(startup.hStdOutput);
    if (startup.hStdError) ::CloseHandle(startup.hStdError);
    EXPECT_TRUE(ok_) << "the program did not start";
  }
  ~Program() {
    // A child still running when the test ends is ended with exit code 99. Null handles, left by a
    // failed start or by a mode without pipes, are skipped.
    if (ok_ && ::WaitForSingleObject(process_.hProcess, 0) == WAIT_TIMEOUT) ::TerminateProcess(process_.hProcess, 99);
    for (HANDLE h : {outRead_, errRead_, process_.hProcess, process_.hThread})
      if (h) ::CloseHandle(h);
  }
  Program(const Program&) = delete;
  Program& operator=(const Program&) = delete;

  bool Running() const { return ok_ && ::WaitForSingleObject(process_.hProcess, 0) == WAIT_TIMEOUT; }

  // Its shown top-level windows.
  std::vector<HWND> ShownWindows() const { return Windows(true); }
  // Any top-level window of its titled as the main window, shown or not.
  bool HasMainWindow() const {
    // Windows of every visibility are checked, so a main window that was made but never shown
    // still counts. The title must match exactly.
    for (HWND w : Windows(false)) {
      char title[64] = {};
      ::GetWindowTextA(w, title, sizeof title);
      if (std::string(title) == "Vellamoor Pictorel") return true;
    }
    return false;
  }

  // Waits, pumping this program's own windows, until `done` or `ms` passed; answers `done()`.
  bool WaitFor(const std::function<bool()>& done, int ms = 10000) const {
    // The DWORD subtraction stays correct across a GetTickCount wrap. The condition is checked
    // again after the loop, so the answer reflects the state at the moment of return.
    for (DWORD start = ::GetTickCount(); !done() && ::GetTickCount() - start < static_cast<DWORD>(ms);) Pump(20);
    return done();
  }

  // Both pipes are read only after the child has ended. In None and Inherited modes the read
  // handles are null, so out and err stay empty.
  Outcome Finish(int ms = 20000) {
    Outcome outcome;
    if (!ok_) return outcome;
    WaitFor([this] { return !Running(); }, ms);
    EXPECT_FALSE(Running()) << "the program did not end";
    ::GetExitCodeProcess(process_.hProcess, &outcome.exitCode);
    outcome.out = ReadAll(outRead_);
    outcome.err = ReadAll(errRead_);
    return outcome;
  }

 private:
  // Reading stops when ReadFile fails, which is how a pipe whose every writer has closed reports
  // its end, or when it returns zero bytes.
  static std::string ReadAll(HANDLE pipe) {
    std::string text;
    char buffer[4096];
    DWORD read = 0;
    while (pipe && ::ReadFile(pipe, buffer, sizeof buffer, &read, nullptr) && read > 0) text.append(buffer, read);
    return text;
  }
  // Carries the process id and the collected windows through EnumWindows' LPARAM.
  struct Search {
    DWORD pid;
    bool shownOnly;
    std::vector<HWND> found;
  };
  // Always returns TRUE, so every top-level window is visited.
  static BOOL CALLBACK Collect(HWND w, LPARAM p) {
    auto* s = reinterpret_cast<Search*>(p);
    DWORD pid = 0;
    ::GetWindowThreadProcessId(w, &pid);
    if (pid == s->pid && (!s->shownOnly || ::IsWindowVisible(w))) s->found.push_back(w);
    return TRUE;
  }
  std::vector<HWND> Windows(bool shownOnly) const {
    Search search{process_.dwProcessId, shownOnly, {}};
    ::EnumWindows(Collect, reinterpret_cast<LPARAM>(&search));
    return search.found;
  }

  HANDLE outRead_ = nullptr, errRead_ = nullptr;
  PROCESS_INFORMATION process_{};
  BOOL ok_ = FALSE;
};

// Runs with pipes and blocks until the program ends or 20 seconds pass.
Outcome RunProgram(const std::vector<std::string>& args, const std::string& folder = "") {
  Program program(args, folder);
  return program.Finish();
}

// The usage with the line breaks a Windows console program writes.
std::string WithCrLf(const std::string& text) {
  // Turns each \n into \r\n: "a\nb" gives "a\r\nb". A \r already present is kept, so "\r\n" in the
  // input would give "\r\r\n".
  std::string out;
  for (char c : text) out += c == '\n' ? std::string("\r\n") : std::string(1, c);
  return out;
}

// Every pixel of the file at (x, y) and on, over width x height, is the pattern from (px, py) on.
void ExpectPattern(const Pixels& file, int x, int y, int width, int height, int px, int py) {
  // The size checks come first, so that the region read stays inside the file. Each pixel that
  // differs from PatternColor, with the pattern offset by (px, py), counts once.
  ASSERT_GE(file.width, x + width);
  ASSERT_GE(file.height, y + height);
  int wrong = 0;
  for (int j = 0; j < height; ++j)
    for (int i = 0; i < width; ++i) wrong += file.at(x + i, y + j) != PatternColor(px + i, py + j);
  EXPECT_EQ(wrong, 0) << "pixels that differ from the pattern";
}

// What the system says for an error code, as one line.
std::string SystemWords(DWORD error) {
  char text[256] = {};
  // FormatMessageA returns the length without the terminator, and zero on failure, which gives an
  // empty string.
  DWORD length = ::FormatMessageA(FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, nullptr, error, 0,
                                  text, sizeof text, nullptr);
  std::string words(text, length);
  while (!words.empty() && (words.back() == '\n' || words.back() == '\r' || words.back() == ' ')) words.pop_back();
  return words;
}

// The overlay of a running program: its one shown window, once it covers the screen.
HWND WaitForOverlay(const Program& program) {
  // The result is null if, within WaitFor's 10-second default, the program never has exactly one
  // shown window reaching from 0,0 past the primary screen's width and height.
  HWND overlay = nullptr;
  program.WaitFor([&] {
    std::vector<HWND> shown = program.ShownWindows();
    RECT r{};
    overlay = shown.size() == 1 && ::GetWindowRect(shown[0], &r) && r.left <= 0 && r.top <= 0 &&
                      r.right >= ::GetSystemMetrics(SM_CXSCREEN) && r.bottom >= ::GetSystemMetrics(SM_CYSCREEN)
                  ? shown[0]
                  : nullptr;
    return overlay != nullptr;
  });
  Pump(300);  // painted
  return overlay;
}

}  // namespace

TEST(CommandLineRun, QuestionMarkPrintsTheUsageOnStandardOutput) {
  Outcome r = RunProgram({"/?"});
  EXPECT_EQ(r.exitCode, 0u);
  EXPECT_EQ(r.out, WithCrLf(modCommandLine::Usage));
  EXPECT_EQ(r.err, "");
}

// Usage errors exit with 2, print nothing on standard output, and write the reason first on
// standard error, followed by the usage.
TEST(CommandLineRun, WrongCommandLinesPrintWhyAndTheUsageOnStandardError) {
  TempFolder folder;
  struct Case {
    std::vector<std::string> args;
    const char* first;
  } cases[] = {
      {{"/capture"}, "/capture needs screen, window or area."},
      {{"/CAPTURE", "desktop", "/out", folder.Path()}, "Unknown capture \"desktop\": screen, window or area."},
      {{"/capture", "screen", "/delay", "-1", "/out", folder.Path()}, "/delay takes seconds"},
      {{"/out", folder.Path()}, "What to capture is missing"},
      {{"/capture", "screen", "/out", folder.Path(), "/jpeg"}, "Unknown option \"/jpeg\"."},
  };
  for (const Case& c : cases) {
    Outcome r = RunProgram(c.args, folder.Path());
    SCOPED_TRACE(c.first);
    EXPECT_EQ(r.exitCode, 2u);
    EXPECT_EQ(r.out, "");
    // rfind from position 0 matches only at the start, so this checks that the error text begins
    // with the expected reason.
    EXPECT_EQ(r.err.rfind(c.first, 0), 0u) << r.err;
    EXPECT_NE(r.err.find(WithCrLf(modCommandLine::Usage)), std::string::npos) << r.err;
  }
  // None of the rejected command lines may leave a file behind.
  EXPECT_TRUE(folder.Files().empty());
}

TEST(CommandLineRun, ScreenIsWrittenPixelForPixelUnderTheFirstFreeNumber) {
  PatternWindow pattern(100, 120, 300, 200);
  TempFolder folder;
  // A file of an earlier run keeps its place and its content.
  { HANDLE f = ::CreateFileA((folder.Path() + "\\shot0.bmp").c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW, 0, nullptr);
    DWORD written = 0;
    ::WriteFile(f, "earlier", 7, &written, nullptr);
    ::CloseHandle(f); }
  Outcome r = RunProgram({"/capture", "screen", "/out", folder.Path(), "/name", "shot"});
  EXPECT_EQ(r.exitCode, 0u) << r.err;
  EXPECT_EQ(r.out, folder.Path() + "\\shot1.bmp\r\n");
  EXPECT_EQ(r.err, "");
  std::vector<uint8_t> earlier = ReadFileBytes(folder.Path() + "\\shot0.bmp");
  EXPECT_EQ(std::string(earlier.begin(), earlier.end()), "earlier");
  Pixels file = ReadBitmapFile(folder.Path() + "\\shot1.bmp");
  // A screen capture covers the whole primary screen; the pattern sits at its own screen position,
  // 100,120, inside the file.
  EXPECT_EQ(file.width, ::GetSystemMetrics(SM_CXSCREEN));
  EXPECT_EQ(file.height, ::GetSystemMetrics(SM_CYSCREEN));
  ExpectPattern(file, 100, 120, 300, 200, 0, 0);

  // By default: the current folder and "capture"; a relative folder is printed in full.
  ::CreateDirectoryA((folder.Path() + "\\sub").c_str(), nullptr);
  // Switches and their values are matched without regard to case; with no /out or /name, the file
  // goes to the working folder under "capture".
  r = RunProgram({"/Capture", "SCREEN"}, folder.Path());
  EXPECT_EQ(r.exitCode, 0u) << r.err;
  EXPECT_EQ(r.out, folder.Path() + "\\capture0.bmp\r\n");
  // A dash works like a slash, and a relative folder is taken from the working folder and printed
  // as a full path.
  r = RunProgram({"-capture", "screen", "-OUT", "sub"}, folder.Path());
  EXPECT_EQ(r.out, folder.Path() + "\\sub\\capture0.bmp\r\n");
  ExpectPattern(ReadBitmapFile(folder.Path() + "\\sub\\capture0.bmp"), 100, 120, 300, 200, 0, 0);
  EXPECT_EQ(folder.Files(), (std::vector<std::string>{"capture0.bmp", "shot0.bmp", "shot1.bmp"}));
  ::DeleteFileA((folder.Path() + "\\sub\\capture0.bmp").c_str());
  ::RemoveDirectoryA((folder.Path() + "\\sub").c_str());
}

TEST(CommandLineRun, WindowIsTheOneInFrontWhenTheDelayEnds) {
  PatternWindow first(40, 40, 300, 200, true), second(420, 300, 240, 160, true);
  ::SetForegroundWindow(first.hwnd());
  Pump(200);
  TempFolder folder;
  // The delay is 1.5 seconds; the second window is brought to the front about 400 ms in, so it is
  // the one in front when the delay ends.
  Program program({"/capture", "window", "/delay", "1.5", "/out", folder.Path()});
  // Brought forward during the delay: the capture is of this one.
  Pump(400);
  ::SetForegroundWindow(second.hwnd());
  ::SetWindowPos(second.hwnd(), HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
  EXPECT_TRUE(program.ShownWindows().empty()) << "a window shows during the delay";
  Outcome r = program.Finish();
  EXPECT_EQ(r.exitCode, 0u) << r.err;
  EXPECT_EQ(r.out, folder.Path() + "\\capture0.bmp\r\n");
  EXPECT_FALSE(program.HasMainWindow());
  Pixels file = ReadBitmapFile(folder.Path() + "\\capture0.bmp");
  RECT window{};
  ::GetWindowRect(second.hwnd(), &window);
  // The file is the size of the whole window rectangle, frame included; the client area, with its
  // pattern, sits at its offset from the window's corner.
  EXPECT_EQ(file.width, window.right - window.left);
  EXPECT_EQ(file.height, window.bottom - window.top);
  POINT client = ScreenOrigin(second.hwnd());
  RECT inside{};
  ::GetClientRect(second.hwnd(), &inside);
  ExpectPattern(file, client.x - window.left, client.y - window.top, inside.right, inside.bottom, 0, 0);
}

TEST(CommandLineRun, WindowWithNoneInFrontWritesNothing) {
  TempFolder folder;
  Outcome r = RunProgram({"/capture", "window", "/out", folder.Path()});
  // Exit code 1 means the command line was valid but nothing was written.
  EXPECT_EQ(r.exitCode, 1u);
  EXPECT_EQ(r.out, "");
  EXPECT_EQ(r.err, "Nothing was written to " + folder.Path() + ": There is no window in front to capture.\r\n");
  EXPECT_TRUE(folder.Files().empty());
}

TEST(CommandLineRun, AreaIsDraggedOverTheFrozenScreenWithOnlyTheOverlayShown) {
  TempFolder folder;
  Program* running = nullptr;
  {
    PatternWindow pattern(0, 0, 400, 300);
    // The Program lives on the heap so that it outlives the block whose end destroys the pattern
    // window; unique_ptr owns it from then on.
    running = new Program({"/capture", "area", "/out", folder.Path(), "/name", "part"});
    ASSERT_NE(WaitForOverlay(*running), nullptr) << "no overlay covers the screen";
  }  // the pattern goes: the overlay shows the screen as it was
  std::unique_ptr<Program> program(running);
  Pump(200);
  EXPECT_EQ(program->ShownWindows().size(), 1u);
  EXPECT_FALSE(program->HasMainWindow());
  // A drag from 20,30 to 220,130 gives a 200 x 100 file; it must still show the pattern from 20,30
  // on, because the overlay shows the screen as it was before the pattern went.
  DragMouse(20, 30, 220, 130);
  Outcome r = program->Finish();
  EXPECT_EQ(r.exitCode, 0u) << r.err;
  EXPECT_EQ(r.out, folder.Path() + "\\part0.bmp\r\n");
  Pixels file = ReadBitmapFile(folder.Path() + "\\part0.bmp");
  EXPECT_EQ(file.width, 200);
  EXPECT_EQ(file.height, 100);
  ExpectPattern(file, 0, 0, 200, 100, 20, 30);
}

TEST(CommandLineRun, AreaCancelledByEscOrARightClickWritesNothing) {
  TempFolder folder;
  for (bool esc : {true, false}) {
    SCOPED_TRACE(esc ? "Esc" : "a right click");
    Program program({"/capture", "area", "/out", folder.Path()});
    HWND overlay = WaitForOverlay(program);
    ASSERT_NE(overlay, nullptr);
    // Esc reaches the overlay only as keyboard input, so the overlay is put in front first; the
    // right click needs no focus.
    if (esc) {
      ::SetForegroundWindow(overlay);
      PressKey(VK_ESCAPE);
    } else {
      MoveMouse(300, 200);
      PressButton(MOUSEEVENTF_RIGHTDOWN);
      PressButton(MOUSEEVENTF_RIGHTUP);
    }
    Outcome r = program.Finish();
    EXPECT_EQ(r.exitCode, 1u);
    EXPECT_EQ(r.out, "");
    EXPECT_EQ(r.err, "Nothing was written to " + folder.Path() + ": the selection was cancelled.\r\n");
  }
  EXPECT_TRUE(folder.Files().empty());
}

TEST(CommandLineRun, FailuresSayWhichFileAndWhyAndLeaveNothing) {
  TempFolder folder;
  std::string gone = folder.Path() + "\\gone";
  struct Case {
    std::vector<std::string> args;
    std::string file, why;
  };
  std::vector<Case> cases = {
      {{"/name", "a:b"}, folder.Path() + "\\a:b0.bmp", "it contains \":\""},
      {{"/name", "CON"}, folder.Path() + "\\CON0.bmp", "a name that Windows keeps for a device"},
      {{"/out", gone}, gone + "\\capture0.bmp", "there is no folder " + gone},
  };
  // A full disk and a read-only one, where the run could make them: the system says why.
  for (auto [place, error] : {std::pair{"full", ERROR_DISK_FULL}, std::pair{"readonly", ERROR_ACCESS_DENIED}}) {
    // A "-mounted" marker marks a place the run could prepare; only there is the case added,
    // expecting the system's own words for the error.
    if (FileExists(Place((std::string(place) + "-mounted").c_str())))
      cases.push_back({{"/out", Place(place)}, Place(place) + "\\capture0.bmp", SystemWords(error)});
    else
      std::printf("note: the %s file system is not mounted here\n", place);
  }
  for (const Case& c : cases) {
    SCOPED_TRACE(c.args[0] + " " + (c.args.size() > 1 ? c.args[1] : ""));
    std::vector<std::string> args = {"/capture", "screen"};
    args.insert(args.end(), c.args.begin(), c.args.end());
    Outcome r = RunProgram(args, folder.Path());
    EXPECT_EQ(r.exitCode, 1u);
    EXPECT_EQ(r.out, "");
    // One line, naming the file and why.
    ASSERT_GE(r.err.size(), 2u);
    // The first line break must be the last two characters, so the message is exactly one line.
    EXPECT_EQ(r.err.find("\r\n"), r.err.size() - 2) << r.err;
    if (!c.file.empty()) {
      EXPECT_EQ(r.err.rfind("Could not write " + c.file + ": ", 0), 0u) << r.err;
    }
    EXPECT_NE(r.err.find(c.why), std::string::npos) << r.err;
  }
  EXPECT_TRUE(folder.Files().empty());
  // After the failed runs, the full and read-only places may hold only directories; a place that
  // cannot be listed is skipped.
  for (const char* place : {"full", "readonly"}) {
    WIN32_FIND_DATAA found;
    HANDLE any = ::FindFirstFileA((Place(place) + "\\*.*").c_str(), &found);
    if (any == INVALID_HANDLE_VALUE) continue;
    do EXPECT_TRUE(found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) << place << ": " << found.cFileName;
    while (::FindNextFileA(any, &found));
    ::FindClose(any);
  }
}

TEST(CommandLineRun, WithoutConsoleOrPipesNothingShowsAndTheExitCodeTells) {
  ::FreeConsole();  // nothing to attach to
  TempFolder folder;
  Program program({"/capture", "screen", "/delay", "1", "/out", folder.Path()}, "", Program::Output::None);
  // During the delay and to the end: no window, the main window never made.
  program.WaitFor([&] {
    EXPECT_TRUE(program.ShownWindows().empty());
    EXPECT_FALSE(program.HasMainWindow());
    return !program.Running();
  });
  EXPECT_EQ(program.Finish().exitCode, 0u);
  EXPECT_EQ(folder.Files(), std::vector<std::string>{"capture0.bmp"});
  // A name containing "|" fails to write (exit 1); an unknown capture kind is a usage error (exit
  // 2). Neither may add a file.
  Program failing({"/capture", "screen", "/name", "a|b", "/out", folder.Path()}, "", Program::Output::None);
  EXPECT_EQ(failing.Finish().exitCode, 1u);
  Program wrong({"/capture", "nothing"}, "", Program::Output::None);
  EXPECT_EQ(wrong.Finish().exitCode, 2u);
  EXPECT_EQ(folder.Files(), std::vector<std::string>{"capture0.bmp"});
}

TEST(CommandLineRun, FoldersAndNamesInAnyScript) {
  // The test's folder and file names are UTF-8 literals, so it runs only where the process code
  // page is UTF-8.
  if (::GetACP() != CP_UTF8) GTEST_SKIP() << "the program's code page is " << ::GetACP() << ", not UTF-8";
  TempFolder folder;
  std::string inside = folder.Path() + "\\Снимки экрана";
  ::CreateDirectoryW(Widen(inside).c_str(), nullptr);
  Outcome r = RunProgram({"/capture", "screen", "/out", inside, "/name", "截图"});
  EXPECT_EQ(r.exitCode, 0u) << r.err;
  EXPECT_EQ(r.out, inside + "\\截图0.bmp\r\n");
  EXPECT_NE(::GetFileAttributesW(Widen(inside + "\\截图0.bmp").c_str()), INVALID_FILE_ATTRIBUTES);
  ::DeleteFileW(Widen(inside + "\\截图0.bmp").c_str());
  ::RemoveDirectoryW(Widen(inside).c_str());
}

TEST(CommandLineRun, WithoutHandlesItWritesToTheParentsConsole) {
  // A console of this program's own, with a screen buffer to read back (the one Wine gives
  // a program without a terminal has none).
  ::FreeConsole();
  ASSERT_TRUE(::AllocConsole());
  // CONOUT$ opens the new console's screen buffer directly, so it can be read back whatever the
  // standard handles are.
  handles::UniqueFile console(::CreateFileW(L"CONOUT$", GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE,
                                          nullptr, OPEN_EXISTING, 0, nullptr));
  CONSOLE_SCREEN_BUFFER_INFO before{};
  ASSERT_TRUE(::GetConsoleScreenBufferInfo(console.get(), &before)) << "no console to attach to";
  // The program gets no standard handles: only the console it attaches to.
  HANDLE saved[3] = {::GetStdHandle(STD_INPUT_HANDLE), ::GetStdHandle(STD_OUTPUT_HANDLE),
                     ::GetStdHandle(STD_ERROR_HANDLE)};
  // The standard handles are cleared before the start so the Inherited child gets none and has to
  // write to the console it attaches to; they are restored afterwards.
  for (DWORD which : {STD_INPUT_HANDLE, STD_OUTPUT_HANDLE, STD_ERROR_HANDLE}) ::SetStdHandle(which, nullptr);
  Outcome r;
  {
    Program program({"/?"}, "", Program::Output::Inherited);
    r = program.Finish();
  }
  ::SetStdHandle(STD_INPUT_HANDLE, saved[0]);
  ::SetStdHandle(STD_OUTPUT_HANDLE, saved[1]);
  ::SetStdHandle(STD_ERROR_HANDLE, saved[2]);
  EXPECT_EQ(r.exitCode, 0u);
  wchar_t line[200] = {};
  DWORD read = 0;
  ::ReadConsoleOutputCharacterW(console.get(), line, 20, {0, before.dwCursorPosition.Y}, &read);
  EXPECT_EQ(std::wstring(line, read), L"Usage: vmPictorel.ex");
  console.reset();
  ::FreeConsole();
}
