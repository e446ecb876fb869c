// The version record that the program file carries, built from the one version header.
#include <gtest/gtest.h>

#include <windows.h>

#include <string>
#include <vector>

#include "resources/version.h"

namespace {

// Reads the version record of the running program's own file once, at construction, and answers
// queries from that copy; an empty buffer means there is no record, and both queries then report
// failure.
class Record {
 public:
  Record() {
    char path[MAX_PATH] = {};
    ::GetModuleFileNameA(nullptr, path, MAX_PATH);
    DWORD unused = 0;
    // GetFileVersionInfoSizeA returns 0 when the file carries no record, which leaves data_ empty
    // so that no read is attempted.
    data_.resize(::GetFileVersionInfoSizeA(path, &unused));
    if (!data_.empty()) ::GetFileVersionInfoA(path, 0, static_cast<DWORD>(data_.size()), data_.data());
  }
  const VS_FIXEDFILEINFO* Fixed() {
    void* value = nullptr;
    UINT length = 0;
    // VerQueryValueA takes a non-const string, hence the writable array; the root path selects the
    // fixed-size block of numbers.
    char root[] = "\\";
    if (data_.empty() || !::VerQueryValueA(data_.data(), root, &value, &length)) return nullptr;
    return static_cast<const VS_FIXEDFILEINFO*>(value);
  }
  std::string Text(const std::string& name) {
    std::string key = "\\StringFileInfo\\040904B0\\" + name;
    void* value = nullptr;
    UINT length = 0;
    // A missing key yields "(none)" rather than a null pointer, so a failed lookup shows up as a
    // readable mismatch in the expectations.
    if (data_.empty() || !::VerQueryValueA(data_.data(), &key[0], &value, &length)) return "(none)";
    // The pointer points into data_, so the text is copied into a std::string before it is
    // returned.
    return static_cast<const char*>(value);
  }

 private:
  std::vector<char> data_;
};

}  // namespace

TEST(VersionRecord, NumbersAndTextsComeFromTheVersionHeader) {
  Record record;
  const VS_FIXEDFILEINFO* fixed = record.Fixed();
  ASSERT_NE(fixed, nullptr) << "no version record";
  // MAKELONG puts its second argument in the high word, so major 1 and minor 0 give 0x00010000,
  // the value checked further down.
  EXPECT_EQ(fixed->dwFileVersionMS, static_cast<DWORD>(MAKELONG(PICTOREL_VERSION_MINOR, PICTOREL_VERSION_MAJOR)));
  // Only the patch number is expected, in the high word; the low word must be 0.
  EXPECT_EQ(fixed->dwFileVersionLS, static_cast<DWORD>(MAKELONG(0, PICTOREL_VERSION_PATCH)));
  EXPECT_EQ(fixed->dwProductVersionMS, fixed->dwFileVersionMS);
  EXPECT_EQ(fixed->dwFileType, static_cast<DWORD>(VFT_APP));
  EXPECT_EQ(record.Text("FileVersion"), PICTOREL_VERSION_TEXT);
  EXPECT_EQ(record.Text("ProductVersion"), PICTOREL_VERSION_TEXT);
  // This release: 1.0.0, "1.00".
  EXPECT_EQ(fixed->dwFileVersionMS, 0x00010000u);
  EXPECT_EQ(record.Text("FileVersion"), "1.00");
  EXPECT_EQ(record.Text("ProductName"), "prjKestrand");
  EXPECT_EQ(record.Text("OriginalFilename"), "vmPictorel.exe");
}

// Per-monitor DPI awareness, so that every monitor's captures are in its physical pixels: the
// manifest asks for it (per-monitor v2 where Windows has it), and the system grants it.
TEST(VersionRecord, ManifestMakesTheProgramPerMonitorAware) {
  HMODULE self = ::GetModuleHandleA(nullptr);
  HRSRC found = ::FindResourceA(self, MAKEINTRESOURCEA(1), MAKEINTRESOURCEA(24));  // RT_MANIFEST
  ASSERT_NE(found, nullptr) << "no manifest";
  // The manifest resource is not null-terminated, so the string takes its length from
  // SizeofResource.
  const char* text = static_cast<const char*>(::LockResource(::LoadResource(self, found)));
  std::string manifest(text, ::SizeofResource(self, found));
  EXPECT_NE(manifest.find(">PerMonitorV2, PerMonitor</dpiAwareness>"), std::string::npos) << manifest;
  EXPECT_NE(manifest.find(">true/pm</dpiAware>"), std::string::npos) << manifest;

  using Context = HANDLE;
  HMODULE user32 = ::GetModuleHandleA("user32.dll");
  // Both functions are looked up at run time so the test still loads where user32 lacks them and
  // can then be skipped.
  auto threadContext = reinterpret_cast<Context(WINAPI*)()>(
      reinterpret_cast<void*>(::GetProcAddress(user32, "GetThreadDpiAwarenessContext")));
  auto awareness = reinterpret_cast<int(WINAPI*)(Context)>(
      reinterpret_cast<void*>(::GetProcAddress(user32, "GetAwarenessFromDpiAwarenessContext")));
  if (!threadContext || !awareness) GTEST_SKIP() << "a system without per-monitor DPI";
  // The calling thread's awareness shows what the system actually granted from the manifest, not
  // only what the manifest asks for.
  EXPECT_EQ(awareness(threadContext()), 2) << "not DPI_AWARENESS_PER_MONITOR_AWARE";
}
