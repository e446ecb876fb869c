/*
 * Gives each menu item its own command id from a shared counter and links it into a tree under its
 * form. The setters store the new state and, once the form has a menu bar, update the bar's item
 * with that id. BuildPopup turns an item's visible children into a new popup menu, recursing for
 * submenus.
 */
#include "forms/menu.h"

#include <cstring>

#include "forms/form.h"

namespace forms {

namespace {
UINT NextMenuId() {
  static UINT next = 40000;  // clear of the control identifiers
  return next++;
}
}  // namespace

MenuItem::MenuItem(Form& form, MenuDesign design)
    : design_(design), form_(form), id_(NextMenuId()), checked_(design.checked), enabled_(design.enabled),
      caption_(design.caption) {
  form.AddMenu(*this);
}

MenuItem::MenuItem(MenuItem& parent, MenuDesign design)
    : design_(design), form_(parent.form_), id_(NextMenuId()), checked_(design.checked), enabled_(design.enabled),
      caption_(design.caption) {
  // The parent keeps only a pointer, so each item must outlive its parent's use of it.
  parent.items_.push_back(this);
}

void MenuItem::SetChecked(bool checked) {
  checked_ = checked;
  if (HMENU bar = form_.MenuBar())
    ::CheckMenuItem(bar, id_, MF_BYCOMMAND | (checked ? MF_CHECKED : MF_UNCHECKED));
}

void MenuItem::SetEnabled(bool enabled) {
  enabled_ = enabled;
  if (HMENU bar = form_.MenuBar()) ::EnableMenuItem(bar, id_, MF_BYCOMMAND | (enabled ? MF_ENABLED : MF_GRAYED));
}

void MenuItem::SetCaption(const std::string& caption) {
  caption_ = caption;
  if (HMENU bar = form_.MenuBar()) {
    MENUITEMINFOA info{};
    info.cbSize = sizeof info;
    info.fMask = MIIM_STRING;
    info.dwTypeData = const_cast<char*>(caption_.c_str());
    ::SetMenuItemInfoA(bar, id_, FALSE, &info);
    ::DrawMenuBar(form_.hwnd());
  }
}

HMENU MenuItem::BuildPopup() const {
  HMENU menu = ::CreatePopupMenu();
  for (const MenuItem* item : items_) {
    if (!item->design_.visible) continue;
    // Hidden items are skipped; a caption of "-" makes a separator.
    if (std::strcmp(item->design_.caption, "-") == 0) {
      ::AppendMenuA(menu, MF_SEPARATOR, 0, nullptr);
    } else if (!item->items_.empty()) {
      ::AppendMenuA(menu, MF_POPUP | (item->enabled_ ? 0u : MF_GRAYED),
                    reinterpret_cast<UINT_PTR>(item->BuildPopup()), item->design_.caption);
    } else {
      ::AppendMenuA(menu, MF_STRING | (item->enabled_ ? 0u : MF_GRAYED) |
                              (item->checked_ ? MF_CHECKED : 0u),
                    item->id_, item->caption_.c_str());
    }
  }
  return menu;
}

}  // namespace forms
