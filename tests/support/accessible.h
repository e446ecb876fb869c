// What a screen reader reads of our windows, read the way it reads them: the client area's
// object through AccessibleObjectFromWindow, its children through AccessibleChildren, and the
// events the windows raise.
#pragma once

#include <windows.h>
#include <oleacc.h>

#include <string>
#include <vector>

#include "handles/handle.h"

namespace testing_support {

struct Read {
  std::string name, description, shortcut, action;
  long role = 0, state = 0;
};

// The object itself, or its simple element `child` (1..n).
Read ReadObject(IAccessible* object, long child = CHILDID_SELF);
handles::ComPtr<IAccessible> ClientObject(HWND window);
// Every object and simple element under `object`, depth first, as a reader walks a window.
void Walk(IAccessible* object, std::vector<Read>& out, int depth = 0);

// The windows of this process that raised `event` for their client area (or an element of it)
// while it lives.
class EventHook {
 public:
  explicit EventHook(DWORD event);
  ~EventHook();
  EventHook(const EventHook&) = delete;
  EventHook& operator=(const EventHook&) = delete;
  bool Saw(HWND window, long child = CHILDID_SELF) const;

 private:
  HWINEVENTHOOK hook_;
};

}  // namespace testing_support
