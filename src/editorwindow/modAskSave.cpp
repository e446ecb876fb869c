#include "editorwindow/modAskSave.h"

#include "forms/app.h"

namespace modAskSave {

namespace {

HHOOK hook = nullptr;

// The message box's Yes and No say what they do, as the box is made.
LRESULT CALLBACK Renamed(int code, WPARAM wParam, LPARAM lParam) {
  if (code == HCBT_ACTIVATE) {
    HWND box = reinterpret_cast<HWND>(wParam);
    ::SetDlgItemTextW(box, IDYES, L"&Save");
    ::SetDlgItemTextW(box, IDNO, L"Do&n't Save");
  }
  return ::CallNextHookEx(hook, code, wParam, lParam);
}

}  // namespace

int Ask(HWND owner, const std::string& question) {
  hook = ::SetWindowsHookExW(WH_CBT, Renamed, nullptr, ::GetCurrentThreadId());
  const int answer = ::MessageBoxW(owner, forms::Widen(question).c_str(), L"Vellamoor Pictorel",
                                   MB_YESNOCANCEL | MB_ICONQUESTION);
  if (hook) ::UnhookWindowsHookEx(hook);
  hook = nullptr;
  return answer;
}

}  // namespace modAskSave
