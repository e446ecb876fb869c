/*
 * Reads and writes a tool's style as registry values named Editor, the tool's key, a dot and the
 * part, each number a REG_DWORD and the font face a REG_SZ. ReadStyle starts from the tool's start
 * style and replaces a part only by a value that reads back whole and in range, so a bad value
 * costs that part alone. WriteStyle stores widths and sizes in hundredths, which ReadStyle divides
 * back.
 */
#include "editor/styles.h"

#include <cmath>
#include <string>

#include "editor/toolbox.h"

namespace editor {

namespace {

// Widths and sizes are kept in hundredths of a pixel, as whole numbers.
constexpr float kHundredths = 100;

// Name('R', "Line") gives "EditorR.Line".
std::string Name(char tool, const char* part) { return std::string("Editor") + tool + "." + part; }

bool ReadNumber(HKEY key, const std::string& name, DWORD low, DWORD high, DWORD& out) {
  DWORD type = 0, data = 0, size = sizeof data;
  // A value of another type, size or out of [low, high] fails, and `out` keeps what it held.
  if (::RegQueryValueExA(key, name.c_str(), nullptr, &type, reinterpret_cast<BYTE*>(&data), &size) != ERROR_SUCCESS ||
      type != REG_DWORD || size != sizeof data || data < low || data > high)
    return false;
  out = data;
  return true;
}

bool WriteNumber(HKEY key, const std::string& name, DWORD value) {
  return ::RegSetValueExA(key, name.c_str(), 0, REG_DWORD, reinterpret_cast<const BYTE*>(&value), sizeof value) ==
         ERROR_SUCCESS;
}

// A face name as LOGFONT holds one: 1 to 31 characters.
bool ReadFace(HKEY key, const std::string& name, std::wstring& out) {
  const std::wstring wide(name.begin(), name.end());
  wchar_t face[LF_FACESIZE + 1] = {};
  // The size offered leaves out the last element, so the buffer always ends in a zero; a longer
  // value fails the query.
  DWORD type = 0, size = sizeof face - sizeof face[0];
  if (::RegQueryValueExW(key, wide.c_str(), nullptr, &type, reinterpret_cast<BYTE*>(face), &size) != ERROR_SUCCESS ||
      type != REG_SZ || size % sizeof face[0] != 0)
    return false;
  std::wstring read(face, size / sizeof face[0]);
  while (!read.empty() && read.back() == L'\0') read.pop_back();
  if (read.empty() || read.size() >= LF_FACESIZE || read.find(L'\0') != std::wstring::npos) return false;
  out = read;
  return true;
}

}  // namespace

Style ReadStyle(HKEY key, char tool, float scale) {
  const Tool* known = ToolFor(tool);
  Style style = known ? known->start() : Style{};
  // Only the start values are scaled; a value read below replaces them as it was stored.
  style.width *= scale;
  style.font.size *= scale;
  // With no key or an unknown tool, the start style is all there is.
  if (!key || !known) return style;
  DWORD value = 0;
  if (ReadNumber(key, Name(tool, "Line"), 0, 0xFFFFFF, value)) style.line = value;
  if (ReadNumber(key, Name(tool, "Filled"), 0, 1, value)) style.filled = value == 1;
  if (ReadNumber(key, Name(tool, "Fill"), 0, 0xFFFFFF, value)) style.fill = value;
  // 50 to 20000 hundredths is a width of 0.5 to 200 pixels; font sizes run 4 to 500.
  if (ReadNumber(key, Name(tool, "Width"), 50, 20000, value)) style.width = static_cast<float>(value) / kHundredths;
  if (ReadNumber(key, Name(tool, "FontSize"), 400, 50000, value)) style.font.size = static_cast<float>(value) / kHundredths;
  if (ReadNumber(key, Name(tool, "Bold"), 0, 1, value)) style.font.bold = value == 1;
  if (ReadNumber(key, Name(tool, "Italic"), 0, 1, value)) style.font.italic = value == 1;
  ReadFace(key, Name(tool, "Font"), style.font.face);
  return style;
}

bool WriteStyle(HKEY key, char tool, const Style& style) {
  if (!key || !ToolFor(tool)) return false;
  // A width of 1.5 is stored as 150.
  auto hundredths = [](float v) { return static_cast<DWORD>(std::lround(v * kHundredths)); };
  // The top byte of a COLORREF is masked off so that the value falls in the range ReadNumber
  // accepts.
  bool written = WriteNumber(key, Name(tool, "Line"), style.line & 0xFFFFFF);
  // &= goes on writing the other values after one fails, and the result is false if any did.
  written &= WriteNumber(key, Name(tool, "Filled"), style.filled ? 1 : 0);
  written &= WriteNumber(key, Name(tool, "Fill"), style.fill & 0xFFFFFF);
  written &= WriteNumber(key, Name(tool, "Width"), hundredths(style.width));
  written &= WriteNumber(key, Name(tool, "FontSize"), hundredths(style.font.size));
  written &= WriteNumber(key, Name(tool, "Bold"), style.font.bold ? 1 : 0);
  written &= WriteNumber(key, Name(tool, "Italic"), style.font.italic ? 1 : 0);
  const std::string name = Name(tool, "Font");
  const std::wstring wide(name.begin(), name.end());
  // The byte count includes the terminating zero.
  written &= ::RegSetValueExW(key, wide.c_str(), 0, REG_SZ, reinterpret_cast<const BYTE*>(style.font.face.c_str()),
                              static_cast<DWORD>((style.font.face.size() + 1) * sizeof(wchar_t))) == ERROR_SUCCESS;
  return written;
}

}  // namespace editor
