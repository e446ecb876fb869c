/*
 * Wraps a GDI bitmap and an optional palette in an OLE picture object that owns the handles, and
 * draws that bitmap onto a device context. FromHandles is where handles become a Picture;
 * FromResource and FromIcon build a bitmap and pass it to it. Bitmap and Palette read the handles
 * back from the OLE object on each call. Drawing selects the bitmap into a temporary memory
 * context through WithSource.
 */
#include "picture/picture.h"

namespace picture {

Picture Picture::FromHandles(HBITMAP bitmap, HPALETTE palette) {
  PICTDESC desc{};
  desc.cbSizeofstruct = sizeof desc;
  desc.picType = PICTYPE_BITMAP;
  desc.bmp.hbitmap = bitmap;
  desc.bmp.hpal = palette;
  Picture picture;
  // TRUE hands ownership of both handles to the OLE object, which deletes them when it is
  // released.
  HRESULT hr = ::OleCreatePictureIndirect(&desc, __uuidof(IDispatch), TRUE,
                                          reinterpret_cast<void**>(picture.object_.put()));
  if (FAILED(hr)) {
    // Nobody owns the handles now: give them back rather than leak them.
    picture.object_.reset();
    if (bitmap) ::DeleteObject(bitmap);
    if (palette) ::DeleteObject(palette);
    return picture;
  }
  if (palette) {
    // The deleter deletes the handle only while it still refers to a palette object.
    picture.palette_.reset(palette, [](HPALETTE p) {
      if (::GetObjectType(p) == OBJ_PAL) ::DeleteObject(p);
    });
  }
  return picture;
}

Picture Picture::FromResource(int id) {
  auto bitmap = static_cast<HBITMAP>(
      ::LoadImageA(::GetModuleHandleA(nullptr), MAKEINTRESOURCEA(id), IMAGE_BITMAP, 0, 0, 0));
  // Zero width and height load the bitmap at the resource's own size.
  return bitmap ? FromHandles(bitmap, nullptr) : Picture{};
}

// The icon is drawn over `background`, so its transparent parts take that colour in a bitmap that
// is `size` pixels on each side.
Picture Picture::FromIcon(int id, int size, COLORREF background) {
  handles::UniqueIcon icon(static_cast<HICON>(
      ::LoadImageA(::GetModuleHandleA(nullptr), MAKEINTRESOURCEA(id), IMAGE_ICON, size, size, 0)));
  if (!icon) return Picture{};
  handles::WindowDC screen(nullptr, handles::WindowDC::Area::Client);
  // The bitmap is made compatible with the screen rather than with a memory context, which starts
  // out with only a monochrome bitmap, so it gets the display's colour depth.
  handles::UniqueBitmap bitmap(::CreateCompatibleBitmap(screen.get(), size, size));
  if (!bitmap) return Picture{};
  {
    handles::UniqueDC memory(::CreateCompatibleDC(screen.get()));
    handles::Selection selected(memory.get(), bitmap.get());
    handles::UniqueBrush back(::CreateSolidBrush(background));
    RECT all{0, 0, size, size};
    ::FillRect(memory.get(), &all, back.get());
    ::DrawIconEx(memory.get(), 0, 0, icon.get(), size, size, 0, nullptr, DI_NORMAL);
  }  // the bitmap leaves the memory context before the picture takes it
  return FromHandles(bitmap.release(), nullptr);
}

handles::ComPtr<IPicture> Picture::Ole() const {
  handles::ComPtr<IPicture> ole;
  // The result stays empty when there is no object or the query fails; Bitmap and Palette then
  // give a null handle.
  if (object_) object_->QueryInterface(__uuidof(IPicture), reinterpret_cast<void**>(ole.put()));
  return ole;
}

HBITMAP Picture::Bitmap() const {
  OLE_HANDLE handle = 0;
  if (auto ole = Ole()) ole->get_Handle(&handle);
  // OLE_HANDLE is 32 bits wide, so it is widened through UINT_PTR to make a handle.
  return reinterpret_cast<HBITMAP>(static_cast<UINT_PTR>(handle));
}

HPALETTE Picture::Palette() const {
  OLE_HANDLE handle = 0;
  if (auto ole = Ole()) ole->get_hPal(&handle);
  return reinterpret_cast<HPALETTE>(static_cast<UINT_PTR>(handle));
}

SIZE Picture::PixelSize() const {
  BITMAP info{};
  HBITMAP bitmap = Bitmap();
  // With no bitmap, or none the system can describe, the size is 0 x 0.
  if (!bitmap || !::GetObjectA(bitmap, sizeof info, &info)) return SIZE{0, 0};
  return SIZE{info.bmWidth, info.bmHeight};
}

namespace {

// Runs `draw` with the picture's bitmap selected into a memory context and its palette
// realised on the target.
template <typename Draw>
void WithSource(const Picture& picture, HDC target, Draw draw) {
  HBITMAP bitmap = picture.Bitmap();
  if (!bitmap) return;
  handles::UniqueDC source(::CreateCompatibleDC(target));
  handles::Selection selected(source.get(), bitmap);
  HPALETTE palette = picture.Palette();
  if (palette) {
    // The palette is selected into the target and realised only for the duration of this draw.
    handles::PaletteSelection targetPalette(target, palette);
    ::RealizePalette(target);
    draw(source.get());
  } else {
    draw(source.get());
  }
}

}  // namespace

void Picture::Draw(HDC dc, int x, int y, const RECT& clip) const {
  SIZE size = PixelSize();
  RECT area{x, y, x + size.cx, y + size.cy};
  // For example, a 100 x 50 picture at (10, 20) clipped to {50, 0, 200, 40} gives area {50, 20,
  // 110, 40}: 60 x 20 pixels copied from source (40, 0).
  if (!::IntersectRect(&area, &area, &clip)) return;
  WithSource(*this, dc, [&](HDC source) {
    ::BitBlt(dc, area.left, area.top, area.right - area.left, area.bottom - area.top, source,
             area.left - x, area.top - y, SRCCOPY);
  });
}

void Picture::DrawStretched(HDC dc, const RECT& target) const {
  SIZE size = PixelSize();
  if (size.cx <= 0 || size.cy <= 0) return;
  WithSource(*this, dc, [&](HDC source) {
    // HALFTONE stretching requires the brush origin to be reset, and both the mode and the origin
    // are put back afterwards.
    int oldMode = ::SetStretchBltMode(dc, HALFTONE);
    POINT oldOrigin{};
    ::SetBrushOrgEx(dc, 0, 0, &oldOrigin);
    ::StretchBlt(dc, target.left, target.top, target.right - target.left,
                 target.bottom - target.top, source, 0, 0, size.cx, size.cy, SRCCOPY);
    ::SetBrushOrgEx(dc, oldOrigin.x, oldOrigin.y, nullptr);
    ::SetStretchBltMode(dc, oldMode);
  });
}

}  // namespace picture
