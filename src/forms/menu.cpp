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

MenuItem::MenuItem(Form& form, MenuDesign design) : design_(design), id_(NextMenuId()) {
  form.AddMenu(*this);
}

MenuItem::MenuItem(MenuItem& parent, MenuDesign design) : design_(design), id_(NextMenuId()) {
  parent.items_.push_back(this);
}

HMENU MenuItem::BuildPopup() const {
  HMENU menu = ::CreatePopupMenu();
  for (const MenuItem* item : items_) {
    if (!item->design_.visible) continue;
    if (std::strcmp(item->design_.caption, "-") == 0) {
      ::AppendMenuA(menu, MF_SEPARATOR, 0, nullptr);
    } else if (!item->items_.empty()) {
      ::AppendMenuA(menu, MF_POPUP | (item->design_.enabled ? 0u : MF_GRAYED),
                    reinterpret_cast<UINT_PTR>(item->BuildPopup()), item->design_.caption);
    } else {
      ::AppendMenuA(menu, MF_STRING | (item->design_.enabled ? 0u : MF_GRAYED), item->id_,
                    item->design_.caption);
    }
  }
  return menu;
}

}  // namespace forms
