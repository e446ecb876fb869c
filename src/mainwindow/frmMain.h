// The main window: its design (controls, menus, pictures) and its handlers.
#pragma once

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "editorwindow/frmEditor.h"
#include "forms/buttons.h"
#include "forms/command.h"
#include "forms/form.h"
#include "forms/image.h"
#include "forms/label.h"
#include "forms/menu.h"
#include "forms/pane.h"
#include "forms/textbox.h"
#include "options/modHotKeys.h"
#include "resources/resource.h"

class frmMain : public forms::Form {
 public:
  static frmMain& Instance();  // the one shared instance

  // Capture Options: each highlighted picture lies exactly over its plain twin.
  forms::Frame frmCapture{*this, {{5880, 240, 3375, 2295}, "Capture Options", 0}};
  forms::Image imgEntireLight{frmCapture, {{480, 360, 2385, 510}, Res(IDB_ENTIRE_PLAIN)}};
  forms::Image imgActiveLight{frmCapture, {{480, 960, 2385, 510}, Res(IDB_ACTIVE_PLAIN)}};
  forms::Image imgCustomLight{frmCapture, {{480, 1560, 2385, 510}, Res(IDB_CUSTOM_PLAIN)}};
  forms::Image imgEntire{frmCapture, {{480, 360, 2385, 510}, Res(IDB_ENTIRE_HOT), false, false}};
  forms::Image ImgActive{frmCapture, {{480, 960, 2385, 510}, Res(IDB_ACTIVE_HOT), false, false}};
  forms::Image imgCustom{frmCapture, {{480, 1560, 2385, 510}, Res(IDB_CUSTOM_HOT), false, false}};
  // The same commands for the keyboard and screen readers, over their pictures, first in the
  // tab order. The last rectangle underlines the access key on the pictures: a row two pixels
  // under the letter's baseline, as wide as the letter's ink (measured on the pictures).
  forms::Command cmdEntire{frmCapture, {{480, 360, 2385, 510}, "Capture &Entire Screen", 1,
                                        &imgEntireLight, &imgEntire, kCaptureFace, kCaptureLitFace, {65, 22, 71, 23}}};
  forms::Command cmdActive{frmCapture, {{480, 960, 2385, 510}, "Capture &Active Window", 2,
                                        &imgActiveLight, &ImgActive, kCaptureFace, kCaptureLitFace, {59, 22, 67, 23}}};
  forms::Command cmdCustom{frmCapture, {{480, 1560, 2385, 510}, "Capture &Custom Area", 3,
                                        &imgCustomLight, &imgCustom, kCaptureFace, kCaptureLitFace, {67, 22, 73, 23}}};

  // Save Options.
  forms::Frame frmSave{*this, {{5880, 2640, 3375, 3090}, "Save Options", 4}};
  forms::OptionButton Option2{frmSave, {{120, 240, 2415, 375}, "Manually Save Each Image", 5, true}};
  forms::OptionButton Option1{frmSave, {{120, 555, 2415, 375}, "Save Automatically", 6, false}};
  forms::Label Label2{frmSave, {{120, 960, 2175, 495}, "Sequence Filename:"}};
  forms::TextBox txtFileName{frmSave, {{120, 1200, 1335, 375}, "capture", 8}};
  forms::Label Label3{frmSave, {{1515, 1290, 975, 255}, ".bmp"}};
  forms::Image imgFolder{frmSave, {{120, 1650, 1530, 435}, Res(IDB_FOLDER)}};
  forms::Image Image2{frmSave, {{1680, 1650, 1530, 435}, Res(IDB_FILES)}};
  forms::Command cmdFolder{frmSave, {{120, 1650, 1530, 435}, "&Select Folder...", 9, &imgFolder, nullptr, {}, {},
                                      {7, 20, 13, 21}}};
  forms::Command cmdFiles{frmSave, {{1680, 1650, 1530, 435}, "Sh&ow Files...", 10, &Image2, nullptr, {}, {},
                                     {29, 20, 35, 21}}};
  forms::Label Label4{frmSave, {{120, 2160, 3015, 255}, "Save To:"}};
  forms::Label lblSaveTo{frmSave, {{120, 2400, 3135, 615}, ""}};

  // The preview pane.
  forms::PictureBox picScreenHolder{*this, {{240, 240, 5460, 5100}, 12, RGB(0, 0, 0), Res(IDB_PANE), true}};
  forms::PictureBox picScreen{picScreenHolder, {{120, 120, 5175, 4695}, 13, RGB(64, 64, 64)}};
  forms::Image imgStretch{picScreen, {{0, 0, 5160, 4695}, picture::Picture{}, true}};
  forms::Label Label1{picScreenHolder, {{135, 4845, 1815, 375}, "Image Preview",
                                        {"Verdana", 8.25f, true}, RGB(255, 255, 255), true}};
  forms::CheckBox chkStretch{*this, {{240, 5400, 1575, 255}, "Stretch Image", 11, true}};

  // Menus; "&SysTray" is never in the menu bar, only the icon's popup menu.
  forms::MenuItem mmuFile{*this, {"File"}};
  forms::MenuItem mmuOpenPicture{mmuFile, {"&Open Picture...\tCtrl+O"}};
  forms::MenuItem mmuPastePicture{mmuFile, {"&Paste Picture\tCtrl+V"}};
  forms::MenuItem mmuEditCapture{mmuFile, {"&Edit Capture...\tCtrl+E"}};
  forms::MenuItem mmuFileSpacer{mmuFile, {"-"}};
  forms::MenuItem mmuExit{mmuFile, {"E&xit"}};
  forms::MenuItem mmuTools{*this, {"Tools"}};
  forms::MenuItem mmuSystemTray{mmuTools, {"Minimize to System Tray"}};
  forms::MenuItem mmuOptionsSpacer{mmuTools, {"-"}};
  forms::MenuItem mmuClipboard{mmuTools, {"Copy Captures to Clipboard"}};
  forms::MenuItem mmuSavePng{mmuTools, {"Save as PNG"}};
  forms::MenuItem mmuHotKeys{mmuTools, {"Print Screen Keys"}};
  forms::MenuItem mmuNotices{mmuTools, {"Show Notifications"}};
  forms::MenuItem mmuStartup{mmuTools, {"Start with Windows"}};
  forms::MenuItem mmuEditEach{mmuTools, {"Edit Each Capture"}};
  forms::MenuItem mmuDelay{mmuTools, {"Capture Delay"}};
  forms::MenuItem mmuDelayNone{mmuDelay, {"No Delay"}};
  forms::MenuItem mmuDelay3{mmuDelay, {"3 Seconds"}};
  forms::MenuItem mmuDelay5{mmuDelay, {"5 Seconds"}};
  forms::MenuItem mmuDelay10{mmuDelay, {"10 Seconds"}};
  forms::MenuItem mmuHelp{*this, {"Help"}};
  forms::MenuItem mAbout{mmuHelp, {"About"}};
  forms::MenuItem mPopupSys{*this, {"&SysTray", true, false}};
  forms::MenuItem mInfo{mPopupSys, {"CLICK THIS ICON TO:", false}};
  forms::MenuItem mCaptureActiveWindow{mPopupSys, {"Capture Active Window"}};
  forms::MenuItem mCaptureEntireScreen{mPopupSys, {"Capture Entire Screen"}};
  forms::MenuItem mCaptureSelectedArea{mPopupSys, {"Capture Selected Area"}};
  forms::MenuItem mSpacer{mPopupSys, {"-"}};
  forms::MenuItem mOpen{mPopupSys, {"Open Main Program"}};
  forms::MenuItem mExit{mPopupSys, {"Exit Pictorel"}};
  // The icon's menu while a capture's countdown runs.
  forms::MenuItem mPopupWait{*this, {"&Wait", true, false}};
  forms::MenuItem mCancelCapture{mPopupWait, {"Cancel Capture"}};

  // Writes the current capture in the selected save mode (on the clipboard first, if chosen);
  // answers whether a file was written.
  bool SaveStep();
  // A new capture's picture, not yet in the preview: to the editor when "Edit Each Capture"
  // is on, else to the preview and the save step.
  void CaptureTaken(const picture::Picture& picture);
  // File > Edit Capture (Ctrl+E, a double-click on the preview): an editor on the preview's
  // picture, whose Save writes a new capture.
  void EditPreview();
  // Pictures from elsewhere (opening.cpp): an editor on each file that opens, the reader's
  // message for each that does not; the main window stays as it was. Its Save writes a new
  // capture; the file is never changed.
  void EditFiles(const std::vector<std::string>& paths);
  // The editors open now (a capture while one is open opens another).
  std::vector<frmEditor*> OpenEditors() const;
  // Places the preview's picture on the clipboard.
  void CopyPreview();
  bool Form_KeyPreview(const MSG& msg) override;
  // After a capture is written to `path`: the notice that says where it went.
  void CaptureSaved(const std::string& path);
  void MinimizeToTray();
  void StartInTray();
  void RestoreFromTray();
  // A capture that ended without a picture, and why.
  void NoPicture(const std::string& problem);

 private:
  frmMain();
  static picture::Picture Res(int id) { return picture::Picture::FromResource(id); }
  // The capture commands' faces where their pictures do not fit the DPI (the pictures' colours).
  static constexpr forms::ButtonFace kCaptureFace{RGB(150, 150, 150), RGB(64, 64, 64), RGB(40, 40, 40),
                                                  RGB(255, 255, 255), RGB(20, 20, 20)};
  static constexpr forms::ButtonFace kCaptureLitFace{RGB(100, 190, 100), RGB(20, 100, 30), RGB(12, 60, 18),
                                                     RGB(255, 255, 255), RGB(8, 40, 12)};

  void Form_Load() override;
  void Form_Resize() override;
  void Form_QueryUnload(int& cancel, int unloadMode) override;
  void Form_Unload(int& cancel) override;
  bool Form_Message(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result) override;

  void ImgActive_Click();
  void imgEntire_Click();
  void imgCustom_Click();
  void ShowAgain();
  HWND WindowBelow() const;
  void AwaitForeground(HWND below);
  void KeepOnAMonitor();
  void ShowHighlight(const forms::Image* highlighted);
  void picScreen_Change();
  forms::AccessibleDescription picScreen_Accessibility() const;
  void chkStretch_Click();
  void imgFolder_Click();
  void Image2_Click();
  void mmuExit_Click();
  void mExit_Click();
  void mAbout_Click();
  void TrayIcon_Notify(UINT mouseMessage);
  void AddTrayIcon();
  void RemoveTrayIcon();
  // The notice after a save (notice.cpp).
  void HideNotice();
  void NoticeClicked();

  // The Tools menu's options (options.cpp).
  void ShowOptions();
  void mmuClipboard_Click();
  void mmuSavePng_Click();
  void mmuHotKeys_Click();
  void mmuNotices_Click();
  void mmuStartup_Click();
  void mmuEditEach_Click();
  void ClaimHotKeys();
  void ShowHotKeys();
  void ShowStartup();
  void Tools_Open();
  void File_Open();
  void HotKey_Press(int key);
  // The wait before a capture (delay.cpp).
  std::vector<std::pair<forms::MenuItem*, unsigned>> DelayItems();
  void mmuDelay_Click(unsigned seconds);
  void ShowDelay();
  bool WaitToCapture();
  void CancelCountdown();
  bool CountdownKey(int key);
  void ShowTip(const std::string& tip);
  bool Busy() const;
  // Pictures from elsewhere (opening.cpp).
  void mmuOpenPicture_Click();
  void PastePicture();
  void EditFiles(const std::vector<std::string>& paths, HMONITOR monitor);
  bool Opening_Message(UINT message, LPARAM lParam);
  // The editors (editing.cpp).
  bool OpenEditor(const picture::Picture& picture, frmEditor::Source source, HMONITOR monitor,
                  const std::string& name = {});
  bool SaveEdited(const picture::Picture& picture);
  bool CloseEditors(bool ask);
  bool ShowUnsavedEditors();
  HMONITOR MonitorInUse() const;
  void MakeEditorAhead();
  void DropEditorAhead();
  bool Editing_Message(UINT message, WPARAM wParam);

  bool iconAdded_ = false;  // the icon was added and not deleted since
  bool exitAsked_ = false;  // the installer asked the program to end
  std::string noticePath_;    // the file the last notice named
  std::vector<modHotKeys::Key> keysTaken_;  // the Print Screen keys other programs hold
  // A capture or a folder chooser under way, and when the last one ended: a hot key pressed
  // meanwhile is dropped, not run afterwards.
  int busy_ = 0;
  DWORD busyEnded_ = 0;
  HWND keyTarget_ = nullptr;  // the window that was active when Alt+Print Screen was pressed
  bool unseen_ = false;       // a key's capture begins with no window of ours on the screen
  bool byKey_ = false;        // the capture under way came from a Print Screen key
  bool counting_ = false;     // a capture's countdown runs
  bool cancelled_ = false;    // ... and was cancelled
  bool exitPending_ = false;  // the installer asked the program to end during a countdown
  HMONITOR captureMonitor_ = nullptr;  // where the user was when the capture began
  std::vector<std::unique_ptr<frmEditor>> editors_;  // closed ones are let go at the next opening
  std::vector<std::string> handedOver_;  // files a second start handed over, opened once it has gone

  struct BusyScope {
    // A capture's start takes the last notice away: it is never in the picture.
    explicit BusyScope(frmMain& form) : form_(form) {
      if (form_.busy_++ == 0) {
        form_.HideNotice();
        form_.captureMonitor_ = form_.MonitorInUse();
      }
    }
    ~BusyScope() {
      if (--form_.busy_ == 0) form_.busyEnded_ = ::GetTickCount();
    }
    BusyScope(const BusyScope&) = delete;
    BusyScope& operator=(const BusyScope&) = delete;
    frmMain& form_;
  };
};
