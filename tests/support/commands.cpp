/*
 * Fixtures that drive the main form's capture buttons. SetUp shows the form, sets automatic saving
 * into the fixture's own folder, resets the save sequence number and brings the form to the front.
 * TearDown closes the overlay and unloads the main window. The fresh variant deletes the options'
 * registry key around both.
 */
#include "support/commands.h"

#include "options/modOptions.h"
#include "save/modBrowse.h"
#include "selection/frmCaptureRectangle.h"

namespace testing_support {

void CaptureCommands::SetUp() {
  form.Show();
  form.Option1.SetValue(true);  // automatic: every capture lands in `folder`
  form.lblSaveTo.SetCaption(folder.Path());
  modBrowse::SequenceNumber = 0;
  ::SetForegroundWindow(form.hwnd());
  Pump(100);
}

void CaptureCommands::TearDown() {
  frmCaptureRectangle::Instance().Unload();
  form.Option2.SetValue(true);
  UnloadMainWindow();  // moved, highlighted, in the tray: the next test starts afresh
}

void FreshCaptureCommands::SetUp() {
  ::RegDeleteKeyA(HKEY_CURRENT_USER, modOptions::RegistryKey);
  // The key goes first and the window is unloaded, so the Show in the base SetUp builds the form
  // afresh.
  UnloadMainWindow();
  CaptureCommands::SetUp();
}

void FreshCaptureCommands::TearDown() {
  CaptureCommands::TearDown();
  ::RegDeleteKeyA(HKEY_CURRENT_USER, modOptions::RegistryKey);
}

void CaptureCommands::ClickCapture(const forms::Image& plain) {
  RECT r = plain.PixelRect();
  POINT at = ScreenOrigin(form.frmCapture.hwnd());
  // The centre of the image's rectangle, moved by where the capture frame's client area starts on
  // screen; (10,20)-(30,40) at origin (100,200) gives (120,230).
  int x = at.x + (r.left + r.right) / 2, y = at.y + (r.top + r.bottom) / 2;
  MoveMouse(x - 5, y);
  ClickMouse(x, y);
  Pump(150);
}

void CaptureCommands::OpenOverlay() {
  ClickCapture(form.imgCustomLight);
  ASSERT_TRUE(frmCaptureRectangle::Instance().Visible());
  ASSERT_FALSE(form.Visible());
}

}  // namespace testing_support
