/*
 * Builds the main window's design and its handler table: the constructor binds each control's and
 * menu item's event to a frmMain member. Most of those members live in the other mainwindow files.
 * Several commands have more than one way in, and each way leads to the same handler.
 */
#include "mainwindow/frmMain.h"


namespace {

forms::FormDesign MainDesign() {
  forms::FormDesign design;
  design.caption = "Vellamoor Pictorel";
  design.width = 9390;
  design.height = 5895;
  design.icon = IDI_PICTOREL;
  return design;
}

}  // namespace

// A function-local static, built once on the first call, so the private constructor runs only
// once. It lives until the process ends, which main.cpp relies on when it skips OleUninitialize.
frmMain& frmMain::Instance() {
  static frmMain form;
  return form;
}

// The handler table of the main window.
frmMain::frmMain() : Form(MainDesign()) {
  // Each capture runs from three places: its hot picture, the Command lying over it for the
  // keyboard and screen readers, and the icon's popup menu.
  imgEntire.Click = [this] { imgEntire_Click(); };
  ImgActive.Click = [this] { ImgActive_Click(); };
  imgCustom.Click = [this] { imgCustom_Click(); };
  mCaptureEntireScreen.Click = [this] { imgEntire_Click(); };
  mCaptureActiveWindow.Click = [this] { ImgActive_Click(); };
  mCaptureSelectedArea.Click = [this] { imgCustom_Click(); };
  cmdEntire.Click = [this] { imgEntire_Click(); };
  cmdActive.Click = [this] { ImgActive_Click(); };
  cmdCustom.Click = [this] { imgCustom_Click(); };

  // Moving over a plain picture lights its twin; moving over the frame's bare area passes nullptr,
  // so none stays lit.
  imgEntireLight.MouseMove = [this](const forms::MouseArgs&) { ShowHighlight(&imgEntire); };
  imgActiveLight.MouseMove = [this](const forms::MouseArgs&) { ShowHighlight(&ImgActive); };
  imgCustomLight.MouseMove = [this](const forms::MouseArgs&) { ShowHighlight(&imgCustom); };
  frmCapture.MouseMove = [this](const forms::MouseArgs&) { ShowHighlight(nullptr); };

  picScreen.Change = [this] { picScreen_Change(); };
  picScreen.Accessibility = [this] { return picScreen_Accessibility(); };
  chkStretch.Click = [this] { chkStretch_Click(); };
  imgFolder.Click = [this] { imgFolder_Click(); };
  Image2.Click = [this] { Image2_Click(); };
  cmdFolder.Click = [this] { imgFolder_Click(); };
  cmdFiles.Click = [this] { Image2_Click(); };

  picScreen.DblClick = [this] { EditPreview(); };
  mmuOpenPicture.Click = [this] { mmuOpenPicture_Click(); };
  mmuPastePicture.Click = [this] { PastePicture(); };
  mmuEditCapture.Click = [this] { EditPreview(); };
  FilesDropped = [this](const std::vector<std::string>& paths) { EditFiles(paths); };
  mmuEditEach.Click = [this] { mmuEditEach_Click(); };
  // The init-capture copies the structured binding so each item keeps its own count; mmuDelay5,
  // for example, always passes 5.
  for (auto [item, seconds] : DelayItems()) item->Click = [this, seconds = seconds] { mmuDelay_Click(seconds); };
  mCancelCapture.Click = [this] { CancelCountdown(); };
  mmuExit.Click = [this] { mmuExit_Click(); };
  mmuSystemTray.Click = [this] { MinimizeToTray(); };
  mmuClipboard.Click = [this] { mmuClipboard_Click(); };
  mmuSavePng.Click = [this] { mmuSavePng_Click(); };
  mmuHotKeys.Click = [this] { mmuHotKeys_Click(); };
  mmuNotices.Click = [this] { mmuNotices_Click(); };
  mmuStartup.Click = [this] { mmuStartup_Click(); };
  mAbout.Click = [this] { mAbout_Click(); };
  mOpen.Click = [this] { RestoreFromTray(); };
  mExit.Click = [this] { mExit_Click(); };
}
