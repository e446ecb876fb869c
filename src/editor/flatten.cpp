#include "editor/flatten.h"

#include <algorithm>
#include <cstring>

#include "editor/draw/surfacepainter.h"

namespace editor {

namespace {

// `drawn` (none when it could not be made) as the document's picture.
picture::Picture AsPicture(const Document& document, Canvas drawn, std::string& problem) {
  if (document.Count() == 0) return document.Capture();
  picture::Picture flat;
  if (drawn) flat = std::move(drawn).ToPicture(document.CaptureDepth() == 32 ? 32 : 24);
  if (!flat) problem = NoRoomToEdit(document.Width(), document.Height());
  return flat;
}

}  // namespace

picture::Picture Flatten(const Document& document, std::string& problem) {
  if (document.Count() == 0) return document.Capture();
  Canvas canvas = document.Base().Copy();
  if (canvas) {
    draw::SurfacePainter painter(canvas.Pixels());
    document.Draw(painter);
  }
  return AsPicture(document, std::move(canvas), problem);
}

Composite Composite::Of(const Document& document, std::string& problem) {
  Composite composite;
  composite.canvas_ = document.Base().Copy();
  if (!composite.canvas_) {
    problem = NoRoomToEdit(document.Width(), document.Height());
    return composite;
  }
  draw::SurfacePainter painter(composite.canvas_.Pixels());
  document.Draw(painter);
  return composite;
}

void Composite::Update(Document& document) {
  RECT changed = document.TakeChanged();
  if (changed.right > changed.left && changed.bottom > changed.top) Redraw(document, changed);
}

void Composite::Redraw(const Document& document, const RECT& area) {
  const RECT part{std::max(area.left, 0L), std::max(area.top, 0L), std::min(area.right, static_cast<LONG>(canvas_.Width())),
                  std::min(area.bottom, static_cast<LONG>(canvas_.Height()))};
  if (!canvas_ || part.right <= part.left || part.bottom <= part.top) return;
  const draw::Surface all = canvas_.Pixels(), base = document.Base().Pixels();
  const size_t bytes = static_cast<size_t>(part.right - part.left) * 4;
  for (LONG y = part.top; y < part.bottom; ++y) std::memcpy(all.Row(y) + part.left, base.Row(y) + part.left, bytes);
  draw::Surface piece{reinterpret_cast<std::uint8_t*>(all.Row(part.top) + part.left), all.pitch, part.right - part.left,
                      part.bottom - part.top};
  draw::SurfacePainter painter(piece, POINT{part.left, part.top});
  document.Draw(painter, &part);
}

picture::Picture Composite::ToPicture(const Document& document, std::string& problem) const {
  if (document.Count() == 0) return document.Capture();
  return AsPicture(document, canvas_.Copy(), problem);
}

picture::Picture Composite::Take(const Document& document, std::string& problem) && {
  return AsPicture(document, std::move(canvas_), problem);
}

}  // namespace editor
