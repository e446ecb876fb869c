// Writes a picture as a standard uncompressed Windows bitmap file.
#pragma once

#include <string>

#include "picture/newfile.h"
#include "picture/picture.h"

namespace picture {

// Writes `picture` to `path` as DibReader describes it: at the bitmap's own colour depth, a
// colour table where the depth needs one, 16 bits with the bitmap's own channel masks
// (5-5-5 as plain rows), rows bottom-up, padded to four bytes. All or nothing: the rows go
// to a temporary file in the same folder, streamed
// in bands of about 1 MiB, and the file takes its name only when complete. An existing file
// of that name is never replaced.
SaveResult SavePicture(const Picture& picture, const std::string& path);

}  // namespace picture
