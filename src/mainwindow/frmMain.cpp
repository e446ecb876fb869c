#include "mainwindow/frmMain.h"

#include "forms/app.h"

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

frmMain& frmMain::Instance() {
  static frmMain form;
  return form;
}

frmMain::frmMain() : Form(MainDesign()) {
  picScreen.Change = [this] { picScreen_Change(); };
  chkStretch.Click = [this] { chkStretch_Click(); };
  imgFolder.Click = [this] { imgFolder_Click(); };
  Image2.Click = [this] { Image2_Click(); };
}

void frmMain::Form_Load() { lblSaveTo.SetCaption(forms::App::Path()); }
