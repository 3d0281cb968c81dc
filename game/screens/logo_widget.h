// CLogoWidget: the full-screen widget of the logo screen. It plays, for each
// picture of the "logo" folder (sorted by name), 1.0 s fade-in, 0.9 s hold
// and 1.0 s fade-out, then the maker's logo with 1.75 s in, 0.85 s hold and
// 1.25 s out, and tells its window (Notify(100, 1)) when all is black.
// Every fade passes through black: a black quad with the missing opacity is
// drawn over the picture.
//
//   auto w = std::make_unique<CLogoWidget>();  // joins the manager's main window
//   w->Start();                     // loads the maker's logo, scans the folder
//   wnd->AddWidget(std::move(w));   // the window owns it
//
// A click (any button) while a picture holds notifies the window too. The
// widget releases every picture it loaded when it is deleted.
#pragma once

#include <string>
#include <vector>

#include "gui/widgets/widget.h"

class CTexture;

struct CLogoPicture {
  std::string name;  // "logo\" + the file name
  CTexture* texture = nullptr;  // the resource manager's; the widget releases it
};

class CLogoWidget : public CWidget {
 public:
  static constexpr int kId = 100;
  enum Phase {
    PHASE_PICTURE_IN = 0,
    PHASE_PICTURE_HOLD = 1,
    PHASE_PICTURE_OUT = 2,
    PHASE_MAKER_IN = 3,
    PHASE_MAKER_HOLD = 4,
    PHASE_MAKER_OUT = 5,
    PHASE_DONE = 6,
  };

  CLogoWidget();
  ~CLogoWidget() override;

  // Phase 0 (or 3 without folder pictures), the maker's logo, the folder
  // scan, the rectangle of the settings' video mode.
  void Start();
  void ScanFolder();

  void OnMouseDown(double x, double y) override;
  void OnRightMouseDown(double x, double y) override { OnMouseDown(x, y); }
  void OnDoubleClick(double x, double y) override { OnMouseDown(x, y); }
  void Update(float dt, bool isTop) override;
  void Render() override;

  // How long a phase lasts; 0 for the last one, which lasts until the window
  // closes.
  static double Duration(int phase);

  double alpha = 0;
  double phaseTime = 0;
  int phase = PHASE_PICTURE_IN;
  int pictureIndex = 0;
  CTexture* makerLogo = nullptr;  // the resource manager's; the widget releases it
  std::vector<CLogoPicture> pictures;
};
