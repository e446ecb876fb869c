// The whole picture resized (draw/resample.h), as a step of the undo history. A resize cannot
// be undone from its result, and keeping the picture as it was would cost 4 bytes a pixel for
// every resize in the history: the history undoes it by doing the steps before it again on
// the picture as the document was opened (history.h).
#pragma once

#include "editor/reshape.h"

namespace editor {

class Resize : public Reshape {
 public:
  Resize(SIZE from, SIZE to) : from_(from), to_(to) {}
  bool Do(Canvas& picture, std::string& problem) const override;
  bool Undo(Canvas& picture, std::string& problem) const override;  // never asked: not Invertible
  bool Invertible() const override { return false; }
  // Every mark scaled with the picture; a mark that hides what is under it (redact, pixelate,
  // blur) then covers every new pixel made from a pixel it hid, so that none of them shows.
  bool Carry(Mark& mark, SIZE size) const override;

 private:
  SIZE from_, to_;
};

}  // namespace editor
