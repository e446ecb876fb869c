// The two save modes: where the file goes, its name and number, and what the user is told.
#include <algorithm>
#include <climits>
#include <cctype>
#include <cstring>

#include "forms/app.h"
#include "mainwindow/frmMain.h"
#include "options/modOptions.h"
#include "picture/savepicture.h"
#include "save/modBrowse.h"

namespace modBrowse {

int SequenceNumber = 0;

namespace {

const char* const kTitle = "Vellamoor Pictorel";

void Tell(const std::string& text) { forms::MsgBox(text, MB_OK | MB_ICONEXCLAMATION, kTitle); }

const char* const kNumbersUsedUp =
    "The running number has reached 2147483647: no further capture can be numbered in this run.";

// What stands in the way of a save before any folder is asked for, or "".
std::string Refusal(int number) {
  frmMain& form = frmMain::Instance();
  if (!form.picScreen.GetPicture()) return "There is no capture to save yet.";
  if (number == INT_MAX) return kNumbersUsedUp;
  return NameProblem(form.txtFileName.Text(), number);
}

// Writes the preview's picture into `folder` under the first free number from
// SequenceNumber on; moves SequenceNumber past it. Tells the user when it cannot.
bool WriteCapture(const std::string& folder) {
  frmMain& form = frmMain::Instance();
  NumberedSave saved = SaveNumbered(form.picScreen.GetPicture(), folder, form.txtFileName.Text(), SequenceNumber,
                                    CaptureFileType());
  if (!saved.ok) {
    Tell(saved.refusal.empty() ? "The capture could not be written to\n" + saved.path + "\n\n" + saved.reason
                               : saved.refusal);
    return false;
  }
  SequenceNumber = saved.number + 1;
  form.CaptureSaved(saved.path);
  return true;
}

bool IsDeviceName(const std::string& stem) {
  std::string upper;
  for (char c : stem) upper += static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  for (const char* device : {"CON", "PRN", "AUX", "NUL"})
    if (upper == device) return true;
  return upper.size() == 4 && (upper.compare(0, 3, "COM") == 0 || upper.compare(0, 3, "LPT") == 0) &&
         upper[3] >= '1' && upper[3] <= '9';
}

// The bytes of the character that starts at `at`: a UTF-8 sequence, a double-byte character,
// or one byte.
size_t CharacterLength(const std::string& text, size_t at, UINT codePage) {
  auto lead = static_cast<unsigned char>(text[at]);
  size_t length = 1;
  if (codePage == CP_UTF8) {
    length = lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC0 ? 2 : 1;
  } else if (::IsDBCSLeadByteEx(codePage, lead)) {
    length = 2;
  }
  return std::min(length, text.size() - at);
}

}  // namespace

picture::SaveResult SavePngFile(const picture::Picture& picture, const std::string& path) {
  return picture::SavePng(picture, path);
}

const FileType& CaptureFileType() { return modOptions::SaveAsPng.value ? PngFile : BitmapFile; }

std::string FilePath(const std::string& folder, const std::string& name, int number, const char* extension) {
  // One separator: a drive root ("C:\") already ends in it.
  bool separated = !folder.empty() && (folder.back() == '\\' || folder.back() == '/');
  return folder + (separated ? "" : "\\") + name + std::to_string(number) + extension;
}

NumberedSave SaveNumbered(const picture::Picture& picture, const std::string& folder,
                          const std::string& name, int first, const FileType& type) {
  NumberedSave saved;
  for (int number = first;; ++number) {
    saved.number = number;
    saved.path = FilePath(folder, name, number, type.extension);
    if (number == INT_MAX) {
      saved.refusal = kNumbersUsedUp;
      return saved;
    }
    saved.refusal = NameProblem(name, number);
    if (!saved.refusal.empty()) return saved;
    // A taken name is skipped, never replaced: the capture of an earlier run stays.
    if (::GetFileAttributesA(saved.path.c_str()) != INVALID_FILE_ATTRIBUTES) continue;
    picture::SaveResult result = type.Write(picture, saved.path);
    if (result.exists) continue;  // taken between the look and the move
    saved.ok = result.ok;
    saved.reason = result.reason;
    return saved;
  }
}

std::string NameProblem(const std::string& name, int number, UINT codePage) {
  if (codePage == CP_ACP) codePage = ::GetACP();
  // A character at a time: the second byte of a double-byte character may look like "\".
  for (size_t at = 0, length = 0; at < name.size(); at += length) {
    length = CharacterLength(name, at, codePage);
    auto c = static_cast<unsigned char>(name[at]);
    if (length == 1 && (c < 32 || std::strchr("<>:\"/\\|?*", c))) {
      std::string shown = c < 32 ? "a control character" : "\"" + name.substr(at, length) + "\"";
      return "The sequence name \"" + name + "\" cannot be part of a file name: it contains " + shown + ".";
    }
  }
  // Windows keeps device names, whatever the extension; neither the name nor the name with
  // its number may be one.
  for (const std::string& candidate : {name, name + std::to_string(number)})
    if (IsDeviceName(candidate))
      return "The sequence name \"" + name + "\" cannot be used: " + candidate +
             " is a name that Windows keeps for a device.";
  return std::string();
}

bool SaveImageManually() {
  frmMain& form = frmMain::Instance();
  std::string refusal = Refusal(SequenceNumber);
  if (!refusal.empty()) {
    Tell(refusal);
    return false;
  }
  std::string folder = BrowseForFolder(form.hwnd(), "Save Image...");
  if (folder.empty()) return false;  // cancelled: nothing written, the number not used
  // The chosen folder is shown, and used from now on, once the file is there.
  if (!WriteCapture(folder)) return false;
  form.lblSaveTo.SetCaption(folder);
  return true;
}

bool SaveImageAutomatically() {
  std::string refusal = Refusal(SequenceNumber);
  if (!refusal.empty()) {
    Tell(refusal);
    return false;
  }
  return WriteCapture(frmMain::Instance().lblSaveTo.Caption());
}

}  // namespace modBrowse
