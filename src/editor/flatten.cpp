/*
 * Turns the document into a flattened picture, either in one go (Flatten) or through a Composite,
 * which keeps a canvas of the capture with the marks drawn on it. filled_ says whether that canvas
 * holds the drawn pixels; until Fill runs, Pixels answers the document's own base. Edits reach the
 * composite through Update, which copies the base back over the changed area and draws the marks
 * in it again. ToPicture and Take both end in AsPicture, which reports a problem when there are no
 * pixels to make the picture from.
 */
#include "editor/flatten.h"

#include <algorithm>
#include <cstring>
#include <optional>

#include "editor/draw/surfacepainter.h"

namespace editor {

namespace {

// `drawn` (none when it could not be made) as the document's picture.
picture::Picture AsPicture(const Document& document, Canvas drawn, std::string& problem) {
  if (document.IsCapture()) return document.Capture();
  picture::Picture flat;
  // The canvas is moved into the picture at 32 bits for a 32-bit capture, otherwise at 24.
  if (drawn) flat = std::move(drawn).ToPicture(document.CaptureDepth() == 32 ? 32 : 24);
  if (!flat) problem = NoRoomToEdit(document.Width(), document.Height());
  return flat;
}

// Copies the part of `area` that lies on the pictures from `from` into `to` (both of one size);
// none when no part does.
std::optional<RECT> CopyPart(const Canvas& from, const Canvas& to, const RECT& area) {
  // The area is cut to the target's size; both canvases must be that size.
  const RECT part{std::max(area.left, 0L), std::max(area.top, 0L), std::min(area.right, static_cast<LONG>(to.Width())),
                  std::min(area.bottom, static_cast<LONG>(to.Height()))};
  if (part.right <= part.left || part.bottom <= part.top) return std::nullopt;
  const draw::Surface source = from.Pixels(), target = to.Pixels();
  const size_t bytes = static_cast<size_t>(part.right - part.left) * 4;
  // Copied row by row because rows are a pitch apart; each pixel is 4 bytes.
  for (LONG y = part.top; y < part.bottom; ++y) std::memcpy(target.Row(y) + part.left, source.Row(y) + part.left, bytes);
  return part;
}

// A painter that draws into `part` of `canvas` alone.
draw::SurfacePainter PainterOver(const Canvas& canvas, const RECT& part) {
  const draw::Surface all = canvas.Pixels();
  // The piece starts at the part's top left and keeps the whole canvas's pitch, so its rows step
  // through the full canvas; the part's top left goes to the painter as its place in the picture.
  const draw::Surface piece{reinterpret_cast<std::uint8_t*>(all.Row(part.top) + part.left), all.pitch,
                            part.right - part.left, part.bottom - part.top};
  return draw::SurfacePainter(piece, POINT{part.left, part.top});
}

}  // namespace

picture::Picture Flatten(const Document& document, std::string& problem) {
  if (document.IsCapture()) return document.Capture();
  // If the copy fails, nothing is drawn and AsPicture reports the lack of memory.
  Canvas canvas = document.Base().Copy();
  if (canvas) {
    draw::SurfacePainter painter(canvas.Pixels());
    document.Draw(painter);
  }
  return AsPicture(document, std::move(canvas), problem);
}

Composite Composite::Of(const Document& document, std::string& problem) {
  Composite composite;
  composite.canvas_ = Canvas::Make(document.Width(), document.Height());
  if (!composite.canvas_) {
    problem = NoRoomToEdit(document.Width(), document.Height());
    return composite;
  }
  // Without marks the canvas stays unfilled and the base shows in its place.
  if (document.Count()) composite.Fill(document);
  return composite;
}

void Composite::Fill(const Document& document) {
  // Calling Fill a second time, or on an empty composite, does nothing.
  if (filled_ || !canvas_) return;
  CopyPart(document.Base(), canvas_, RECT{0, 0, canvas_.Width(), canvas_.Height()});
  draw::SurfacePainter painter(canvas_.Pixels());
  document.Draw(painter);
  filled_ = true;
}

RECT Composite::Update(Document& document) {
  // The changes are taken first, so that even a change of size clears them.
  RECT changed = document.TakeChanged();
  if (canvas_.Width() != document.Width() || canvas_.Height() != document.Height()) {
    // The picture turned or cropped to another size: made again whole.
    std::string problem;
    *this = Of(document, problem);
    return RECT{0, 0, document.Width(), document.Height()};
  }
  if (changed.right > changed.left && changed.bottom > changed.top) Redraw(document, changed);
  return changed;
}

void Composite::Redraw(const Document& document, const RECT& area) {
  // The first edit on an unfilled composite makes the whole copy at once.
  if (!filled_) return Fill(document);
  // The base goes back over the part first, so the marks are not drawn again over their own
  // earlier pixels; the marks are then drawn only within that part.
  std::optional<RECT> part = CopyPart(document.Base(), canvas_, document.Affected(area));
  if (!part) return;
  draw::SurfacePainter painter = PainterOver(canvas_, *part);
  document.Draw(painter, &*part);
}

void Composite::Show(const Document& document, const Canvas& frame, const RECT& area, const Mark* over) const {
  if (!canvas_) return;
  std::optional<RECT> part = CopyPart(Pixels(document), frame, area);
  if (!part || !over) return;
  draw::SurfacePainter painter = PainterOver(frame, *part);
  over->Draw(painter, document.ContextOver(*over));
}

picture::Picture Composite::ToPicture(const Document& document, std::string& problem) const {
  if (document.IsCapture()) return document.Capture();
  // A copy is taken, so the composite keeps its pixels.
  return AsPicture(document, Pixels(document).Copy(), problem);
}

picture::Picture Composite::Take(const Document& document, std::string& problem) && {
  Fill(document);
  // Cleared before the move, so Pixels falls back to the base rather than to the moved-from
  // canvas.
  filled_ = false;
  return AsPicture(document, std::move(canvas_), problem);
}

}  // namespace editor
