// CHelp: the illustrated help, nine pages leafed through with the previous
// (element 1), next (2) and close (3) buttons of "helps\help_iface.xml" over
// the backdrop "helps\help_back.xml". Page n is "helps\n.xml"; pages 8 and 9
// carry up to twenty link buttons (elements 101..120) that open the links
// file's addresses in the web browser, each with a highlight picture
// (201..220) that lights up while the mouse is over it.
//
//   help = std::make_unique<CHelp>();
//   if (!help->Show(this, 8, false))     // layered: depths 130..132 (over the solitaire)
//     help.reset();                      // a file of it is missing: nothing opened
//   forward mouse moves: help->OnMouseMove(x, y);
//   OnMessage(MSG_HELP_CLOSED, nullptr): help.reset();   // the notice is its last act
//
// A page change fades the page set out and builds the page and button sets
// again for the new page once it has gone. Buttons answer only while the
// page set is fully faded in, and not at all once closing has begun.
//
// What it does NOT do: no keyboard, no sound; links are opened through the
// engine (only http and https addresses reach the browser) and never
// through a shell.
#pragma once

#include <memory>

#include "gui/message.h"

class CPicturesSet;

class CHelp : public CMessage {
 public:
  static constexpr int kPages = 9;
  static constexpr int kPrevId = 1, kNextId = 2, kCloseId = 3;
  static constexpr int kFirstLinkId = 101, kFirstHighlightId = 201, kLinkCount = 20;

  CHelp();
  ~CHelp() override;
  CHelp(const CHelp&) = delete;
  CHelp& operator=(const CHelp&) = delete;

  // False when its backdrop, buttons or first page cannot be read: then
  // nothing is shown and no closed notice will come.
  bool Show(CMessage* owner, int page, bool layered);
  void OnMouseMove(double x, double y);
  void OnMessage(int id, CPicturesSet* sender) override;

  std::unique_ptr<CPicturesSet> back;
  std::unique_ptr<CPicturesSet> iface;
  std::unique_ptr<CPicturesSet> pageSet;
  bool layered = false;
  int page = 1;
  int shownPage = 1;  // the page before a turn, to come back to
  bool closing = false;
  CMessage* owner = nullptr;

 private:
  static bool HasLinks(int page) { return page == 8 || page == 9; }
  int Z(int layer) const { return layered ? layer : 0; }
  std::unique_ptr<CPicturesSet> NewPage(int z);
  std::unique_ptr<CPicturesSet> NewIface(int z, bool first);
  bool BuildPage(bool first);
  void Turn(int step);
};
