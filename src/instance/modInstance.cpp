#include "instance/modInstance.h"

#include "handles/handle.h"

namespace modInstance {

namespace {

// Per session: each user at a desktop has a running copy of their own.
const char* const kMutexName = "Local\\Vellamoor.Pictorel.RunningCopy";
const char* const kWindowClass = "PictorelForm";
const char* const kWindowCaption = "Vellamoor Pictorel";

// WM_COPYDATA's tag of a file to edit, its path in UTF-8 without the NUL.
constexpr ULONG_PTR kEditFileData = 0x45444954;  // "EDIT"
constexpr DWORD kLongestPath = 32768 * 3;

using UniqueKernelHandle = handles::UniqueHandle<HANDLE, ::CloseHandle>;

// Held for the whole process: the system lets it go when the process ends, however it ends.
UniqueKernelHandle& Place() {
  static UniqueKernelHandle place;
  return place;
}

}  // namespace

UINT ShowMessage() {
  static const UINT message = ::RegisterWindowMessageA("Vellamoor.Pictorel.ShowMainWindow");
  return message;
}

UINT ExitMessage() {
  static const UINT message = ::RegisterWindowMessageA("Vellamoor.Pictorel.Exit");
  return message;
}

std::string FileToEdit(const COPYDATASTRUCT& data) {
  if (data.dwData != kEditFileData || !data.lpData || data.cbData == 0 || data.cbData > kLongestPath)
    return std::string();
  std::string path(static_cast<const char*>(data.lpData), data.cbData);
  return path.find('\0') == std::string::npos ? path : std::string();
}

bool TakeFirstPlace(bool bringForward, const std::string& editFile) {
  Place().reset(::CreateMutexA(nullptr, TRUE, kMutexName));
  if (!Place()) return true;  // no way to tell: better a second copy than none
  if (::GetLastError() != ERROR_ALREADY_EXISTS) return true;
  if (!bringForward && editFile.empty()) return false;

  // Another copy holds the place. Its window may not be there yet (it is starting), or the
  // copy may be on its way out (then the place comes free): look again for a few seconds.
  for (DWORD start = ::GetTickCount(); ::GetTickCount() - start < 5000; ::Sleep(50)) {
    DWORD wait = ::WaitForSingleObject(Place().get(), 0);
    if (wait == WAIT_OBJECT_0 || wait == WAIT_ABANDONED) return true;  // it ended: ours now
    if (HWND running = ::FindWindowA(kWindowClass, kWindowCaption)) {
      DWORD process = 0;
      ::GetWindowThreadProcessId(running, &process);
      // Our start came from the user: the running copy may take the foreground from us.
      ::AllowSetForegroundWindow(process);
      DWORD_PTR answer = 0;
      if (editFile.empty()) {
        ::SendMessageTimeoutA(running, ShowMessage(), 0, 0, SMTO_ABORTIFHUNG, 5000, &answer);
      } else {
        COPYDATASTRUCT data{kEditFileData, static_cast<DWORD>(editFile.size()), const_cast<char*>(editFile.data())};
        ::SendMessageTimeoutA(running, WM_COPYDATA, 0, reinterpret_cast<LPARAM>(&data), SMTO_ABORTIFHUNG, 5000,
                              &answer);
      }
      return false;
    }
  }
  return false;
}

}  // namespace modInstance
