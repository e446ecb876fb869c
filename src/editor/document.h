// The editor's document: the picture being marked up, its marks from back to front, which of
// them are selected, and the undo history. It knows no window and no drawing code: marks draw
// through a Painter, and the flattening (flatten.h) turns it into a picture.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "editor/canvas.h"
#include "editor/history.h"
#include "editor/mark.h"
#include "editor/painter.h"
#include "picture/picture.h"

namespace editor {

class Document {
 public:
  // A document on `capture`; nullptr with `problem` saying why when its working copy cannot be
  // made (the capture is untouched then).
  static std::unique_ptr<Document> Open(const picture::Picture& capture, std::string& problem);

  const picture::Picture& Capture() const { return capture_; }
  // The picture's own pixels at 32 bits, never drawn on: the capture's, turned and cropped
  // as the steps done so far did.
  const Canvas& Base() const { return base_; }
  int CaptureDepth() const { return depth_; }
  int Width() const { return base_.Width(); }
  int Height() const { return base_.Height(); }

  // The marks, back to front.
  size_t Count() const { return marks_.size(); }
  const Mark& At(size_t index) const { return *marks_[index].mark; }
  MarkId IdAt(size_t index) const { return marks_[index].id; }
  const Mark* Find(MarkId id) const;
  std::optional<size_t> IndexOf(MarkId id) const;

  // Draws the marks that touch `area` (all of them without one) in their order.
  void Draw(Painter& painter, const RECT* area = nullptr) const;
  // How a mark being drawn over all the others is drawn (its number among its tool's marks,
  // what it may not take its look from).
  DrawContext ContextOver(const Mark& mark) const;
  // `area` grown by every mark whose look is made from pixels in it (pixelate, blur), until
  // none is left out: what must be drawn again when `area` changed.
  RECT Affected(RECT area) const;

  // Each edit is one step of the history. Ids of marks that are not there are passed over;
  // an edit that changes nothing records no step.
  MarkId Add(std::unique_ptr<Mark> mark);  // on top of the others
  void Delete(const std::vector<MarkId>& ids);
  void Move(const std::vector<MarkId>& ids, float dx, float dy);
  void Reframe(MarkId id, const RectF& to);  // resize by a handle: the mark's frame becomes `to`
  void Restyle(const std::vector<MarkId>& ids, const Style& style);
  // Each mark's own style changed by `change`: one step for them all.
  void Restyle(const std::vector<MarkId>& ids, const std::function<void(Style&)>& change);
  void SetWords(MarkId id, const std::wstring& words);
  void BringToFront(const std::vector<MarkId>& ids);
  void SendToBack(const std::vector<MarkId>& ids);
  // The whole picture turned a quarter clockwise or back, every mark with it.
  void Turn(bool clockwise);
  // Only `kept` of the picture is kept (what of it lies on the picture): the marks keep their
  // places on it, those wholly cut away go. Nothing when it keeps all of the picture or none.
  void Crop(const RECT& kept);
  // The whole picture resized to `width` x `height` (the marks scaled with it); a border of
  // `width` pixels and `colour` around it; a soft shadow reaching `size` pixels to the lower
  // right under it, on `background`. Nothing, with TakeProblem saying why, for a size below a
  // pixel or above kMaxSide a side, or when memory runs out for the new picture.
  static constexpr int kMaxSide = 32767;
  void Resize(int width, int height);
  void Border(int width, COLORREF colour);
  void Shadow(int size, COLORREF background);
  // Whether the document is the capture as it came: no marks, and no step done that changed
  // the picture itself (turned, cropped, resized, surrounded).
  bool IsCapture() const { return marks_.empty() && reshaped_ == 0; }
  // Why the last change of the whole picture, undo or redo of one did nothing: memory ran out for the new
  // picture (empty when none did); the document is as it was then. Emptied by the call.
  std::string TakeProblem() { return std::exchange(problem_, std::string{}); }

  // A drag: the edits of `ids` from Begin to Commit are one step of the history, while each
  // shows in the marks at once (and in TakeChanged). Any other edit, Undo or Redo commits first.
  void Begin(const std::vector<MarkId>& ids);
  void Commit();

  bool CanUndo() const { return history_.CanUndo() || (open_ && openChanged_); }
  bool CanRedo() const { return history_.CanRedo(); }
  bool Undo();
  bool Redo();
  // The pixels whose marks changed since the last call, by edits, undo and redo alike (a
  // step marker's coming or going changes the numbers of the others too); empty for none.
  // Those marks' looks made from the changed pixels are in it too.
  RECT TakeChanged() { return Affected(std::exchange(changed_, RECT{})); }

  // Whether the marks differ from the capture as it was opened or last saved.
  bool Modified() const { return history_.Position() != saved_ || (open_ && openChanged_); }
  void MarkSaved() { saved_ = history_.Position(); }

  // The topmost mark that a click at `at` picks; none on the bare picture.
  std::optional<MarkId> HitTest(PointF at, float tolerance) const;
  // The marks wholly inside `area`, as a drag over empty picture selects them.
  std::vector<MarkId> Within(const RectF& area) const;

  // The selection: not a step of the history. Marks that go leave it.
  const std::vector<MarkId>& Selection() const { return selection_; }
  bool IsSelected(MarkId id) const;
  void Select(const std::vector<MarkId>& ids);
  void Toggle(MarkId id);  // Shift+click
  void SelectAll();

 private:
  Document(const picture::Picture& capture, Canvas base, int depth);
  // Applies `edit` to the marks `ids` and records it as one step when anything changed (or
  // as part of the drag under way, for a move or resize of its marks: `dragged`).
  template <typename Edit>
  void Change(const std::vector<MarkId>& ids, Edit edit, bool dragged = false);
  std::vector<MarkId> Present(const std::vector<MarkId>& ids) const;
  void Restack(const std::vector<MarkId>& ids, bool toFront);
  void KeepSelectionPresent();
  void Touched(const Snapshot& before, const Snapshot& after);
  void Reshape(std::unique_ptr<const editor::Reshape> reshape);
  // False, with problem_ saying why, when a picture of `width` x `height` may not be made.
  bool Allowed(long long width, long long height);
  void Done(const History::Step* step, int by);
  std::vector<RECT> Hidden() const;
  bool Covered(const RECT& bounds, size_t from) const;

  picture::Picture capture_;
  Canvas base_;
  int depth_;
  MarkList marks_;
  MarkId nextId_ = 1;
  History history_;
  size_t saved_ = 0;
  std::vector<MarkId> selection_;
  RECT changed_{};
  std::optional<Snapshot> open_;  // the marks of the drag under way as they were at its start
  std::vector<MarkId> openIds_;
  bool openChanged_ = false;
  int reshaped_ = 0;  // the steps done that changed the picture itself
  std::string problem_;
};

}  // namespace editor
