/*
 * Holds an editor's picture and the marks drawn over it, and turns each change into a step of undo
 * history. Marks lie in a list from bottom to top, each under an id. Edits to them go through
 * Change, which snapshots the marks concerned before and after and records the pair. The moves and
 * reframes of a drag opened by Begin are folded instead into one open step, which Commit records.
 * Reshapes rework the base canvas and carry the marks along; changes widen changed_, and the
 * selection is pruned to marks that still exist.
 */
#include "editor/document.h"

#include <algorithm>
#include <map>

#include "editor/reshape.h"
#include "editor/resize.h"
#include "editor/surround.h"

namespace editor {

namespace {

// IntersectRect answers FALSE for an empty overlap, so rectangles that only touch along an edge do
// not meet.
bool Meets(const RECT& a, const RECT& b) {
  RECT both;
  return ::IntersectRect(&both, &a, &b) != FALSE;
}

// The captured bitmap's bits per pixel, or 0 when the system cannot describe it.
int Depth(const picture::Picture& picture) {
  BITMAP info{};
  return ::GetObjectA(picture.Bitmap(), sizeof info, &info) ? info.bmBitsPixel : 0;
}

}  // namespace

std::unique_ptr<Document> Document::Open(const picture::Picture& capture, std::string& problem) {
  SIZE size = capture.PixelSize();
  Canvas base = Canvas::Of(capture);
  if (!base) {
    problem = NoRoomToEdit(size.cx, size.cy);
    return nullptr;
  }
  return std::unique_ptr<Document>(new Document(capture, std::move(base), Depth(capture)));
}

Document::Document(const picture::Picture& capture, Canvas base, int depth)
    : capture_(capture), base_(std::move(base)), depth_(depth) {}

const Mark* Document::Find(MarkId id) const {
  std::optional<size_t> index = IndexOf(id);
  return index ? marks_[*index].mark.get() : nullptr;
}

std::optional<size_t> Document::IndexOf(MarkId id) const {
  for (size_t i = 0; i < marks_.size(); ++i)
    if (marks_[i].id == id) return i;
  return std::nullopt;
}

void Document::Draw(Painter& painter, const RECT* area) const {
  // Each tool counts its own marks in the order they were made: ids grow with time.
  std::map<char, std::vector<MarkId>> made;
  for (const Entry& entry : marks_) made[entry.mark->Key()].push_back(entry.id);
  for (auto& kind : made) std::sort(kind.second.begin(), kind.second.end());
  DrawContext context;
  context.hidden = Hidden();
  for (size_t i = 0; i < marks_.size(); ++i) {
    const Entry& entry = marks_[i];
    const RECT bounds = entry.mark->Bounds();
    // Skips marks outside the area being painted, and marks wholly hidden by a mark above them;
    // only marks later in the list can cover one.
    if ((area && !Meets(bounds, *area)) || Covered(bounds, i + 1)) continue;
    const std::vector<MarkId>& same = made[entry.mark->Key()];
    // A mark's ordinal is its rank by id among its tool's marks, not its place in the stack. Ids
    // 3, 7 and 5 of one tool number 1, 3 and 2, so bringing a mark to the front renumbers none.
    context.ordinal = static_cast<int>(std::lower_bound(same.begin(), same.end(), entry.id) - same.begin()) + 1;
    entry.mark->Draw(painter, context);
  }
}

// Whether a mark at or above `from` hides all of `bounds`: what is drawn there shows nowhere,
// and no look is made from hidden pixels, so it need not be drawn.
bool Document::Covered(const RECT& bounds, size_t from) const {
  // An empty Hides rectangle covers nothing.
  for (size_t j = from; j < marks_.size(); ++j) {
    const RECT hides = marks_[j].mark->Hides();
    if (bounds.left >= hides.left && bounds.top >= hides.top && bounds.right <= hides.right &&
        bounds.bottom <= hides.bottom && hides.right > hides.left && hides.bottom > hides.top)
      return true;
  }
  return false;
}

DrawContext Document::ContextOver(const Mark& mark) const {
  DrawContext context;
  context.hidden = Hidden();
  for (const Entry& entry : marks_) context.ordinal += entry.mark->Key() == mark.Key();
  return context;
}

// Every mark's hidden pixels, in any order: a look made from the pixels around it may use
// none of them, whether the mark hiding them lies under it or over it.
std::vector<RECT> Document::Hidden() const {
  std::vector<RECT> hidden;
  for (const Entry& entry : marks_) {
    const RECT r = entry.mark->Hides();
    if (r.right > r.left && r.bottom > r.top) hidden.push_back(r);
  }
  return hidden;
}

RECT Document::Affected(RECT area) const {
  // An empty area is returned as it is.
  if (area.right <= area.left || area.bottom <= area.top) return area;
  // Repeats until a pass adds nothing, because a mark that widened the area may bring it to
  // another mark's reads. An area meeting mark 1, whose reads reach mark 2, ends as the union of
  // the area and both marks' reads.
  for (bool grown = true; grown;) {
    grown = false;
    for (const Entry& entry : marks_) {
      const RECT reads = entry.mark->Reads();
      if (!Meets(reads, area)) continue;
      RECT both;
      ::UnionRect(&both, &area, &reads);
      if (::EqualRect(&both, &area)) continue;
      area = both;
      grown = true;
    }
  }
  return area;
}

template <typename Edit>
void Document::Change(const std::vector<MarkId>& ids, Edit edit, bool dragged) {
  // Moves and resizes of the drag's own marks are part of its step; anything else ends it.
  const bool partOfDrag =
      dragged && open_ && std::all_of(ids.begin(), ids.end(), [&](MarkId id) {
        return std::find(openIds_.begin(), openIds_.end(), id) != openIds_.end();
      });
  if (!partOfDrag) Commit();
  Snapshot before = Take(marks_, ids);
  // An edit that changed nothing records no step, though any open drag has already been committed
  // above.
  if (!edit()) return;
  Snapshot after = Take(marks_, ids);
  Touched(before, after);
  if (partOfDrag)
    openChanged_ = true;
  else
    history_.Record(std::move(before), std::move(after));
  KeepSelectionPresent();
}

// Opens a drag's step over the present marks among `ids`, first recording any drag still open; the
// snapshot taken now is that step's before.
void Document::Begin(const std::vector<MarkId>& ids) {
  Commit();
  openIds_ = Present(ids);
  open_ = Take(marks_, openIds_);
  openChanged_ = false;
}

void Document::Commit() {
  if (!open_) return;
  // A drag that changed nothing leaves no step.
  if (openChanged_) history_.Record(std::move(*open_), Take(marks_, openIds_));
  open_.reset();
  openIds_.clear();
  openChanged_ = false;
}

std::vector<MarkId> Document::Present(const std::vector<MarkId>& ids) const {
  std::vector<MarkId> present;
  // Drops unknown and repeated ids, keeping the first-seen order, so an edit never names a mark
  // twice.
  for (MarkId id : ids)
    if (IndexOf(id) && std::find(present.begin(), present.end(), id) == present.end()) present.push_back(id);
  return present;
}

MarkId Document::Add(std::unique_ptr<Mark> mark) {
  // A null mark yields 0 and no step. Adding is never part of a drag, so it closes any open one.
  if (!mark) return 0;
  MarkId id = nextId_++;
  Change({id}, [&] {
    marks_.push_back(Entry{id, std::move(mark)});
    return true;
  });
  return id;
}

void Document::Delete(const std::vector<MarkId>& ids) {
  std::vector<MarkId> present = Present(ids);
  Change(present, [&] {
    // Each id is looked up again, because every erase shifts the marks above it.
    for (MarkId id : present) marks_.erase(marks_.begin() + static_cast<std::ptrdiff_t>(*IndexOf(id)));
    return !present.empty();
  });
}

void Document::Move(const std::vector<MarkId>& ids, float dx, float dy) {
  std::vector<MarkId> present = Present(ids);
  Change(present, [&] {
    for (MarkId id : present) marks_[*IndexOf(id)].mark->Offset(dx, dy);
    // A zero move records nothing. The true flag lets moves of a drag's own marks join its open
    // step.
    return !present.empty() && (dx != 0 || dy != 0);
  }, true);
}

void Document::Reframe(MarkId id, const RectF& to) {
  std::vector<MarkId> present = Present({id});
  Change(present, [&] {
    if (present.empty()) return false;
    Mark& mark = *marks_[*IndexOf(id)].mark;
    RectF from = mark.Frame();
    // An identical frame is no change, so no step is recorded.
    if (from.left == to.left && from.top == to.top && from.right == to.right && from.bottom == to.bottom) return false;
    mark.Reframe(from, to);
    return true;
  }, true);
}

void Document::Restyle(const std::vector<MarkId>& ids, const Style& style) {
  Restyle(ids, [&style](Style& each) { each = style; });
}

void Document::Restyle(const std::vector<MarkId>& ids, const std::function<void(Style&)>& change) {
  std::vector<MarkId> present = Present(ids);
  if (present.empty()) return;  // nothing to change: a drag under way keeps its step open
  Change(present, [&] {
    bool changed = false;
    for (MarkId id : present) {
      Mark& mark = *marks_[*IndexOf(id)].mark;
      Style style = mark.GetStyle();
      change(style);
      // A style that the change leaves as it was counts for nothing; a step is recorded only if
      // some mark really changed.
      if (style == mark.GetStyle()) continue;
      mark.SetStyle(style);
      changed = true;
    }
    return changed;
  });
}

void Document::SetWords(MarkId id, const std::wstring& words) {
  std::vector<MarkId> present = Present({id});
  Change(present, [&] {
    if (present.empty()) return false;
    Mark& mark = *marks_[*IndexOf(id)].mark;
    // A mark without words refuses, as does the same text; otherwise the mark's own SetWords
    // decides whether anything changed.
    if (!mark.Words() || *mark.Words() == words) return false;
    return mark.SetWords(words);
  });
}

void Document::BringToFront(const std::vector<MarkId>& ids) { Restack(ids, true); }
void Document::SendToBack(const std::vector<MarkId>& ids) { Restack(ids, false); }

void Document::Restack(const std::vector<MarkId>& ids, bool toFront) {
  std::vector<MarkId> present = Present(ids);
  Change(present, [&] {
    std::vector<MarkId> order;
    for (const Entry& entry : marks_) order.push_back(entry.id);
    // The chosen marks keep their order among themselves, all above (or below) the rest.
    auto chosen = [&](const Entry& entry) {
      return std::find(present.begin(), present.end(), entry.id) != present.end();
    };
    // A, B, C from the bottom with A chosen becomes B, C, A when sent to the front. Sent to the
    // back it stays A, B, C, which the comparison below reports as no change.
    if (toFront)
      std::stable_partition(marks_.begin(), marks_.end(), [&](const Entry& entry) { return !chosen(entry); });
    else
      std::stable_partition(marks_.begin(), marks_.end(), chosen);
    for (size_t i = 0; i < marks_.size(); ++i)
      if (marks_[i].id != order[i]) return true;
    return false;
  });
}

bool Document::Undo() {
  Commit();
  // The open drag is committed first, so it is the step undone. The lambda rereads the capture
  // into a fresh canvas and, when that fails, sets the problem it is given.
  const History::Step* step = history_.Undo(marks_, base_, problem_, [this](std::string& problem) {
    Canvas opened = Canvas::Of(capture_);
    if (!opened) problem = NoRoomToEdit(capture_.PixelSize().cx, capture_.PixelSize().cy);
    return opened;
  });
  Done(step, -1);
  return step != nullptr;
}

bool Document::Redo() {
  Commit();
  const History::Step* step = history_.Redo(marks_, base_, problem_);
  Done(step, 1);
  return step != nullptr;
}

// After the undo (`by` -1) or redo (1) of `step`, if there was one.
void Document::Done(const History::Step* step, int by) {
  if (!step) return;
  Touched(step->before, step->after);
  if (step->reshape) {
    // reshaped_ counts reshapes net of undos and redos, and a reshape redraws the whole picture.
    reshaped_ += by;
    changed_ = RECT{0, 0, Width(), Height()};
  }
  KeepSelectionPresent();
}

void Document::Turn(bool clockwise) { Reshape(std::make_unique<editor::Turn>(clockwise)); }

void Document::Crop(const RECT& kept) {
  RECT part;
  const RECT whole{0, 0, Width(), Height()};
  // The kept area is clipped to the picture first, and one outside it or covering all of it does
  // nothing. Keeping (-10, 0, 50, 40) of a 100 x 80 picture crops to (0, 0, 50, 40).
  if (!::IntersectRect(&part, &kept, &whole) || ::EqualRect(&part, &whole)) return;
  Commit();
  std::unique_ptr<const editor::Crop> crop = editor::Crop::Of(base_, part);
  if (!crop) {
    problem_ = NoRoomToEdit(Width(), Height());
    return;
  }
  Reshape(std::move(crop));
}

bool Document::Allowed(long long width, long long height) {
  // The sides arrive as long long, so sums such as a border around the largest side cannot
  // overflow an int. A refusal leaves its reason in problem_.
  if (width >= 1 && height >= 1 && width <= kMaxSide && height <= kMaxSide) return true;
  problem_ = "A picture of " + std::to_string(width) + " x " + std::to_string(height) +
             " pixels cannot be made: each side must be from 1 to " + std::to_string(kMaxSide) + " pixels.";
  return false;
}

void Document::Resize(int width, int height) {
  if (!Allowed(width, height) || (width == Width() && height == Height())) return;
  Reshape(std::make_unique<editor::Resize>(SIZE{Width(), Height()}, SIZE{width, height}));
}

void Document::Border(int width, COLORREF colour) {
  // A border adds its width on every side: a width of 10 on 100 x 50 makes 120 x 70.
  if (width < 1 || !Allowed(Width() + 2LL * width, Height() + 2LL * width)) return;
  Reshape(std::make_unique<editor::Border>(width, colour));
}

void Document::Shadow(int size, COLORREF background) {
  // A size above the largest side is told as the picture it would make (and its margins could
  // not be counted in an int).
  if (size < 1 || (size > kMaxSide && !Allowed(Width() + 2LL * size, Height() + 2LL * size))) return;
  auto shadow = std::make_unique<editor::Shadow>(size, background);
  // The shadow's margins need not be equal on all sides, so the new size is checked with the real
  // margins.
  const Surround::Margins& around = shadow->Around();
  if (!Allowed(Width() + static_cast<long long>(around.left) + around.right,
               Height() + static_cast<long long>(around.top) + around.bottom))
    return;
  Reshape(std::move(shadow));
}

// One step: the picture changed, each mark carried with it (those no longer on it gone).
void Document::Reshape(std::unique_ptr<const editor::Reshape> reshape) {
  Commit();
  std::vector<MarkId> all;
  for (const Entry& entry : marks_) all.push_back(entry.id);
  Snapshot before = Take(marks_, all);
  // A failed reshape records nothing and leaves the marks untouched.
  if (!reshape->Do(base_, problem_)) return;
  const SIZE size{Width(), Height()};
  // Marks the reshape cannot carry onto the new picture are dropped, and their absence is part of
  // the recorded step.
  marks_.erase(std::remove_if(marks_.begin(), marks_.end(),
                              [&](const Entry& entry) { return !reshape->Carry(*entry.mark, size); }),
               marks_.end());
  history_.Record(std::move(before), Take(marks_, all), std::move(reshape));
  ++reshaped_;
  changed_ = RECT{0, 0, Width(), Height()};
  KeepSelectionPresent();
}

void Document::Touched(const Snapshot& before, const Snapshot& after) {
  std::vector<char> renumbered;
  for (const Snapshot* snapshot : {&before, &after})
    for (size_t i = 0; i < snapshot->items.size(); ++i) {
      const Mark* mark = snapshot->items[i].mark.get();
      if (!mark) continue;
      changed_ = Union(changed_, mark->Bounds());
      // A mark that came or went renumbers the others of its tool.
      if (!before.items[i].mark != !after.items[i].mark) renumbered.push_back(mark->Key());
    }
  for (const Entry& entry : marks_)
    if (std::find(renumbered.begin(), renumbered.end(), entry.mark->Key()) != renumbered.end())
      changed_ = Union(changed_, entry.mark->Bounds());
}

std::optional<MarkId> Document::HitTest(PointF at, float tolerance) const {
  // Searches from the top of the stack down, so the topmost mark under the pointer wins.
  for (size_t i = marks_.size(); i-- > 0;)
    if (marks_[i].mark->Hit(at, tolerance)) return marks_[i].id;
  return std::nullopt;
}

std::vector<MarkId> Document::Within(const RectF& area) const {
  std::vector<MarkId> inside;
  for (const Entry& entry : marks_) {
    RectF frame = entry.mark->Frame();
    // Only marks whose whole frame lies in the area count; a mark crossing its edge is left out.
    if (area.Contains(PointF{frame.left, frame.top}) && area.Contains(PointF{frame.right, frame.bottom}))
      inside.push_back(entry.id);
  }
  return inside;
}

bool Document::IsSelected(MarkId id) const {
  return std::find(selection_.begin(), selection_.end(), id) != selection_.end();
}

void Document::Select(const std::vector<MarkId>& ids) { selection_ = Present(ids); }

void Document::Toggle(MarkId id) {
  // Only present marks can be added, so toggling a deleted id changes nothing.
  if (IsSelected(id))
    selection_.erase(std::find(selection_.begin(), selection_.end(), id));
  else if (IndexOf(id))
    selection_.push_back(id);
}

void Document::SelectAll() {
  selection_.clear();
  for (const Entry& entry : marks_) selection_.push_back(entry.id);
}

void Document::KeepSelectionPresent() { selection_ = Present(selection_); }

}  // namespace editor
