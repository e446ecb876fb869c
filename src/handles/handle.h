// Owners for Win32 handles: each handle is released exactly once, by the scope that made it.
#pragma once

#include <windows.h>
#include <shellapi.h>

#include <utility>

namespace handles {

// One handle, closed with Close when the owner goes; move-only.
template <typename T, auto Close>
class UniqueHandle {
 public:
  UniqueHandle() noexcept = default;
  explicit UniqueHandle(T handle) noexcept : handle_(handle) {}
  UniqueHandle(UniqueHandle&& other) noexcept : handle_(other.release()) {}
  UniqueHandle& operator=(UniqueHandle&& other) noexcept {
    reset(other.release());
    return *this;
  }
  UniqueHandle(const UniqueHandle&) = delete;
  UniqueHandle& operator=(const UniqueHandle&) = delete;
  ~UniqueHandle() { reset(); }

  T get() const noexcept { return handle_; }
  explicit operator bool() const noexcept { return handle_ != nullptr; }
  T release() noexcept { return std::exchange(handle_, nullptr); }
  void reset(T handle = nullptr) noexcept {
    if (handle_) Close(handle_);
    handle_ = handle;
  }

 private:
  T handle_ = nullptr;
};

using UniqueDC = UniqueHandle<HDC, ::DeleteDC>;
using UniqueBitmap = UniqueHandle<HBITMAP, ::DeleteObject>;
using UniquePalette = UniqueHandle<HPALETTE, ::DeleteObject>;
using UniqueFont = UniqueHandle<HFONT, ::DeleteObject>;
using UniqueBrush = UniqueHandle<HBRUSH, ::DeleteObject>;
using UniquePen = UniqueHandle<HPEN, ::DeleteObject>;
using UniqueRegion = UniqueHandle<HRGN, ::DeleteObject>;
using UniqueMenu = UniqueHandle<HMENU, ::DestroyMenu>;
using UniqueIcon = UniqueHandle<HICON, ::DestroyIcon>;
using UniqueKey = UniqueHandle<HKEY, ::RegCloseKey>;  // a registry key
// A kernel object: a file, a device, a thread; CreateFile's INVALID_HANDLE_VALUE must not be kept in one.
using UniqueFile = UniqueHandle<HANDLE, ::CloseHandle>;
// The files of a drop (WM_DROPFILES), given back to the system once read.
using UniqueDrop = UniqueHandle<HDROP, ::DragFinish>;

// A device context from GetDC or GetWindowDC, given back with ReleaseDC.
class WindowDC {
 public:
  enum class Area { Client, Window };
  WindowDC(HWND window, Area area) noexcept
      : window_(window), dc_(area == Area::Client ? ::GetDC(window) : ::GetWindowDC(window)) {}
  WindowDC(const WindowDC&) = delete;
  WindowDC& operator=(const WindowDC&) = delete;
  ~WindowDC() { reset(); }

  HDC get() const noexcept { return dc_; }
  void reset() noexcept {
    if (dc_) ::ReleaseDC(window_, dc_);
    dc_ = nullptr;
  }

 private:
  HWND window_;
  HDC dc_;
};

// A GDI object selected into a device context; the previous one goes back when this ends.
class Selection {
 public:
  Selection(HDC dc, HGDIOBJ object) noexcept : dc_(dc), previous_(::SelectObject(dc, object)) {}
  Selection(const Selection&) = delete;
  Selection& operator=(const Selection&) = delete;
  ~Selection() { reset(); }

  // Puts the previous object back and answers the one that was selected.
  HGDIOBJ reset() noexcept {
    HGDIOBJ current = nullptr;
    if (dc_) current = ::SelectObject(dc_, previous_);
    dc_ = nullptr;
    return current;
  }

 private:
  HDC dc_;
  HGDIOBJ previous_;
};

// A palette selected into a device context, as a foreground palette; undone like Selection.
class PaletteSelection {
 public:
  PaletteSelection(HDC dc, HPALETTE palette) noexcept
      : dc_(dc), previous_(::SelectPalette(dc, palette, FALSE)) {}
  PaletteSelection(const PaletteSelection&) = delete;
  PaletteSelection& operator=(const PaletteSelection&) = delete;
  ~PaletteSelection() { reset(); }

  HPALETTE reset() noexcept {
    HPALETTE current = nullptr;
    if (dc_) current = ::SelectPalette(dc_, previous_, FALSE);
    dc_ = nullptr;
    return current;
  }

 private:
  HDC dc_;
  HPALETTE previous_;
};

// BeginPaint/EndPaint.
class PaintDC {
 public:
  explicit PaintDC(HWND window) noexcept : window_(window) { ::BeginPaint(window, &ps_); }
  PaintDC(const PaintDC&) = delete;
  PaintDC& operator=(const PaintDC&) = delete;
  ~PaintDC() { ::EndPaint(window_, &ps_); }
  HDC get() const noexcept { return ps_.hdc; }
  const RECT& area() const noexcept { return ps_.rcPaint; }

 private:
  HWND window_;
  PAINTSTRUCT ps_{};
};

// A reference on a COM object.
template <typename T>
class ComPtr {
 public:
  ComPtr() noexcept = default;
  ComPtr(const ComPtr& other) noexcept : ptr_(other.ptr_) {
    if (ptr_) ptr_->AddRef();
  }
  ComPtr(ComPtr&& other) noexcept : ptr_(std::exchange(other.ptr_, nullptr)) {}
  ComPtr& operator=(ComPtr other) noexcept {
    std::swap(ptr_, other.ptr_);
    return *this;
  }
  ~ComPtr() { reset(); }

  T* get() const noexcept { return ptr_; }
  T* operator->() const noexcept { return ptr_; }
  explicit operator bool() const noexcept { return ptr_ != nullptr; }
  void reset() noexcept {
    if (ptr_) std::exchange(ptr_, nullptr)->Release();
  }
  // For out-parameters: drops what is held first, so nothing leaks.
  T** put() noexcept {
    reset();
    return &ptr_;
  }

 private:
  T* ptr_ = nullptr;
};

}  // namespace handles
