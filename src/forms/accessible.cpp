#include "forms/accessible.h"

#include <cctype>
#include <utility>
#include <vector>

#include "forms/app.h"
#include "handles/handle.h"

namespace forms {

namespace {

// A string for the caller, who frees it; S_FALSE where there is none, as the interface says.
HRESULT Answer(const std::string& text, BSTR* out) {
  if (!out) return E_POINTER;
  *out = nullptr;
  if (text.empty()) return S_FALSE;
  std::wstring wide = Widen(text);
  *out = ::SysAllocStringLen(wide.data(), static_cast<UINT>(wide.size()));
  return *out ? S_OK : E_OUTOFMEMORY;
}

bool IsSelf(const VARIANT& child) { return child.vt == VT_I4 && child.lVal == CHILDID_SELF; }

// The client area's object: ours where we know better, the system's (when there is one) for
// parent, navigation and selection. A COM
// object is deleted by its own Release, never through an interface: the interfaces'
// destructors are not virtual, and need not be.
#if defined(__GNUC__)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wnon-virtual-dtor"
#endif
class ClientObject final : public IAccessible {
 public:
  ClientObject(HWND window, handles::ComPtr<IAccessible> standard, Describe describe,
               std::function<void()> action, AccessibleElements elements)
      : window_(window), standard_(std::move(standard)), describe_(std::move(describe)),
        action_(std::move(action)), elements_(std::move(elements)) {}

  // IUnknown
  HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** out) override {
    if (!out) return E_POINTER;
    // __uuidof, not IID_IAccessible: the 64-bit MinGW liboleacc.a has an import thunk of that
    // name, whose code bytes a program then compares as the interface's id. (__uuidof for the
    // others too: libuuid.a's IID_IDispatch comes with 6 KB of other ids.)
    if (iid == __uuidof(IUnknown) || iid == __uuidof(IDispatch) || iid == __uuidof(IAccessible)) {
      *out = static_cast<IAccessible*>(this);
      AddRef();
      return S_OK;
    }
    *out = nullptr;
    return E_NOINTERFACE;
  }
  ULONG STDMETHODCALLTYPE AddRef() override { return static_cast<ULONG>(::InterlockedIncrement(&references_)); }
  ULONG STDMETHODCALLTYPE Release() override {
    LONG left = ::InterlockedDecrement(&references_);
    if (left == 0) delete this;
    return static_cast<ULONG>(left);
  }

  // IDispatch: readers call the interface's own methods.
  HRESULT STDMETHODCALLTYPE GetTypeInfoCount(UINT* count) override {
    if (count) *count = 0;
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE GetTypeInfo(UINT, LCID, ITypeInfo**) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE GetIDsOfNames(REFIID, LPOLESTR*, UINT, LCID, DISPID*) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE Invoke(DISPID, REFIID, LCID, WORD, DISPPARAMS*, VARIANT*, EXCEPINFO*, UINT*) override {
    return E_NOTIMPL;
  }

  // IAccessible: the object itself is CHILDID_SELF; its children are its elements where it has
  // them, else the client objects of its child windows, so that a reader walks the window's
  // controls straight down (the window objects between, as the system has them, answer little
  // under Wine).
  HRESULT STDMETHODCALLTYPE get_accParent(IDispatch** parent) override {
    if (!parent) return E_POINTER;
    *parent = nullptr;
    if (!Alive()) return CO_E_OBJNOTCONNECTED;
    if (standard_) return standard_->get_accParent(parent);
    // The window's own object, as the system's client object answers.
    return ::AccessibleObjectFromWindow(window_, static_cast<DWORD>(OBJID_WINDOW), __uuidof(IDispatch),
                                        reinterpret_cast<void**>(parent));
  }
  HRESULT STDMETHODCALLTYPE get_accChildCount(long* count) override {
    if (!count) return E_POINTER;
    *count = elements_.describe ? static_cast<long>(Elements().size()) : static_cast<long>(ChildWindows().size());
    return Alive() ? S_OK : CO_E_OBJNOTCONNECTED;
  }
  HRESULT STDMETHODCALLTYPE get_accChild(VARIANT child, IDispatch** out) override {
    if (!out) return E_POINTER;
    *out = nullptr;
    if (elements_.describe) {  // simple elements, which have no object of their own
      AccessibleDescription about;
      long element = -1;
      const HRESULT found = Find(child, about, element);
      return found != S_OK ? found : element < 0 ? E_INVALIDARG : S_FALSE;
    }
    std::vector<HWND> windows = ChildWindows();
    if (child.vt != VT_I4 || child.lVal < 1 || child.lVal > static_cast<long>(windows.size())) return E_INVALIDARG;
    return ::AccessibleObjectFromWindow(windows[static_cast<size_t>(child.lVal - 1)], static_cast<DWORD>(OBJID_CLIENT),
                                        __uuidof(IDispatch), reinterpret_cast<void**>(out));
  }
  HRESULT STDMETHODCALLTYPE get_accName(VARIANT child, BSTR* name) override {
    return Text(child, name, &AccessibleDescription::name);
  }
  HRESULT STDMETHODCALLTYPE get_accValue(VARIANT, BSTR* value) override {
    if (value) *value = nullptr;
    return DISP_E_MEMBERNOTFOUND;
  }
  HRESULT STDMETHODCALLTYPE get_accDescription(VARIANT child, BSTR* description) override {
    return Text(child, description, &AccessibleDescription::description);
  }
  HRESULT STDMETHODCALLTYPE get_accRole(VARIANT child, VARIANT* role) override {
    if (!role) return E_POINTER;
    ::VariantInit(role);
    AccessibleDescription about;
    long element = -1;
    if (const HRESULT found = Find(child, about, element); found != S_OK) return found;
    role->vt = VT_I4;
    role->lVal = about.role;
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE get_accState(VARIANT child, VARIANT* state) override {
    if (!state) return E_POINTER;
    ::VariantInit(state);
    AccessibleDescription about;
    long element = -1;
    if (const HRESULT found = Find(child, about, element); found != S_OK) return found;
    long bits = 0;
    if (!::IsWindowVisible(window_)) bits |= STATE_SYSTEM_INVISIBLE;
    if (!::IsWindowEnabled(window_) || about.unavailable) bits |= STATE_SYSTEM_UNAVAILABLE;
    if (about.focusable) bits |= STATE_SYSTEM_FOCUSABLE;
    if (::GetFocus() == window_ && (element < 0 || about.focused)) bits |= STATE_SYSTEM_FOCUSED;
    if (about.checked) bits |= STATE_SYSTEM_CHECKED;
    state->vt = VT_I4;
    state->lVal = bits;
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE get_accHelp(VARIANT, BSTR* help) override { return Answer("", help); }
  HRESULT STDMETHODCALLTYPE get_accHelpTopic(BSTR* file, VARIANT, long* topic) override {
    if (file) *file = nullptr;
    if (topic) *topic = 0;
    return S_FALSE;
  }
  HRESULT STDMETHODCALLTYPE get_accKeyboardShortcut(VARIANT child, BSTR* shortcut) override {
    return Text(child, shortcut, &AccessibleDescription::shortcut);
  }
  HRESULT STDMETHODCALLTYPE get_accFocus(VARIANT* focus) override {
    if (!focus) return E_POINTER;
    ::VariantInit(focus);
    if (!Alive()) return CO_E_OBJNOTCONNECTED;
    if (::GetFocus() != window_) return S_FALSE;
    focus->vt = VT_I4;
    focus->lVal = CHILDID_SELF;
    const std::vector<AccessibleDescription> elements = Elements();
    for (size_t i = 0; i < elements.size(); ++i)
      if (elements[i].focused) focus->lVal = static_cast<long>(i + 1);
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE get_accSelection(VARIANT* selection) override {
    if (selection) ::VariantInit(selection);
    return S_FALSE;
  }
  HRESULT STDMETHODCALLTYPE get_accDefaultAction(VARIANT child, BSTR* action) override {
    return Text(child, action, &AccessibleDescription::defaultAction);
  }
  HRESULT STDMETHODCALLTYPE accSelect(long flags, VARIANT child) override {
    if (!IsSelf(child)) return flags == SELFLAG_TAKEFOCUS && elements_.focus ? FocusElement(child) : E_INVALIDARG;
    if (!Alive()) return CO_E_OBJNOTCONNECTED;
    if (standard_) return standard_->accSelect(flags, child);
    if (flags != SELFLAG_TAKEFOCUS) return DISP_E_MEMBERNOTFOUND;
    ::SetFocus(window_);
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE accLocation(long* left, long* top, long* width, long* height,
                                        VARIANT child) override {
    if (!left || !top || !width || !height) return E_POINTER;
    AccessibleDescription about;
    long element = -1;
    if (const HRESULT found = Find(child, about, element); found != S_OK) return found;
    // The client area, or the element's place in it, on the screen.
    RECT r = about.place;
    if (element < 0) ::GetClientRect(window_, &r);
    ::MapWindowPoints(window_, nullptr, reinterpret_cast<POINT*>(&r), 2);
    *left = r.left;
    *top = r.top;
    *width = r.right - r.left;
    *height = r.bottom - r.top;
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE accNavigate(long direction, VARIANT start, VARIANT* end) override {
    if (!end) return E_POINTER;
    ::VariantInit(end);
    if (!Alive()) return CO_E_OBJNOTCONNECTED;
    const bool self = IsSelf(start);
    if (elements_.describe && (!self || direction == NAVDIR_FIRSTCHILD || direction == NAVDIR_LASTCHILD)) {
      // Among the elements: the first and last from the object, the next and previous from one.
      const long count = static_cast<long>(Elements().size());
      if (!self && (start.vt != VT_I4 || start.lVal < 1 || start.lVal > count)) return E_INVALIDARG;
      long id = 0;
      if (direction == NAVDIR_FIRSTCHILD || direction == NAVDIR_LASTCHILD) {
        if (!self) return S_FALSE;  // an element holds none
        id = direction == NAVDIR_FIRSTCHILD ? 1 : count;
      } else if (direction == NAVDIR_NEXT || direction == NAVDIR_PREVIOUS) {
        id = start.lVal + (direction == NAVDIR_NEXT ? 1 : -1);
      }
      if (id < 1 || id > count) return S_FALSE;
      end->vt = VT_I4;
      end->lVal = id;
      return S_OK;
    }
    return standard_ ? standard_->accNavigate(direction, start, end) : DISP_E_MEMBERNOTFOUND;
  }
  HRESULT STDMETHODCALLTYPE accHitTest(long x, long y, VARIANT* child) override {
    if (!child) return E_POINTER;
    ::VariantInit(child);
    if (!Alive()) return CO_E_OBJNOTCONNECTED;
    RECT r{};
    ::GetWindowRect(window_, &r);
    if (!::PtInRect(&r, POINT{x, y})) return S_FALSE;
    child->vt = VT_I4;
    child->lVal = CHILDID_SELF;
    if (elements_.describe) {
      POINT at{x, y};
      ::ScreenToClient(window_, &at);
      const std::vector<AccessibleDescription> elements = Elements();
      for (size_t i = 0; i < elements.size(); ++i)
        if (::PtInRect(&elements[i].place, at)) child->lVal = static_cast<long>(i + 1);
      return S_OK;
    }
    std::vector<HWND> windows = ChildWindows();
    for (size_t i = 0; i < windows.size(); ++i) {
      ::GetWindowRect(windows[i], &r);
      if (!::PtInRect(&r, POINT{x, y})) continue;
      IDispatch* inner = nullptr;
      HRESULT found = ::AccessibleObjectFromWindow(windows[i], static_cast<DWORD>(OBJID_CLIENT), __uuidof(IDispatch),
                                                   reinterpret_cast<void**>(&inner));
      if (FAILED(found) || !inner) {
        ::VariantInit(child);
        return found;
      }
      child->vt = VT_DISPATCH;
      child->pdispVal = inner;  // the caller's reference
      return S_OK;
    }
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE accDoDefaultAction(VARIANT child) override {
    AccessibleDescription about;
    long element = -1;
    if (const HRESULT found = Find(child, about, element); found != S_OK) return found;
    if (!::IsWindowEnabled(window_) || about.unavailable) return DISP_E_MEMBERNOTFOUND;
    if (element >= 0) {
      if (!elements_.action) return DISP_E_MEMBERNOTFOUND;
      elements_.action(static_cast<size_t>(element));
      return S_OK;
    }
    if (!action_) return DISP_E_MEMBERNOTFOUND;
    action_();
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE put_accName(VARIANT, BSTR) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE put_accValue(VARIANT, BSTR) override { return E_NOTIMPL; }

 private:
  ~ClientObject() = default;

  // A reader may keep the object after the window went with its form.
  bool Alive() const { return ::IsWindow(window_) != FALSE; }

  // The shown child windows, in their order (the order of creation, which is the tab order).
  std::vector<HWND> ChildWindows() const {
    std::vector<HWND> windows;
    if (!Alive()) return windows;
    for (HWND w = ::GetWindow(window_, GW_CHILD); w; w = ::GetWindow(w, GW_HWNDNEXT))
      if (::IsWindowVisible(w)) windows.push_back(w);
    return windows;
  }

  // The keyboard to an element that can take it; refused for one that is greyed, or in a
  // window that is hidden or takes no input.
  HRESULT FocusElement(const VARIANT& child) {
    AccessibleDescription about;
    long element = -1;
    if (const HRESULT found = Find(child, about, element); found != S_OK) return found;
    if (!::IsWindowVisible(window_) || !::IsWindowEnabled(window_) || about.unavailable || !about.focusable)
      return DISP_E_MEMBERNOTFOUND;
    elements_.focus(static_cast<size_t>(element));
    return S_OK;
  }

  std::vector<AccessibleDescription> Elements() const {
    return elements_.describe && Alive() ? elements_.describe() : std::vector<AccessibleDescription>{};
  }

  // What `child` is: the object itself (`element` -1) or the element at index `element`;
  // E_INVALIDARG for a child it does not have.
  HRESULT Find(const VARIANT& child, AccessibleDescription& about, long& element) const {
    if (!Alive()) return CO_E_OBJNOTCONNECTED;
    element = -1;
    if (IsSelf(child)) {
      about = describe_();
      return S_OK;
    }
    std::vector<AccessibleDescription> elements = Elements();
    if (child.vt != VT_I4 || child.lVal < 1 || child.lVal > static_cast<long>(elements.size())) return E_INVALIDARG;
    element = child.lVal - 1;
    about = std::move(elements[static_cast<size_t>(element)]);
    return S_OK;
  }

  HRESULT Text(const VARIANT& child, BSTR* out, std::string AccessibleDescription::*field) const {
    if (!out) return E_POINTER;
    *out = nullptr;
    AccessibleDescription about;
    long element = -1;
    if (const HRESULT found = Find(child, about, element); found != S_OK) return found;
    return Answer(about.*field, out);
  }

  LONG references_ = 1;
  HWND window_;
  handles::ComPtr<IAccessible> standard_;
  Describe describe_;
  std::function<void()> action_;
  AccessibleElements elements_;
};
#if defined(__GNUC__)
#pragma GCC diagnostic pop
#endif

}  // namespace

std::string WithoutAccessMark(const char* caption) {
  std::string name;
  for (const char* c = caption; *c; ++c) {
    if (*c == '&' && c[1]) ++c;  // "&&" is a "&"
    name += *c;
  }
  return name;
}

char AccessKeyOf(const char* caption) {
  for (const char* c = caption; *c && c[1]; ++c) {
    if (*c != '&') continue;
    if (c[1] != '&') return static_cast<char>(std::toupper(static_cast<unsigned char>(c[1])));
    ++c;
  }
  return 0;
}

LRESULT AnswerGetObject(HWND window, WPARAM wParam, LPARAM lParam, Describe describe,
                        std::function<void()> action, AccessibleElements elements) {
  // The object id arrives in the low 32 bits, sign and all.
  if (static_cast<LONG>(lParam) != OBJID_CLIENT) return 0;
  // The system's object where there is one (64-bit Wine 8 answers E_NOINTERFACE): ours
  // answers what a reader needs without it.
  handles::ComPtr<IAccessible> standard;
  if (FAILED(::CreateStdAccessibleObject(window, OBJID_CLIENT, __uuidof(IAccessible),
                                         reinterpret_cast<void**>(standard.put()))))
    standard.reset();
  handles::ComPtr<IAccessible> object;
  *object.put() = new ClientObject(window, std::move(standard), std::move(describe), std::move(action),
                                    std::move(elements));
  // The answer holds a reference of its own.
  LRESULT answer = ::LresultFromObject(__uuidof(IAccessible), wParam, object.get());
  return answer < 0 ? 0 : answer;
}

}  // namespace forms
