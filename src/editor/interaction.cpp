/*
 * Turns pointer presses, drags and releases into document changes through a mode. Down picks the
 * mode from the tool, the selection's grips, a hit or the bare picture. Move updates the mark,
 * selection, band or crop frame for that mode, and Up finishes it and returns to Idle. Each press
 * first Cancels any live drag. Pixels to redraw are queued by Show and handed out by TakeChanged.
 */
#include "editor/interaction.h"

#include <cmath>

#include "editor/toolbox.h"

namespace editor {

void Interaction::SetTool(char key) {
  // Cancel ends any drag, and ShowCrop queues the old frame's pixels before the frame is cleared.
  Cancel();
  ShowCrop();
  crop_ = CropFrame{};
  tool_ = ToolFor(key) || key == kCropKey ? key : 0;
}

bool Interaction::ApplyCrop() {
  const RECT kept = crop_.Kept();
  // A Kept box with no width counts as no frame.
  if (tool_ != kCropKey || kept.right <= kept.left) return false;
  Cancel();
  document_.Crop(kept);
  SetTool(0);
  return true;
}

Style& Interaction::StyleOf(char key) {
  auto found = styles_.find(key);
  if (found == styles_.end()) {
    const Tool* tool = ToolFor(key);
    // Created on first use from the tool's start style; std::map keeps the returned reference
    // valid as other keys are added.
    found = styles_.emplace(key, tool ? tool->start() : Style{}).first;
  }
  return found->second;
}

// Nearest whole pixel: (3.4, 7.5) becomes (3, 8).
PointF Interaction::Whole(PointF p) { return PointF{std::round(p.x), std::round(p.y)}; }

void Interaction::Show(const RECT& pixels) {
  if (pixels.right <= pixels.left || pixels.bottom <= pixels.top) return;
  // Many moves between two showings: one box around them all is as quick to show.
  constexpr size_t kMostBoxes = 256;
  // The queued boxes and the new one collapse into their single union.
  if (changed_.size() >= kMostBoxes) changed_ = {Union(Union(changed_), pixels)};
  else changed_.push_back(pixels);
}

void Interaction::Show(const std::vector<RECT>& pixels) {
  for (const RECT& r : pixels) Show(r);
}

// A frame's outline, as strips along its edges.
void Interaction::ShowOutline(const RectF& frame) {
  const Contour corners{PointF{frame.left, frame.top}, PointF{frame.right, frame.top},
                        PointF{frame.right, frame.bottom}, PointF{frame.left, frame.bottom}};
  Show(StrokeCovers(corners, true, 2));
}

void Interaction::ShowBand() {
  if (band_) ShowOutline(*band_);
}

void Interaction::ShowCrop() {
  if (crop_.Frame()) ShowOutline(*crop_.Frame());
}

void Interaction::Down(PointF at, Modifiers modifiers) {
  Cancel();
  at = Whole(at);
  start_ = at;
  if (tool_ == kCropKey) {
    // Shown before and after the press, so the frame's old and new places are both redrawn.
    ShowCrop();
    crop_.Down(at, tolerance_, SIZE{document_.Width(), document_.Height()});
    ShowCrop();
    mode_ = Mode::Cropping;
    return;
  }
  if (tool_) {
    drawing_ = MakeMark(tool_, StyleOf(tool_));
    drawing_->Start(at);
    // Reads joins Bounds because the preview's look may be made from pixels around it.
    Show(Union(drawing_->Bounds(), drawing_->Reads()));
    mode_ = Mode::Drawing;
    return;
  }
  const std::vector<MarkId>& selection = document_.Selection();
  if (selection.size() == 1 && !modifiers.shift) {
    const RectF frame = document_.Find(selection[0])->Frame();
    grip_ = GripAt(frame, at, tolerance_);
    if (grip_ >= 0) {
      resizing_ = selection[0];
      startFrame_ = frame;
      // Begin here and Commit in Up or Cancel bracket every Reframe of the drag.
      document_.Begin({resizing_});
      mode_ = Mode::Resizing;
      return;
    }
  }
  std::optional<MarkId> hit = document_.HitTest(at, tolerance_);
  if (hit && modifiers.shift) {
    document_.Toggle(*hit);
    // mode_ stays Idle, so a drag after a Shift press on a mark does nothing.
    return;
  }
  if (hit) {
    // An unselected mark is selected alone; a selected one keeps the whole selection, which then
    // moves.
    if (!document_.IsSelected(*hit)) document_.Select({*hit});
    document_.Begin(document_.Selection());
    moved_ = PointF{};
    mode_ = Mode::Moving;
    return;
  }
  // Without Shift the band replaces the selection; with it, Up adds to it.
  if (!modifiers.shift) document_.Select({});
  band_ = RectF{at.x, at.y, at.x, at.y};
  mode_ = Mode::Banding;
}

void Interaction::Move(PointF at) {
  at = Whole(at);
  switch (mode_) {
    case Mode::Drawing:
      // With the pixels its look is made from: the window draws it from them.
      Show(drawing_->Move(at));
      Show(drawing_->Reads());
      break;
    case Mode::Moving: {
      // Only the step since the last Move: with start_.x 10, moved_.x 2 and the pointer at 13,
      // by.x is 1 and moved_.x becomes 3.
      const PointF by{at.x - start_.x - moved_.x, at.y - start_.y - moved_.y};
      document_.Move(document_.Selection(), by.x, by.y);
      moved_ = PointF{at.x - start_.x, at.y - start_.y};
      break;
    }
    case Mode::Resizing:
      // Always from the frame at the press, so the pointer moves do not compound.
      document_.Reframe(resizing_, DragGrip(startFrame_, grip_, at));
      break;
    case Mode::Banding:
      ShowBand();
      band_ = Normalised(start_, at);
      ShowBand();
      break;
    case Mode::Cropping:
      ShowCrop();
      crop_.Move(at);
      ShowCrop();
      break;
    case Mode::Idle:
      break;
  }
}

void Interaction::Up(PointF at) {
  Move(at);
  switch (mode_) {
    case Mode::Drawing: {
      // The preview's pixels are redrawn whether or not End keeps the mark.
      Show(drawing_->Covers());
      std::unique_ptr<Mark> mark = std::move(drawing_);
      if (mark->End()) document_.Select({document_.Add(std::move(mark))});
      break;
    }
    case Mode::Moving:
    case Mode::Resizing:
      document_.Commit();
      break;
    case Mode::Banding: {
      std::vector<MarkId> chosen = document_.Selection();
      for (MarkId id : document_.Within(*band_))
        if (!document_.IsSelected(id)) chosen.push_back(id);
      document_.Select(chosen);
      ShowBand();
      band_.reset();
      break;
    }
    case Mode::Cropping:
      ShowCrop();
      crop_.Up();
      break;
    case Mode::Idle:
      break;
  }
  mode_ = Mode::Idle;
}

void Interaction::Cancel() {
  if (drawing_) Show(drawing_->Covers());
  drawing_.reset();
  ShowBand();
  band_.reset();
  if (mode_ == Mode::Cropping) crop_.Up();  // the frame stays where it got to
  document_.Commit();
  mode_ = Mode::Idle;
}

}  // namespace editor
