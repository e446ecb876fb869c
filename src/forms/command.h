// A command drawn by us that the keyboard and assistive technology reach: a child window in the
// tab order, laid exactly over the windowless pictures that show it to the mouse. The mouse
// passes through it to those pictures, so their hover and click behaviour stays theirs; the
// window shows what they show (its lit picture while the lit one is visible), and takes the
// focus, Enter, Space, its access key and the default action of a screen reader.
#pragma once

#include <functional>
#include <string>

#include "forms/control.h"
#include "forms/image.h"
#include "handles/handle.h"

namespace forms {

// A button face as it is drawn where the pictures were not made for the DPI: a vertical
// gradient inside a border, the caption centred, in bold, over an optional shadow.
struct ButtonFace {
  COLORREF top = RGB(240, 240, 240), bottom = RGB(192, 192, 192), border = RGB(112, 112, 112);
  COLORREF ink = RGB(0, 0, 0);
  COLORREF shadow = CLR_INVALID;  // CLR_INVALID: no shadow
};

struct CommandDesign {
  Twips rect;
  const char* caption = "";      // "&" marks the access key, as in a menu
  int tabIndex = 0;
  const Image* plain = nullptr;  // the picture at rest
  const Image* lit = nullptr;    // the lit twin over it, or none: lit while visible or focused
  ButtonFace face;               // at rest
  ButtonFace litFace;            // lit
  // The access key's underline on the pictures, in their pixels, drawn in the face's ink
  // while keyboard cues show (the pictures' captions are drawn without it); empty for none.
  RECT underline{};
};

class Command : public Windowed {
 public:
  Command(Container& parent, CommandDesign design);
  ~Command() override;

  void Create() override;
  bool TakeAccessKey(wchar_t key) override;

  // The caption as a screen reader names it (no "&") and the access key ('E'; 0 for none).
  std::string Name() const;
  char AccessKey() const;
  // Whether it shows its lit face now: the pointer's highlight, or the keyboard's focus
  // while keyboard cues are on; and whether the focus rectangle is drawn.
  bool Lit() const;
  bool ShowsFocus() const;

  // What a click on its pictures does; Enter, Space, its access key and the default action
  // run it too.
  std::function<void()> Click;

 private:
  LRESULT HandleMessage(UINT message, WPARAM wParam, LPARAM lParam) override;
  void Paint(HDC dc, const RECT& client) const;
  void PaintFace(HDC dc, const RECT& client, const ButtonFace& face) const;
  HFONT CaptionFont() const;
  void Run();

  CommandDesign design_;
  bool spacePressed_ = false;
  mutable handles::UniqueFont font_;
  mutable int fontDpi_ = 0;
};

}  // namespace forms
