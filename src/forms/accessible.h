// What assistive technology reads of a window we draw ourselves: the client area's object
// (Active Accessibility, which UI Automation reads through its bridge), with our role, name,
// description, keyboard shortcut and default action, place and children: the client objects of
// its child windows, or the elements it draws itself (a toolbar's buttons), which a reader
// reaches as simple children. The system's own object, where there is one, answers parent,
// navigation and selection.
#pragma once

#include <windows.h>
#include <oleacc.h>

#include <functional>
#include <string>
#include <vector>

namespace forms {

struct AccessibleDescription {
  long role = ROLE_SYSTEM_CLIENT;
  std::string name;
  std::string description;    // "" for none
  std::string shortcut;       // "Alt+E"
  std::string defaultAction;  // "" for none
  bool focusable = false;
  bool checked = false;       // a check box's tick, a toolbar button held down
  // Of an element drawn inside the window (a window's own come from the window): greyed, the
  // keyboard's, and its place in the window's client pixels.
  bool unavailable = false;
  bool focused = false;
  RECT place{};
};

// A caption as it is read, without the "&" that marks its access key ("&&" is a "&").
std::string WithoutAccessMark(const char* caption);
// The letter after the "&" in upper case; 0 for none.
char AccessKeyOf(const char* caption);

// Asked at each question, so that a reader holding the object hears what is true now.
using Describe = std::function<AccessibleDescription()>;

// The elements a window draws inside itself, in their order: child ids 1..n. `action` runs the
// default action of the element at an index (from 0); `focus` gives that element the keyboard
// (the window focused, on it), as a reader's selection asks; none: a reader cannot.
struct AccessibleElements {
  std::function<std::vector<AccessibleDescription>()> describe;
  std::function<void(size_t index)> action;
  std::function<void(size_t index)> focus;
};

// The answer to WM_GETOBJECT for `window`: for its client area, an object as `describe` says,
// whose default action calls `action`, and whose children are `elements` where it has them;
// 0 for any other object, which the system then answers.
LRESULT AnswerGetObject(HWND window, WPARAM wParam, LPARAM lParam, Describe describe,
                        std::function<void()> action = nullptr, AccessibleElements elements = {});

}  // namespace forms
