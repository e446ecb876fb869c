// The version record that the program file carries, built from the one version header.
#include <gtest/gtest.h>

#include <windows.h>

#include <string>
#include <vector>

#include "resources/version.h"

namespace {

class Record {
 public:
  Record() {
    char path[MAX_PATH] = {};
    ::GetModuleFileNameA(nullptr, path, MAX_PATH);
    DWORD unused = 0;
    data_.resize(::GetFileVersionInfoSizeA(path, &unused));
    if (!data_.empty()) ::GetFileVersionInfoA(path, 0, static_cast<DWORD>(data_.size()), data_.data());
  }
  const VS_FIXEDFILEINFO* Fixed() {
    void* value = nullptr;
    UINT length = 0;
    char root[] = "\\";
    if (data_.empty() || !::VerQueryValueA(data_.data(), root, &value, &length)) return nullptr;
    return static_cast<const VS_FIXEDFILEINFO*>(value);
  }
  std::string Text(const std::string& name) {
    std::string key = "\\StringFileInfo\\040904B0\\" + name;
    void* value = nullptr;
    UINT length = 0;
    if (data_.empty() || !::VerQueryValueA(data_.data(), &key[0], &value, &length)) return "(none)";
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
  EXPECT_EQ(fixed->dwFileVersionMS, static_cast<DWORD>(MAKELONG(PICTOREL_VERSION_MINOR, PICTOREL_VERSION_MAJOR)));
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
