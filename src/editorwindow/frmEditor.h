// The editor's window: the canvas under a toolbar made from the tool table, the keys, and
// the way out: Save hands the picture to whoever opened the editor (the main window's save
// step), closing asks first when anything is not saved.
#pragma once

#include <windows.h>

#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "editor/style.h"
#include "editorwindow/editorcanvas.h"
#include "forms/form.h"
#include "forms/toolbar.h"
#include "picture/picture.h"

class frmEditor : public forms::Form {
 public:
  // What the editor was opened on: a capture that is saved nowhere yet, or a picture saved
  // already (the preview's, a file's, the clipboard's), whose Save makes a new capture.
  enum class Source { NewCapture, Preview };

  frmEditor();
  ~frmEditor() override;

  // The editor to open next: the one made ahead when there is one (loaded, hidden, without a
  // picture: opening it only shows the picture), else a new one.
  static std::unique_ptr<frmEditor> Take();
  // Makes and loads the next editor ahead, while nobody waits for one, placed on `monitor` (the
  // primary one for none) as for a capture of that whole monitor; lets it go again (`Drop`)
  // before the program ends.
  static void MakeAhead(HMONITOR monitor = nullptr);
  static void DropAhead();

  // Shows the editor on `picture`, on `monitor`: the whole picture where it fits the
  // monitor's work area, zoomed out to fit where it does not. False, with `problem` saying
  // why, when the picture's working copy cannot be made; nothing shows then. `name` (a file's
  // name) goes in the title, so that editors on several files tell which is which.
  bool Open(const picture::Picture& picture, Source source, HMONITOR monitor, std::string& problem,
            const std::string& name = {});

  // Writes the picture as it is (every mark in it); answers whether it was written. A write
  // that fails has told the user why; the editor then stays open with its marks.
  std::function<bool(const picture::Picture&)> SaveCapture;

  // Anything the user would lose by closing: a new capture never saved, or marks changed
  // since the last save.
  bool Unsaved() const;
  // Ctrl+S: the picture written, then the editor closed; false when it was not written.
  bool Save();
  // Ctrl+C: the picture as it would be saved, on the clipboard.
  void CopyPicture();
  // Closes without a question (the program ends where no one can be asked).
  void Discard();

  forms::Toolbar toolbar{*this, forms::ToolbarDesign{0}};
  EditorCanvas canvas{*this, {0, 0, 1500, 1500}, 100};

 private:
  struct Command {
    const char* caption;
    const char* name;
    const char* key;  // "" for none
    std::function<void()> run;
    unsigned parts = 0;  // the editor::StyleParts it changes: greyed while none of them shows
  };

  void Form_Load() override;
  void Form_Resize() override;
  void Form_QueryUnload(int& cancel, int unloadMode) override;
  void Form_Unload(int& cancel) override;
  bool Form_KeyPreview(const MSG& msg) override;
  bool Form_Message(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result) override;

  size_t AddButton(const char* caption, const std::string& tip, const std::string& key, bool tool,
                   std::function<void()> run);
  std::function<void(bool)> Pressed(std::function<void()> run);
  bool ToolbarFocused() const;
  void PickTool(char key);
  bool Write();
  void Edited();
  void ShowState();
  void Delete();
  void Restack(bool toFront);
  // A change of the whole picture, with a drag or crop frame under way dropped first.
  void ChangePicture(const std::function<void(editor::Document&)>& change);
  void Turn(bool clockwise);
  void Resize();
  void Border();
  void Shadow();
  bool ApplyCrop();
  void Nudge(int dx, int dy);
  // The style controls (editorstyle.cpp).
  void ReadStyles();
  void FollowScale(int dpi);
  void Restyle(unsigned part, const std::function<void(editor::Style&)>& change);
  const editor::Style* StyleInUse(unsigned part);
  unsigned PartsInUse();
  void ChooseColour(bool fill);
  void SetColour(bool fill, COLORREF colour);
  void SwatchClicked(bool shift, COLORREF colour);
  void ChooseFont();
  void StepWidth(int steps);
  void ShowWidth();
  void ShowStyle();

  void ZoomStep(bool in);
  RECT PlaceOn(HMONITOR monitor, SIZE picture);
  void MoveTo(const RECT& place);

  Source source_ = Source::NewCapture;
  std::string name_;
  bool everSaved_ = false;
  bool discarding_ = false;
  size_t widthButton_ = 0;
  std::vector<char> toolKeys_;  // the tool of each of the first buttons (0: Select)
  // The buttons that change the style, with the editor::StyleParts each changes.
  std::vector<std::pair<size_t, unsigned>> styleButtons_;
  struct LaidOut {
    LONG width = -1, height = -1;
    int dpi = 0;
  } laidOut_;  // the client area and scale the buttons were last laid out for
  // The last border and shadow asked for, offered again next time.
  int borderWidth_ = 4, shadowSize_ = 10;
  COLORREF shadowBackground_ = RGB(255, 255, 255);
};
