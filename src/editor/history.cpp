/*
 * Undo history kept as patches. Take copies the named marks with their places, Record stores a
 * before and after pair, and Undo and Redo Restore one side of a step. A picture change either
 * reverses itself or is rebuilt by replaying the earlier steps' reshapes on the opened picture.
 * The picture is handled before done_ and the marks, so when it fails the function returns before
 * either changes.
 */
#include "editor/history.h"

#include <algorithm>
#include <utility>

namespace editor {

namespace {

// A linear search that answers marks.size() when the id is absent; callers test index <
// marks.size().
size_t IndexOf(const MarkList& marks, MarkId id) {
  for (size_t i = 0; i < marks.size(); ++i)
    if (marks[i].id == id) return i;
  return marks.size();
}

}  // namespace

Snapshot Take(const MarkList& marks, const std::vector<MarkId>& ids) {
  Snapshot snapshot;
  for (MarkId id : ids) {
    size_t index = IndexOf(marks, id);
    // An absent mark gets a null copy, and its index (marks.size()) goes unused, since Restore
    // puts back only items with a copy.
    snapshot.items.push_back({id, index < marks.size() ? marks[index].mark->Copy() : nullptr, index});
  }
  return snapshot;
}

void Restore(MarkList& marks, const Snapshot& snapshot) {
  // Out with every mark the snapshot names, then each back at its place, lowest place first:
  // the marks it does not name kept their order, so every place comes out as it was.
  for (const Snapshot::Item& item : snapshot.items) {
    size_t index = IndexOf(marks, item.id);
    if (index < marks.size()) marks.erase(marks.begin() + static_cast<std::ptrdiff_t>(index));
  }
  std::vector<const Snapshot::Item*> present;
  for (const Snapshot::Item& item : snapshot.items)
    if (item.mark) present.push_back(&item);
  std::sort(present.begin(), present.end(), [](auto a, auto b) { return a->index < b->index; });
  for (const Snapshot::Item* item : present) {
    size_t index = std::min(item->index, marks.size());
    // Inserted as a copy, so the step's snapshot stays whole for the next Undo or Redo of it.
    marks.insert(marks.begin() + static_cast<std::ptrdiff_t>(index), Entry{item->id, item->mark->Copy()});
  }
}

void History::Record(Snapshot before, Snapshot after, std::unique_ptr<const Reshape> reshape) {
  // The undone steps are dropped first, so a new step after an Undo ends Redo.
  steps_.resize(done_);
  steps_.push_back(Step{std::move(before), std::move(after), std::move(reshape)});
  done_ = steps_.size();
}

const History::Step* History::Undo(MarkList& marks, Canvas& picture, std::string& problem, const Opened& opened) {
  if (!CanUndo()) return nullptr;
  const Step& step = steps_[done_ - 1];
  if (step.reshape && step.reshape->Invertible() && !step.reshape->Undo(picture, problem)) return nullptr;
  if (step.reshape && !step.reshape->Invertible()) {
    // This step is done_ - 1, so replaying the first done_ - 1 steps gives the picture as it was
    // before it.
    Canvas before = Rebuilt(done_ - 1, opened, problem);
    if (!before) return nullptr;
    picture = std::move(before);
  }
  --done_;
  Restore(marks, step.before);
  return &step;
}

Canvas History::Rebuilt(size_t count, const Opened& opened, std::string& problem) const {
  Canvas picture = opened(problem);
  for (size_t i = 0; i < count && picture; ++i)
    if (steps_[i].reshape && !steps_[i].reshape->Do(picture, problem)) picture = Canvas{};
  return picture;
}

const History::Step* History::Redo(MarkList& marks, Canvas& picture, std::string& problem) {
  if (!CanRedo()) return nullptr;
  const Step& step = steps_[done_];
  if (step.reshape && !step.reshape->Do(picture, problem)) return nullptr;
  ++done_;
  Restore(marks, step.after);
  return &step;
}

}  // namespace editor
