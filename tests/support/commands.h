// The main window ready for captures from its buttons, each saved automatically into a
// folder of the test's own; and the overlay opened the way a user opens it.
#pragma once

#include <gtest/gtest.h>

#include "mainwindow/frmMain.h"
#include "support/testing.h"

namespace testing_support {

class CaptureCommands : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;
  // Over the plain button first, as a user's pointer must, then a click on the highlight.
  void ClickCapture(const forms::Image& plain);
  void OpenOverlay();

  frmMain& form = frmMain::Instance();
  TempFolder folder;
};

// The same from the program's first values: the options' key gone before and after.
class FreshCaptureCommands : public CaptureCommands {
 protected:
  void SetUp() override;
  void TearDown() override;
};

}  // namespace testing_support
