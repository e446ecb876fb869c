#include "instance/modInstance.h"

#include "handles/handle.h"

namespace modInstance {

namespace {

// Per session: each user at a desktop has a running copy of their own.
const char* const kMutexName = "Local\\Vellamoor.Pictorel.RunningCopy";
const char* const kWindowClass = "PictorelForm";
const char* const kWindowCaption = "Vellamoor Pictorel";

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

bool TakeFirstPlace(bool bringForward) {
  Place().reset(::CreateMutexA(nullptr, TRUE, kMutexName));
  if (!Place()) return true;  // no way to tell: better a second copy than none
  if (::GetLastError() != ERROR_ALREADY_EXISTS) return true;
  if (!bringForward) return false;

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
      ::SendMessageTimeoutA(running, ShowMessage(), 0, 0, SMTO_ABORTIFHUNG, 5000, &answer);
      return false;
    }
  }
  return false;
}

}  // namespace modInstance
