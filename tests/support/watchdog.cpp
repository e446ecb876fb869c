#include "support/watchdog.h"

#include <windows.h>

#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <future>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

#include "capture/modKestrand.h"
#include "picture/savepicture.h"
#include "support/desktop.h"

namespace testing_support {

namespace {

using Clock = std::chrono::steady_clock;

int Seconds(const char* variable, int otherwise) {
  const char* value = std::getenv(variable);
  int seconds = value ? std::atoi(value) : 0;
  return seconds > 0 ? seconds : otherwise;
}

// The test under way and since when; empty between tests. Never freed: the watchdog's thread
// reads it until the process is gone, after the listeners are.
class Running {
 public:
  void Start(const ::testing::TestInfo& test) {
    std::lock_guard<std::mutex> lock(mutex_);
    name_ = std::string(test.test_suite_name()) + "." + test.name();
    since_ = Clock::now();
  }
  void End() {
    std::lock_guard<std::mutex> lock(mutex_);
    name_.clear();
  }
  // The test under way and how long it has run; "" when none is.
  std::string Current(Clock::duration& running) const {
    std::lock_guard<std::mutex> lock(mutex_);
    running = Clock::now() - since_;
    return name_;
  }

 private:
  mutable std::mutex mutex_;
  std::string name_;
  Clock::time_point since_ = Clock::now();
};

// Tells `Running` of each test's start and end; GoogleTest owns it.
class Progress : public ::testing::EmptyTestEventListener {
 public:
  explicit Progress(Running& running) : running_(running) {}
  void OnTestStart(const ::testing::TestInfo& test) override { running_.Start(test); }
  void OnTestEnd(const ::testing::TestInfo&) override { running_.End(); }

 private:
  Running& running_;
};

std::string ModuleAt(DWORD_PTR address) {
  HMODULE module = nullptr;
  if (!::GetModuleHandleExA(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS | GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT,
                            reinterpret_cast<LPCSTR>(address), &module))
    return std::string();
  char path[MAX_PATH] = {};
  ::GetModuleFileNameA(module, path, MAX_PATH);
  const char* name = std::strrchr(path, '\\');
  char at[64];
  std::snprintf(at, sizeof at, "+0x%llx",
                static_cast<unsigned long long>(address - reinterpret_cast<DWORD_PTR>(module)));
  return std::string(name ? name + 1 : path) + at;
}

// Where the thread is, and the addresses on its stack that lie in a module (return addresses
// among them), innermost first: enough to find the function with the map of the program.
std::string WhereIs(DWORD threadId) {
  HANDLE thread = ::OpenThread(THREAD_SUSPEND_RESUME | THREAD_GET_CONTEXT, FALSE, threadId);
  if (!thread) return "  (the thread could not be opened)\n";
  CONTEXT context{};
  context.ContextFlags = CONTEXT_CONTROL;
  std::string out;
  if (::SuspendThread(thread) != static_cast<DWORD>(-1)) {
    if (::GetThreadContext(thread, &context)) {
#ifdef _WIN64
      DWORD_PTR ip = context.Rip, sp = context.Rsp;
#else
      DWORD_PTR ip = context.Eip, sp = context.Esp;
#endif
      out += "  at " + ModuleAt(ip) + "\n  on its stack:";
      int found = 0;
      for (DWORD_PTR slot = sp; found < 24 && slot < sp + 64 * 1024; slot += sizeof(DWORD_PTR)) {
        DWORD_PTR value = 0;
        if (!::ReadProcessMemory(::GetCurrentProcess(), reinterpret_cast<void*>(slot), &value, sizeof value, nullptr))
          break;
        std::string module = value > 0x10000 ? ModuleAt(value) : std::string();
        if (module.empty()) continue;
        out += (found++ % 4 ? "  " : "\n    ") + module;
      }
      out += "\n";
    }
    ::ResumeThread(thread);
  }
  ::CloseHandle(thread);
  return out.empty() ? "  (its state could not be read)\n" : out;
}

// The screen as a bitmap file in the working folder, with the program's own grab and writer;
// given 20 s on a thread of its own, since a stuck display may be what stalled the test.
std::string SaveScreen(std::string test) {
  for (char& c : test) c = std::strchr("\\/:*?\"<>|", c) ? '_' : c;  // a parameterised test's name
  char folder[MAX_PATH] = {};
  ::GetCurrentDirectoryA(MAX_PATH, folder);
  std::string path = std::string(folder) + "\\stall-" + test + "-" + std::to_string(::GetCurrentProcessId()) + ".bmp";
  auto saved = std::make_shared<std::promise<std::string>>();
  std::future<std::string> said = saved->get_future();
  std::thread([saved, path] {
    picture::Picture screen = modKestrand::GrabEntireScreen();
    picture::SaveResult result;
    if (screen) result = picture::SavePicture(screen, path);
    saved->set_value(!screen      ? "(no picture of the screen could be made)"
                     : result.ok ? path
                                 : "(the picture of the screen could not be saved: " + result.reason + ")");
  }).detach();
  if (said.wait_for(std::chrono::seconds(20)) != std::future_status::ready)
    return "(the picture of the screen took longer than 20 s)";
  return said.get();
}

[[noreturn]] void Report(const std::string& test, const char* what, long long seconds, DWORD testThread) {
  std::printf("\n[ STALLED  ] %s: %s %lld s\n", test.c_str(), what, seconds);
  std::fflush(stdout);
  std::string report = DescribeDesktop() + "the tests' thread:\n" + WhereIs(testThread);
  std::printf("%s", report.c_str());
  std::fflush(stdout);
  std::printf("the screen: %s\n[  FAILED  ] %s (stalled)\n", SaveScreen(test).c_str(), test.c_str());
  std::fflush(stdout);
  std::fflush(stderr);
  ::TerminateProcess(::GetCurrentProcess(), 3);
  std::abort();
}

}  // namespace

void StartWatchdog() {
  auto* progress = new Running;
  ::testing::UnitTest::GetInstance()->listeners().Append(new Progress(*progress));
  const int testLimit = Seconds("PICTOREL_TEST_LIMIT", 90), runLimit = Seconds("PICTOREL_RUN_LIMIT", 1140);
  const DWORD testThread = ::GetCurrentThreadId();
  const Clock::time_point start = Clock::now();
  std::thread([=] {
    for (;;) {
      std::this_thread::sleep_for(std::chrono::milliseconds(500));
      Clock::duration running{};
      std::string test = progress->Current(running);
      auto seconds = [](Clock::duration d) { return std::chrono::duration_cast<std::chrono::seconds>(d).count(); };
      if (!test.empty() && running > std::chrono::seconds(testLimit))
        Report(test, "no end after", seconds(running), testThread);
      if (Clock::now() - start > std::chrono::seconds(runLimit))
        Report(test.empty() ? "(between tests)" : test, "the whole run took over", seconds(Clock::now() - start),
               testThread);
    }
  }).detach();
}

}  // namespace testing_support
