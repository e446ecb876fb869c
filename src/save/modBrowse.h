// Saving captures: the folder chooser, file names and numbering, and the two save modes.
#pragma once

#include <windows.h>

#include <string>

namespace modBrowse {

// The running number to try next: 0 at start, past the last file written; numbers already
// taken in the folder are skipped.
extern int SequenceNumber;

// The shell's folder chooser over `hWndOwner`: the chosen folder's path, or "" for a cancel
// or a choice without a file-system path. A drive root keeps its backslash.
std::string BrowseForFolder(HWND hWndOwner, const std::string& Title);

// The path of the file numbered `number`: folder, one separator, name, number, ".bmp".
std::string FilePath(const std::string& folder, const std::string& name, int number);

// Why `name` followed by `number` cannot name a file in Windows, or "" when it can. The
// name is text of `codePage` (CP_ACP: the program's), read a whole character at a time.
std::string NameProblem(const std::string& name, int number, UINT codePage = CP_ACP);

// Asks for a folder, shows it under "Save To:", and writes the preview's picture there.
void SaveImageManually();
// Writes the preview's picture into the folder shown under "Save To:".
void SaveImageAutomatically();

}  // namespace modBrowse
