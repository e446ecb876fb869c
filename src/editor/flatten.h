// The document as pixels: the capture's pixels with every mark drawn in, at the capture's
// size. As a picture, without marks it is the capture itself, byte for byte and at its own
// depth; with marks 32 bits for a 32-bit capture, else 24, so that the marks' colours are kept.
#pragma once

#include <windows.h>

#include <string>

#include "editor/canvas.h"
#include "editor/document.h"
#include "picture/picture.h"

namespace editor {

// Every mark drawn afresh onto a copy of the capture's pixels. No picture, and `problem`
// saying why, when memory runs out for it.
picture::Picture Flatten(const Document& document, std::string& problem);

// The flattened pixels kept up to date edit by edit: only the pixels that an edit changed are
// drawn again, so a pointer move or a save does not draw every mark. The editor window shows
// it; a save copies it.
class Composite {
 public:
  // Every mark drawn onto a copy of the capture's pixels; an empty composite, and `problem`
  // saying why, when memory runs out for it. Without marks the copy's memory is only set
  // aside: the capture's own pixels show until the first mark or `Fill`, so that an editor
  // shows a large picture without copying it first.
  static Composite Of(const Document& document, std::string& problem);
  // Makes the copy, if it is not made yet (while nobody waits: after the picture has shown).
  void Fill(const Document& document);
  explicit operator bool() const { return static_cast<bool>(canvas_); }

  // Draws again what the document's edits, undos and redos changed since the last time, and
  // answers those pixels (empty for none), for the window to show them.
  RECT Update(Document& document);
  // Draws `area` again from the capture's pixels and the marks over it (with the looks made
  // from pixels in it: Document::Affected).
  void Redraw(const Document& document, const RECT& area);

  // The pixels as they are drawn now.
  const Canvas& Pixels(const Document& document) const { return filled_ ? canvas_ : document.Base(); }
  // What the window shows at actual size: `area` of these pixels copied into `frame` (a canvas
  // of the same size), with `over` (the mark being drawn over the document's, or none) drawn
  // there. `area` holds what `over` reads (Interaction::TakeChanged names it).
  void Show(const Document& document, const Canvas& frame, const RECT& area, const Mark* over) const;
  // What Flatten gives, from a copy of these pixels (for the clipboard, while editing goes on).
  picture::Picture ToPicture(const Document& document, std::string& problem) const;
  // The same without a copy, for a save that ends the editing: the pixels go into the picture
  // and the composite is empty after it (Of makes it again, should editing go on).
  picture::Picture Take(const Document& document, std::string& problem) &&;

 private:
  Canvas canvas_;
  bool filled_ = false;  // canvas_ holds the capture's pixels and the marks
};

}  // namespace editor
