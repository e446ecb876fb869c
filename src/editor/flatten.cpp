#include "editor/flatten.h"

#include "editor/draw/surfacepainter.h"

namespace editor {

picture::Picture Flatten(const Document& document, std::string& problem) {
  if (document.Count() == 0) return document.Capture();
  Canvas canvas = document.Base().Copy();
  picture::Picture flat;
  if (canvas) {
    draw::SurfacePainter painter(canvas.Pixels());
    document.Draw(painter);
    flat = std::move(canvas).ToPicture(document.CaptureDepth() == 32 ? 32 : 24);
  }
  if (!flat) problem = NoRoomToEdit(document.Width(), document.Height());
  return flat;
}

}  // namespace editor
