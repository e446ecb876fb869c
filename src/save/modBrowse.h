// Saving captures: the folder chooser, file names and numbering, and the two save modes.
#pragma once

#include <windows.h>

#include <string>

#include "picture/picture.h"
#include "picture/savepicture.h"
#include "picture/savepng.h"

namespace modBrowse {

// A kind of image file: its extension and its writer, which writes all or nothing and never
// replaces a file.
struct FileType {
  const char* extension;
  picture::SaveResult (*Write)(const picture::Picture& picture, const std::string& path);
};

// Windows bitmap files, at the capture's own colour depth.
inline constexpr FileType BitmapFile{".bmp", &picture::SavePicture};

picture::SaveResult SavePngFile(const picture::Picture& picture, const std::string& path);
// PNG files, losslessly: 24-bit colour, or 8 bits and fewer with the palette.
inline constexpr FileType PngFile{".png", &SavePngFile};

// The type the main window's captures are saved as: "Save as PNG" chooses.
const FileType& CaptureFileType();

// The running number to try next: 0 at start, past the last file written; numbers already
// taken in the folder are skipped.
extern int SequenceNumber;

// The shell's folder chooser over `hWndOwner`: the chosen folder's path, or "" for a cancel
// or a choice without a file-system path. A drive root keeps its backslash.
std::string BrowseForFolder(HWND hWndOwner, const std::string& Title);

// The path of the file numbered `number`: folder, one separator, name, number, extension.
std::string FilePath(const std::string& folder, const std::string& name, int number,
                     const char* extension = BitmapFile.extension);

// What came of writing a capture under the first free number.
struct NumberedSave {
  bool ok = false;
  std::string path;     // the file written, or the one that was not
  int number = 0;       // its number
  std::string refusal;  // why no file was tried (the name, the number), or ""
  std::string reason;   // the system's words when the write failed, or ""
};

// Writes `picture` into `folder` as `name`, a number and the type's extension, under the first
// number from `first` on whose name no file holds: a taken name is skipped, never replaced.
NumberedSave SaveNumbered(const picture::Picture& picture, const std::string& folder,
                          const std::string& name, int first, const FileType& type = BitmapFile);

// Why `name` followed by `number` cannot name a file in Windows, or "" when it can. The
// name is text of `codePage` (CP_ACP: the program's), read a whole character at a time.
std::string NameProblem(const std::string& name, int number, UINT codePage = CP_ACP);

// Asks for a folder, shows it under "Save To:", and writes the preview's picture there;
// answers whether the file was written (not for a cancel, a refusal or a failed write).
bool SaveImageManually();
// Writes the preview's picture into the folder shown under "Save To:"; answers the same.
bool SaveImageAutomatically();

}  // namespace modBrowse
