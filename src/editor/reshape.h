// Changes of the whole picture (a quarter turn, a crop; resize.h, surround.h) as steps of the
// undo history: each does its change to the working copy again and undoes it exactly, and says
// where a mark goes with the picture. None keeps a copy of the whole picture: a turn is undone
// by the turn back; a crop keeps only the pixels it cut away.
#pragma once

#include <windows.h>

#include <cstdint>
#include <memory>
#include <string>

#include "editor/canvas.h"
#include "editor/mark.h"

namespace editor {

class Reshape {
 public:
  virtual ~Reshape() = default;
  // The change made to `picture`, or undone; false, with `picture` as it was and `problem`
  // saying so, when memory runs out for the new one.
  virtual bool Do(Canvas& picture, std::string& problem) const = 0;
  virtual bool Undo(Canvas& picture, std::string& problem) const = 0;
  // Whether Undo can give the picture back from the changed one. One that cannot (a resize)
  // is undone by the history doing the steps before it again on the picture as opened.
  virtual bool Invertible() const { return true; }
  // Where `mark` goes on the changed picture of `size`; false when it is no longer on it.
  virtual bool Carry(Mark& mark, SIZE size) const = 0;
};

// `made` (a picture of `width` x `height`) in place of `picture`; false, and `problem` saying
// so, when it could not be made.
bool Replace(Canvas& picture, Canvas made, int width, int height, std::string& problem);
// The part `part` (within it) of `picture`; none when memory runs out.
Canvas Part(const Canvas& picture, const RECT& part);

// `picture` turned a quarter clockwise, or counter-clockwise; none when memory runs out.
Canvas Turned(const Canvas& picture, bool clockwise);

class Turn : public Reshape {
 public:
  explicit Turn(bool clockwise) : clockwise_(clockwise) {}
  bool Do(Canvas& picture, std::string& problem) const override;
  bool Undo(Canvas& picture, std::string& problem) const override;
  bool Carry(Mark& mark, SIZE size) const override;

 private:
  bool clockwise_;
};

class Crop : public Reshape {
 public:
  // Keeps `kept` of `picture` (within it, and neither all of it nor nothing); nullptr when
  // memory runs out for the pixels it cuts away.
  static std::unique_ptr<Crop> Of(const Canvas& picture, const RECT& kept);
  bool Do(Canvas& picture, std::string& problem) const override;
  bool Undo(Canvas& picture, std::string& problem) const override;
  bool Carry(Mark& mark, SIZE size) const override;

 private:
  Crop(const RECT& kept, SIZE whole) : kept_(kept), whole_(whole) {}
  // Calls `strip(row, from, to)` for each run of the whole picture's pixels outside `kept_`,
  // row by row from the top: what cut_ holds, in that order.
  template <typename Strip>
  void EachStrip(Strip strip) const;

  RECT kept_;
  SIZE whole_;
  std::unique_ptr<std::uint32_t[]> cut_;  // the pixels cut away
};

}  // namespace editor
