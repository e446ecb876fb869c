/*
 * Writes a picture as a 24-bit PNG through WIC. It creates the factory, a file stream, a PNG
 * encoder and one frame. It then feeds the frame the picture's rows in bands read from its bitmap,
 * turned to top-down order and to blue, green, red, and commits the frame and then the encoder.
 * Any failed step returns false.
 */
#include "wic_png.h"

#include <windows.h>
#include <wincodec.h>

#include <utility>
#include <vector>

#include "handles/handle.h"
#include "picture/dib.h"
#include "picture/savepng.h"

namespace bench {

bool SaveWicPng(const picture::Picture& picture, const std::string& path) {
  picture::DibReader dib(picture);
  // Only pictures of more than 8 bits a pixel are written; others return false before any file is
  // opened.
  if (!dib.ok() || dib.BitCount() <= 8) return false;
  handles::ComPtr<IWICImagingFactory> factory;
  handles::ComPtr<IWICStream> stream;
  handles::ComPtr<IWICBitmapEncoder> encoder;
  handles::ComPtr<IWICBitmapFrameEncode> frame;
  handles::ComPtr<IPropertyBag2> options;
  // Each byte of the path becomes one wide character.
  std::wstring wide(path.begin(), path.end());
  if (FAILED(::CoCreateInstance(CLSID_WICImagingFactory, nullptr, CLSCTX_INPROC_SERVER, IID_IWICImagingFactory,
                                reinterpret_cast<void**>(factory.put()))) ||
      FAILED(factory->CreateStream(stream.put())) ||
      FAILED(stream->InitializeFromFilename(wide.c_str(), GENERIC_WRITE)) ||
      FAILED(factory->CreateEncoder(GUID_ContainerFormatPng, nullptr, encoder.put())) ||
      FAILED(encoder->Initialize(stream.get(), WICBitmapEncoderNoCache)) ||
      FAILED(encoder->CreateNewFrame(frame.put(), options.put())) || FAILED(frame->Initialize(options.get())))
    return false;
  const int width = dib.Width(), height = dib.Height();
  WICPixelFormatGUID format = GUID_WICPixelFormat24bppBGR;
  // SetPixelFormat may answer with another format it prefers; the rows below are laid out only as
  // 24-bit blue, green, red, so any other answer fails.
  if (FAILED(frame->SetSize(static_cast<UINT>(width), static_cast<UINT>(height))) ||
      FAILED(frame->SetPixelFormat(&format)) || format != GUID_WICPixelFormat24bppBGR)
    return false;
  const int bandRows = dib.BandRows(1u << 20);
  const size_t rowBytes = static_cast<size_t>(width) * 3;
  std::vector<uint8_t> band(static_cast<size_t>(bandRows) * dib.Stride()), rows(static_cast<size_t>(bandRows) * rowBytes);
  for (int top = 0; top < height; top += bandRows) {
    int count = std::min(bandRows, height - top);
    // The bitmap's rows are bottom-up: with height 100, top 0 and count 10 this reads bitmap rows
    // 90 to 99, and index count - 1 - i reverses them so the picture's top row is written first.
    if (!dib.ReadRows(height - top - count, count, band.data())) return false;
    for (int i = 0; i < count; ++i) {
      const uint8_t* source = band.data() + static_cast<size_t>(count - 1 - i) * dib.Stride();
      uint8_t* target = rows.data() + static_cast<size_t>(i) * rowBytes;
      picture::TrueColourRow(dib, source, target);
      for (int x = 0; x < width; ++x) std::swap(target[3 * x], target[3 * x + 2]);  // to blue, green, red
    }
    // Rows are packed without padding, so the stride is rowBytes and the band is count times that.
    if (FAILED(frame->WritePixels(static_cast<UINT>(count), static_cast<UINT>(rowBytes),
                                  static_cast<UINT>(count * rowBytes), rows.data())))
      return false;
  }
  return SUCCEEDED(frame->Commit()) && SUCCEEDED(encoder->Commit());
}

}  // namespace bench
