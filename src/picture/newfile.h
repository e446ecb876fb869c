// A new file written all or nothing: its bytes go to a temporary file in the same folder,
// which takes the name only when complete, and never another file's place.
#pragma once

#include <windows.h>

#include <string>

#include "handles/handle.h"

namespace picture {

struct SaveResult {
  bool ok = false;
  bool exists = false;  // the name was taken: nothing was written, nothing replaced
  std::string reason;   // the system's words when it failed
};

class NewFile {
 public:
  explicit NewFile(std::string path);
  ~NewFile();  // a file not finished goes
  NewFile(const NewFile&) = delete;
  NewFile& operator=(const NewFile&) = delete;

  // Nothing has failed so far.
  bool Ok() const { return reason_.empty(); }
  // Appends `size` bytes; false, with the system's reason kept, when they cannot be written.
  bool Write(const void* data, size_t size);
  // A failure of the writer's own: nothing more is written, and Finish reports `reason`.
  void Fail(const std::string& reason);
  // Flushes the file to disk and gives it its name; answers the outcome.
  SaveResult Finish();

 private:
  std::string path_;
  std::string temporary_;  // until the file has its name
  handles::UniqueFile file_;
  std::string reason_;
};

// The system's words for `error`.
std::string SystemReason(DWORD error);

}  // namespace picture
