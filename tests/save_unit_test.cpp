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
