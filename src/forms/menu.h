// Menu items of a form, in the tree the form's menu bar and popup menus are built from.
#pragma once

#include <windows.h>

#include <functional>
#include <string>
#include <vector>

namespace forms {

class Form;

struct MenuDesign {
  const char* caption = "";  // "-" makes a separator
  bool enabled = true;
  bool visible = true;        // a hidden top-level menu is only ever a popup menu
  bool checked = false;       // shows a check mark
};

class MenuItem {
 public:
  MenuItem(Form& form, MenuDesign design);             // a top-level menu
  MenuItem(MenuItem& parent, MenuDesign design);       // an item of a menu
  MenuItem(const MenuItem&) = delete;
  MenuItem& operator=(const MenuItem&) = delete;

  const MenuDesign& Design() const { return design_; }
  // Check mark and caption at run time; a menu bar already built follows at once.
  bool Checked() const { return checked_; }
  void SetChecked(bool checked);
  // Greyed when not enabled: shown, never run by a click.
  bool Enabled() const { return enabled_; }
  void SetEnabled(bool enabled);
  const std::string& Caption() const { return caption_; }
  void SetCaption(const std::string& caption);
  UINT Id() const { return id_; }
  const std::vector<MenuItem*>& Items() const { return items_; }

  // A popup menu with this item's items; the caller owns it.
  HMENU BuildPopup() const;

  std::function<void()> Click;

 private:
  MenuDesign design_;
  Form& form_;
  UINT id_;
  bool checked_;
  bool enabled_;
  std::string caption_;
  std::vector<MenuItem*> items_;
};

}  // namespace forms
