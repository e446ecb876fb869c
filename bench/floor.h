// The floor of a capture to a file: the least the system's GDI needs for the same work as
// ours (the screen's pixels into memory, those bytes into a new file, flushed), with no
// program logic around it. Our path is measured against it.
#pragma once

#include <string>

#include <windows.h>

#include "handles/handle.h"
#include "picture/picture.h"

namespace bench {

struct FloorTimes {
  double grab = 0;   // a DIB section of the desktop's size and the screen's depth, BitBlt from the screen's DC
  double write = 0;  // creating the file, writing the header and the section's bits (1 MiB a call)
  double flush = 0;  // FlushFileBuffers and closing the file
  double Total() const { return grab + write + flush; }
};

// The floor's grab: a DIB section of the desktop's bounds at the screen's depth (as a file
// stores it), BitBlt from the screen's DC.
struct FloorPicture {
  struct {
    BITMAPINFOHEADER header;
    RGBQUAD table[256];  // or the three masks
  } info{};
  size_t tableBytes = 0;
  handles::UniqueBitmap section;
  void* bits = nullptr;
};
bool FloorGrab(FloorPicture& grab);

// The floor of showing a grab: a bare top-most window over the desktop's bounds, made, shown
// and painted from the grab, until the display shows it (a pixel read back from the screen,
// which the X server answers after everything sent before it). The time in ms, and the
// colour the display showed at the desktop's middle, with the grab's own colour there; -1
// when no window could be made.
struct FloorShown {
  double ms = -1;
  COLORREF onDisplay = CLR_INVALID, inGrab = CLR_INVALID;
};
FloorShown FloorShow(const FloorPicture& grab);

// One floor round into `path` (a new file); false when a step fails.
bool FloorCaptureToFile(const std::string& path, FloorTimes& times);

// The time our writer spends getting `picture`'s rows into the file's layout (what it does
// between the file's writes), over the whole picture in the writer's bands; -1 on failure.
double ConversionMs(const picture::Picture& picture);

}  // namespace bench
