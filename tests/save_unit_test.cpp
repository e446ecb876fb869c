// File names of the save modes: the path, and the names Windows cannot take.
#include <gtest/gtest.h>

#include "save/modBrowse.h"

TEST(FileNames, FolderNameNumberAndExtensionWithOneSeparator) {
  struct Case { const char* folder; const char* name; int number; const char* path; } cases[] = {
      {"C:\\shots", "capture", 0, "C:\\shots\\capture0.bmp"},
      {"C:\\shots", "", 12, "C:\\shots\\12.bmp"},
      {"R:\\", "capture", 3, "R:\\capture3.bmp"},  // a drive root keeps its own separator
      {"C:\\a b", "my shot ", 2147483646, "C:\\a b\\my shot 2147483646.bmp"},
  };
  for (const auto& c : cases) EXPECT_EQ(modBrowse::FilePath(c.folder, c.name, c.number), c.path);
}

TEST(FileNames, NamesWindowsRejectsOrKeepsForDevices) {
  struct Case { const char* name; int number; bool ok; } cases[] = {
      {"capture", 0, true}, {"", 0, true}, {"CONTRACT", 1, true}, {"com", 0, true}, {"NUL", 3, false},
      {"con", 0, false}, {"COM", 1, false}, {"lpt", 9, false}, {"PRN", 0, false}, {"aux", 2, false},
      {"a<b", 0, false}, {"a>b", 0, false}, {"a:b", 0, false}, {"a\"b", 0, false}, {"a/b", 0, false},
      {"a\\b", 0, false}, {"a|b", 0, false}, {"a?b", 0, false}, {"a*b", 0, false}, {"a\x01" "b", 0, false},
  };
  for (const auto& c : cases) EXPECT_EQ(modBrowse::NameProblem(c.name, c.number).empty(), c.ok) << c.name;
}

// Names in other scripts, read a character at a time in their own code page: a character
// of several bytes is never taken for a forbidden one, and a message quotes whole
// characters only, so that it is still good text of that code page.
TEST(FileNames, NamesInOtherScriptsAreReadByWholeCharacters) {
  struct Case { UINT codePage; const char* name; const char* quoted; } cases[] = {
      {CP_UTF8, "снимок", nullptr},
      {CP_UTF8, "截图", nullptr},
      {CP_UTF8, "снимок|", "\"|\""},
      {CP_UTF8, "截图:图", "\":\""},
      {CP_UTF8, "снимок\x01", "a control character"},
      {932, "\x95\x5C", nullptr},                  // a Japanese character whose second byte is "\"
      {932, "\x95\x5C\x83\x7C", nullptr},          // ... and one whose second byte is "|"
      {932, "\x95\x5C?", "\"?\""},
      {1252, "caf\xE9", nullptr},
      {1252, "caf\xE9*", "\"*\""},
  };
  for (const auto& c : cases) {
    std::string problem = modBrowse::NameProblem(c.name, 0, c.codePage);
    SCOPED_TRACE(std::to_string(c.codePage) + ": " + problem);
    if (!c.quoted) {
      EXPECT_EQ(problem, "");
      continue;
    }
    EXPECT_NE(problem.find(std::string("contains ") + c.quoted + "."), std::string::npos);
    EXPECT_NE(problem.find(std::string("\"") + c.name + "\""), std::string::npos) << "the name whole";
    EXPECT_GT(::MultiByteToWideChar(c.codePage, MB_ERR_INVALID_CHARS, problem.c_str(), -1, nullptr, 0), 0)
        << "the message is not good text";
  }
}

TEST(FileNames, TheProgramsCodePageIsUtf8) {
  EXPECT_EQ(::GetACP(), static_cast<UINT>(CP_UTF8)) << "the manifest's code page was not taken";
  EXPECT_EQ(modBrowse::NameProblem("снимок/", 0), modBrowse::NameProblem("снимок/", 0, CP_UTF8));
}
