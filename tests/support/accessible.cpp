/*
 * Reads windows through the accessibility API much as a screen reader does. ClientObject gets the
 * IAccessible of a window's client area, ReadObject gathers the texts, role and state of an object
 * or one of its simple elements, and Walk goes through its children depth first. EventHook
 * records, in one list at file scope, each window and child that raised a chosen event for its
 * client area in this process.
 */
#include "support/accessible.h"

#include <algorithm>
#include <utility>

#include "forms/app.h"

namespace testing_support {

namespace {

// Calls the getter named by the member pointer for `child`. Only S_OK with non-null text is
// converted, so any failure gives "".
std::string Text(HRESULT (STDMETHODCALLTYPE IAccessible::*get)(VARIANT, BSTR*), IAccessible* object, long child) {
  VARIANT self;
  self.vt = VT_I4;
  self.lVal = child;
  BSTR text = nullptr;
  std::string result;
  if ((object->*get)(self, &text) == S_OK && text) result = forms::Narrow(text);
  ::SysFreeString(text);
  return result;
}

// One list shared by every EventHook: each hook's constructor clears it, and Saw reads whatever is
// in it.
std::vector<std::pair<HWND, long>> events;
void CALLBACK Record(HWINEVENTHOOK, DWORD, HWND window, LONG object, LONG child, DWORD, DWORD) {
  // Events for other objects than the client area, such as the window itself, are dropped.
  if (object == OBJID_CLIENT) events.emplace_back(window, child);
}

}  // namespace

Read ReadObject(IAccessible* object, long child) {
  Read read;
  read.name = Text(&IAccessible::get_accName, object, child);
  read.description = Text(&IAccessible::get_accDescription, object, child);
  read.shortcut = Text(&IAccessible::get_accKeyboardShortcut, object, child);
  read.action = Text(&IAccessible::get_accDefaultAction, object, child);
  VARIANT self, value;
  self.vt = VT_I4;
  self.lVal = child;
  ::VariantInit(&value);
  // Role and state count only when they come back as VT_I4; otherwise they keep their default 0.
  if (object->get_accRole(self, &value) == S_OK && value.vt == VT_I4) read.role = value.lVal;
  ::VariantClear(&value);
  if (object->get_accState(self, &value) == S_OK && value.vt == VT_I4) read.state = value.lVal;
  ::VariantClear(&value);
  return read;
}

handles::ComPtr<IAccessible> ClientObject(HWND window) {
  handles::ComPtr<IAccessible> object;
  ::AccessibleObjectFromWindow(window, static_cast<DWORD>(OBJID_CLIENT), __uuidof(IAccessible),
                               reinterpret_cast<void**>(object.put()));
  return object;
}

void Walk(IAccessible* object, std::vector<Read>& out, int depth) {
  long count = 0;
  // Depth is capped at 8, and an object that reports no children, or whose count cannot be read,
  // ends its branch.
  if (depth > 8 || FAILED(object->get_accChildCount(&count)) || count <= 0) return;
  std::vector<VARIANT> children(static_cast<size_t>(count));
  long got = 0;
  if (FAILED(::AccessibleChildren(object, 0, count, children.data(), &got))) return;
  for (long i = 0; i < got; ++i) {
    VARIANT& child = children[static_cast<size_t>(i)];
    // A full child object is read on its own and walked in turn; a VT_I4 child has no object of
    // its own, so it is read through its parent.
    if (child.vt == VT_DISPATCH && child.pdispVal) {
      handles::ComPtr<IAccessible> inner;
      if (SUCCEEDED(child.pdispVal->QueryInterface(__uuidof(IAccessible), reinterpret_cast<void**>(inner.put())))) {
        out.push_back(ReadObject(inner.get()));
        Walk(inner.get(), out, depth + 1);
      }
    } else if (child.vt == VT_I4) {  // a simple element, read through its parent
      out.push_back(ReadObject(object, child.lVal));
    }
    ::VariantClear(&child);
  }
}

// The hook covers only this process and runs out of context, so Record is called from this
// thread's message loop.
EventHook::EventHook(DWORD event)
    : hook_(::SetWinEventHook(event, event, nullptr, &Record, ::GetCurrentProcessId(), 0, WINEVENT_OUTOFCONTEXT)) {
  events.clear();
}

EventHook::~EventHook() { ::UnhookWinEvent(hook_); }

bool EventHook::Saw(HWND window, long child) const {
  return std::find(events.begin(), events.end(), std::make_pair(window, child)) != events.end();
}

}  // namespace testing_support
