// The command line's arguments, read without running anything.
#include <gtest/gtest.h>

#include "commandline/Arguments.h"
#include "forms/app.h"

using modCommandLine::EditStartFile;
using modCommandLine::IsTrayStart;
using modCommandLine::Parse;
using modCommandLine::Request;
using modCommandLine::Target;
using Kind = Request::Kind;

// Each case gives the arguments and the fields Parse must fill. Omitted options take their
// defaults: folder empty, name "capture", png false and no delay. Option words match in any case,
// with "/" or "-", in any order.
TEST(CommandLine, ReadsEveryOptionInAnyCaseAndOrder) {
  struct Case {
    std::vector<std::string> args;
    Target target;
    // Left empty when /out is absent. An explicit empty /out is refused, yet an explicit empty
    // /name is kept as "".
    const char* folder;
    const char* name;
    bool png;
    // The /delay seconds in whole milliseconds: "0.125" gives 125, "7." gives 7000 and ".25" gives
    // 250.
    int delayMs;
  } cases[] = {
      {{"/capture", "screen"}, Target::Screen, "", "capture", false, 0},
      {{"/CAPTURE", "Window"}, Target::Window, "", "capture", false, 0},
      {{"-capture", "AREA"}, Target::Area, "", "capture", false, 0},
      {{"/capture", "screen", "/out", "C:\\shots", "/name", "shot", "/png", "/delay", "2"},
       Target::Screen, "C:\\shots", "shot", true, 2000},
      {{"/Delay", "0.5", "/PNG", "/Name", "", "/OUT", "/tmp/x", "/Capture", "window"},
       Target::Window, "/tmp/x", "", true, 500},
      {{"/capture", "area", "/delay", "3600"}, Target::Area, "", "capture", false, 3600000},
      {{"/capture", "area", "/delay", "0.125"}, Target::Area, "", "capture", false, 125},
      {{"/capture", "area", "/delay", "7."}, Target::Area, "", "capture", false, 7000},
      {{"/capture", "area", "/delay", ".25"}, Target::Area, "", "capture", false, 250},
      // Values in any script, and values that only look like options of other programs.
      {{"/capture", "screen", "/out", "D:\\Снимки экрана", "/name", "截图"}, Target::Screen,
       "D:\\Снимки экрана", "截图", false, 0},
      {{"/capture", "screen", "/name", "-x", "/out", "/x"}, Target::Screen, "/x", "-x", false, 0},
  };
  for (const Case& c : cases) {
    Request r = Parse(c.args);
    // The trace shows only the first two arguments, so cases that share them are told apart by the
    // values of the failing field.
    SCOPED_TRACE(c.args[0] + " " + c.args[1]);
    // ASSERT leaves the whole test, so later cases go unchecked after one refusal; the streamed
    // problem shows why Parse refused.
    ASSERT_EQ(r.kind, Kind::Capture) << r.problem;
    EXPECT_EQ(r.target, c.target);
    EXPECT_EQ(r.folder, c.folder);
    EXPECT_EQ(r.name, c.name);
    EXPECT_EQ(r.png, c.png);
    EXPECT_EQ(r.delayMs, c.delayMs);
  }
}

TEST(CommandLine, QuestionMarkAnywhereAsksForTheUsage) {
  // "/?" wins wherever it stands, even after a valid capture or an unknown option that would
  // otherwise be refused.
  for (const std::vector<std::string>& args : std::vector<std::vector<std::string>>{
           {"/?"}, {"-?"}, {"/capture", "screen", "/?"}, {"/bogus", "/?"}})
    EXPECT_EQ(Parse(args).kind, Kind::Help) << args[0];
}

// Messages are compared whole, so rewording one in Parse means rewording it here. A word that is
// itself an option, such as "/name" after "/out", counts as a missing value. "-x" and "/x" are
// taken as values above, since they are no option of this program.
TEST(CommandLine, WrongCommandLinesSayWhatIsWrong) {
  struct Case {
    std::vector<std::string> args;
    const char* problem;
  } cases[] = {
      {{"/png"}, "What to capture is missing: /capture screen, window or area."},
      {{"/capture"}, "/capture needs screen, window or area."},
      {{"/capture", "/png"}, "/capture needs screen, window or area."},
      {{"/capture", "desk"}, "Unknown capture \"desk\": screen, window or area."},
      {{"/capture", "screen", "/capture", "area"}, "/capture is given twice."},
      {{"/capture", "screen", "/OUT", "a", "/out", "b"}, "/out is given twice."},
      {{"/capture", "screen", "/png", "/Png"}, "/png is given twice."},
      {{"/capture", "screen", "/out"}, "/out needs a folder."},
      {{"/capture", "screen", "/out", ""}, "/out needs a folder."},
      {{"/capture", "screen", "/out", "/name", "x"}, "/out needs a folder."},
      {{"/capture", "screen", "/name"}, "/name needs a name."},
      {{"/capture", "screen", "/delay", "/png"}, "/delay needs a number of seconds."},
      {{"/capture", "screen", "/shot"}, "Unknown option \"/shot\"."},
      {{"/capture", "screen", "extra"}, "Unexpected argument \"extra\"."},
      {{"screen"}, "Unexpected argument \"screen\"."},
      {{""}, "Unexpected argument \"\"."},
      {{"/tray", "/png"}, "/tray takes no other options: it starts the program in the notification area."},
      {{"/capture", "screen", "-TRAY"}, "/tray takes no other options: it starts the program in the notification area."},
      {{"/edit"}, "/edit takes one picture file and no other options."},
      {{"/edit", "a.png", "/png"}, "/edit takes one picture file and no other options."},
      {{"/capture", "screen", "/edit", "a.png"}, "/edit takes one picture file and no other options."},
  };
  for (const Case& c : cases) {
    Request r = Parse(c.args);
    // The expected message is streamed so a failure shows which refusal went missing.
    EXPECT_EQ(r.kind, Kind::Bad) << c.problem;
    EXPECT_EQ(r.problem, c.problem);
  }
}

// Only /tray alone is the start at sign-in; with anything else it is a command line to refuse.
TEST(CommandLine, TrayAloneIsAStartIntoTheNotificationArea) {
  EXPECT_TRUE(IsTrayStart({"/tray"}));
  EXPECT_TRUE(IsTrayStart({"-Tray"}));
  EXPECT_FALSE(IsTrayStart({}));
  // A repeated /tray is not the sign-in start either; Parse refuses it with the /tray message.
  EXPECT_FALSE(IsTrayStart({"/tray", "/tray"}));
  // Without a leading "/" or "-" the word is not the option.
  EXPECT_FALSE(IsTrayStart({"tray"}));
  EXPECT_FALSE(IsTrayStart({"/capture", "screen"}));
}

// "/edit FILE" alone opens the editor (an "Open with" entry); any other use is refused above.
TEST(CommandLine, EditAloneWithAFileIsAStartOfTheEditor) {
  // The path with a space arrives as one argument and comes back unchanged.
  EXPECT_EQ(EditStartFile({"/edit", "C:\\pictures\\a b.png"}), "C:\\pictures\\a b.png");
  EXPECT_EQ(EditStartFile({"-EDIT", "/tmp/a.png"}), "/tmp/a.png");  // a Unix path under Wine is a file
  // An empty string means this is not an editor start, whatever Parse then says of it.
  EXPECT_EQ(EditStartFile({"/edit"}), "");
  // "/png" is taken as an option, not a file name.
  EXPECT_EQ(EditStartFile({"/edit", "/png"}), "");
  EXPECT_EQ(EditStartFile({"/edit", "a.png", "b.png"}), "");
  EXPECT_EQ(EditStartFile({"a.png"}), "");
}

TEST(CommandLine, DelayIsSecondsWithinAnHour) {
  // The refused forms include a sign, an exponent, a space, a comma and an empty value. More than
  // three decimals are refused too, as they are not whole milliseconds. Anything above 3600 is
  // refused, while "3600" itself passed above. An overflowing number is refused rather than
  // wrapping.
  for (const char* bad : {"", "-1", "1e3", "x", "3600.001", "3601", "99999999999999999999", "1.2345", "1..2", ".",
                          "+2", " 2", "1,5"}) {
    Request r = Parse({"/capture", "screen", "/delay", bad});
    EXPECT_EQ(r.kind, Kind::Bad) << bad;
    // Only this phrase is required, so the rest of the message may name the value given.
    EXPECT_NE(r.problem.find("/delay takes seconds from 0 to 3600"), std::string::npos) << r.problem;
  }
}

// The program's code page is UTF-8 (its manifest says so): arguments in any script cross whole.
TEST(CommandLine, WideArgumentsBecomeUtf8Whole) {
  // 65001 is the UTF-8 code page. Without it the narrow strings below would not be UTF-8 and the
  // comparisons would test nothing.
  ASSERT_EQ(::GetACP(), 65001u);
  struct Case { const wchar_t* wide; const char* utf8; } cases[] = {
      {L"", ""},
      {L"C:\\shots", "C:\\shots"},
      {L"D:\\\u0421\u043d\u0438\u043c\u043a\u0438 \u044d\u043a\u0440\u0430\u043d\u0430", "D:\\Снимки экрана"},
      {L"\u622a\u56fe", "截图"},
      {L"caf\u00e9 \U0001F4F7", "café 📷"},  // a character beyond 16 bits, as a surrogate pair
  };
  // Both directions are checked per case, so a conversion that drops, splits or replaces a
  // character fails in one of them.
  for (const Case& c : cases) {
    EXPECT_EQ(forms::Narrow(c.wide), c.utf8);
    EXPECT_EQ(forms::Widen(c.utf8), c.wide);
  }
}
