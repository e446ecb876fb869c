// The shell's classic folder chooser, for file-system folders only.
#include <shlobj.h>

#include <memory>

#include "forms/app.h"
#include "save/modBrowse.h"

namespace modBrowse {

namespace {
struct ItemListFree {
  void operator()(ITEMIDLIST* list) const { ::CoTaskMemFree(list); }
};
}  // namespace

std::string BrowseForFolder(HWND hWndOwner, const std::string& Title) {
  std::string title = Title;  // the dialog gets a copy; the caller's text stays as it is
  BROWSEINFOA info{};
  info.hwndOwner = hWndOwner;
  info.lpszTitle = title.c_str();
  info.ulFlags = BIF_RETURNONLYFSDIRS;
  std::unique_ptr<ITEMIDLIST, ItemListFree> chosen(::SHBrowseForFolderA(&info));
  if (!chosen) return std::string();
  wchar_t path[MAX_PATH + 1] = {};
  if (!::SHGetPathFromIDListW(chosen.get(), path)) return std::string();  // no file-system path
  return forms::Narrow(path);
}

}  // namespace modBrowse
