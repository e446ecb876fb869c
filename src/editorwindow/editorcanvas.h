// The editor's canvas: a child window that shows the document's picture at the view's scale,
// with the mark being drawn, the selection's grips and the band over it, and turns the
// pointer into the interaction's calls. It owns the editing: the document, its composite,
// the interaction and the view (the words typed into a mark: canvaswords.cpp); the form
// around it adds the toolbar, the keys and saving.
#pragma once

#include <windows.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "editor/canvas.h"
#include "editor/document.h"
#include "editor/draw/surface.h"
#include "editor/draw/textlayout.h"
#include "editor/flatten.h"
#include "editor/interaction.h"
#include "editor/typing.h"
#include "editor/view.h"
#include "forms/control.h"
#include "picture/picture.h"

class EditorCanvas : public forms::Windowed {
 public:
  EditorCanvas(forms::Container& parent, forms::Twips design, int tabIndex);
  ~EditorCanvas() override;
  void Create() override;

  // A document on `picture`; false, with `problem` saying why, when its working copy cannot
  // be made (nothing is kept then).
  bool Open(const picture::Picture& picture, std::string& problem);
  // The document and all its pixels let go.
  void Close();
  bool IsOpen() const { return document_ != nullptr; }

  editor::Document& Document() { return *document_; }
  const editor::Document& Document() const { return *document_; }
  editor::Interaction& Interaction() { return *interaction_; }
  const editor::Composite& Composite() const { return composite_; }
  const editor::View& View() const { return view_; }

  // After an edit made from outside the pointer (a key, a button): shows what it changed.
  void ShowChanges();

  // The scale: about the window's middle, or about `anchor` (a client point) held in place.
  void ZoomTo(double zoom, std::optional<POINT> anchor = std::nullopt);
  // The largest scale, at most actual size, that shows the whole picture.
  void Fit();
  // After the window's size changed: the view kept within the picture, the bars set.
  void Relayout();
  // A drag under way (the pointer's button held on the canvas).
  bool Dragging() const { return dragging_; }
  void CancelDrag();

  // Words typed on the picture: into a text or bubble mark just drawn, or double-clicked,
  // at the caret, over what is selected of them. Each change is a step of the history.
  bool Typing() const { return typing_ != 0; }
  void Type(wchar_t character);  // a character, Backspace (8), Ctrl+Backspace (127) or Enter (13)
  // A key pressed while typing: the caret's keys, Delete, Ctrl+A and the clipboard's keys
  // (Ctrl+C only with words selected); false for any other key.
  bool TypingKey(WPARAM key, bool control, bool shift);
  void Paste();  // the clipboard's text
  void EndTyping();
  const editor::WordsCaret& Caret() const { return caret_; }

  // The side of a grip in window pixels, at the window's DPI.
  int GripSize() const;

  // Called after every change the user made, for the form to show the tool and the undo state.
  std::function<void()> Changed;

 private:
  LRESULT HandleMessage(UINT message, WPARAM wParam, LPARAM lParam) override;
  // Pixels of the picture: `pixels`' top left is the picture's point `at`.
  struct Source {
    editor::draw::Surface pixels;
    POINT at;
  };

  void Paint(HDC dc, const std::vector<RECT>& areas);
  Source SourceFor(const RECT& area);
  void DrawSelection(HDC dc);
  RECT SelectionPixels() const;
  RECT ClientArea(const RECT& pixels) const;
  SIZE ClientSize() const;
  SIZE WholeSize() const;
  SIZE PictureSize() const;
  editor::PointF PointOf(LPARAM lParam) const;
  POINT Pixel(LPARAM lParam) const;  // the picture pixel under the pointer
  void Scroll(int bar, int position);
  void SetBars(SIZE client);
  void Wheel(WPARAM wParam, LPARAM lParam);
  // Typing: the mark typed into, its words laid out as they are drawn, the caret shown there.
  const editor::Mark* TypedMark() const;
  std::optional<editor::draw::TextLayout> TypedLayout() const;
  void StartTyping(editor::MarkId id, std::optional<editor::PointF> at);
  void Edit(const std::function<void(std::wstring&, editor::WordsCaret&)>& change);
  void CopyWords() const;
  void PlaceCaret();
  std::vector<RECT> HighlightPixels() const;

  std::unique_ptr<editor::Document> document_;
  editor::Composite composite_;
  std::unique_ptr<editor::Interaction> interaction_;
  editor::View view_;
  RECT shownSelection_{};  // the picture pixels the grips were last drawn around
  SIZE shownSize_{};       // the picture's size when it was last shown
  editor::Canvas band_;                // the bitmap that repaints go through, a band at a time
  std::vector<std::uint32_t> piece_;  // the pixels under the mark being drawn, with it; kept for a drag
  bool dragging_ = false;
  bool fillAfterPaint_ = false;  // an opening's first paint sets the timer that makes the composite
  bool settingBars_ = false;  // the bars coming or going resize the window: Relayout goes on
  editor::MarkId typing_ = 0;  // the mark that typed words go into; 0 for none
  editor::WordsCaret caret_;   // in its words
  std::wstring typed_;         // its words as the caret last knew them: other words (an undo) put it at the end
  bool selectingWords_ = false;       // a drag in the words selects them
  SIZE caretSize_{};                  // the system caret's, when it is made
  std::vector<RECT> shownHighlight_;  // the picture pixels the selected words were last shown over
};
