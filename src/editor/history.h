// The undo history: each step a patch of the marks it changed (their state before and after,
// and where they stood in the stack), never a copy of the picture or of untouched marks; a
// step that changes the whole picture holds that change too (reshape.h).
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "editor/mark.h"
#include "editor/reshape.h"

namespace editor {

using MarkId = std::uint32_t;

// The marks from back to front, each with the id it keeps for its whole life.
struct Entry {
  MarkId id;
  std::unique_ptr<Mark> mark;
};
using MarkList = std::vector<Entry>;

// The state of some marks at one moment: a copy of each and its place in the stack; a mark
// that is not there (not yet drawn, or deleted) has no copy.
struct Snapshot {
  struct Item {
    MarkId id;
    std::unique_ptr<Mark> mark;  // nullptr: not in the list
    size_t index;
  };
  std::vector<Item> items;
};

// The state of `ids` in `marks` as it is now.
Snapshot Take(const MarkList& marks, const std::vector<MarkId>& ids);
// Puts the marks of a snapshot back as they were in it; the other marks keep their order.
void Restore(MarkList& marks, const Snapshot& snapshot);

class History {
 public:
  struct Step {
    Snapshot before;
    Snapshot after;
    std::unique_ptr<const Reshape> reshape;  // what it did to the whole picture; none for most
  };

  // A step done: what its marks were before and are now (and what it did to the picture).
  // Redo is gone after it.
  void Record(Snapshot before, Snapshot after, std::unique_ptr<const Reshape> reshape = nullptr);
  bool CanUndo() const { return done_ > 0; }
  bool CanRedo() const { return done_ < steps_.size(); }
  // The picture as the document was opened, made again; none, with `problem` saying why,
  // when memory runs out.
  using Opened = std::function<Canvas(std::string& problem)>;
  // Undo puts the marks (and `picture`) of the last step done back as they were before it;
  // Redo does it again. Each answers the step, or nullptr when there was none or memory ran
  // out for the picture (`problem` says so; nothing changed then). A change of the picture
  // that cannot be undone from its result is undone by doing the changes of the steps before
  // it again on `opened`.
  const Step* Undo(MarkList& marks, Canvas& picture, std::string& problem, const Opened& opened);
  const Step* Redo(MarkList& marks, Canvas& picture, std::string& problem);
  // How many steps are done: the same count means the same marks.
  size_t Position() const { return done_; }

 private:
  // `opened` changed by the first `count` steps; none when memory runs out.
  Canvas Rebuilt(size_t count, const Opened& opened, std::string& problem) const;

  std::vector<Step> steps_;
  size_t done_ = 0;
};

}  // namespace editor
