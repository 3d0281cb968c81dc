// CPersonage: a story scene. A character speaks one or more pages of text in
// the dialog "dialogs\personage.xml"; each press of its element 1000 turns
// the page, and after the last page the dialog fades out and the scene tells
// its owner MSG_PERSONAGE_DONE (9998). The owner (the game host) frees the
// scene inside that notice, which is the last thing the scene does.
//
//   personage = std::make_unique<CPersonage>();
//   personage->Show(host, "Intro");        // pages from "graph\city\personage.xml"
//   every frame: personage->Update(dt);    // fades the dialog in once the pause is over
//   host's OnMessage(MSG_PERSONAGE_DONE, nullptr): personage.reset();
//
// The scenes are the top-level "Personage" elements whose "name" matches
// exactly; all of them, in file order, add their "Text" pages, and the last
// "pause" given wins. Page k is the text element 10 + k; only page 0 is
// visible at first. A page whose text has a translation shows the
// translation, with its scale and line spacing where the table gives them.
//
// The scene "Outro" greets the player: each page's text (after translation)
// is a pattern whose first "%s" becomes the current profile's name ("%%"
// is a percent sign; nothing else in the pattern is special), and the
// result is cut to 999 characters.
//
// What it does NOT do: no sound, no music, no input of its own beyond the
// dialog's presses; a missing scene or file is a dialog without pages,
// which ends at the first press.
#pragma once

#include <memory>
#include <string>

#include "gui/message.h"

class CPicturesSet;

class CPersonage : public CMessage {
 public:
  static constexpr int kTurnPageId = 1000;
  static constexpr int kFirstPageId = 10;

  CPersonage();
  ~CPersonage() override;
  CPersonage(const CPersonage&) = delete;
  CPersonage& operator=(const CPersonage&) = delete;

  void Show(CMessage* owner, const char* name);
  void Update(double dt);
  void OnMessage(int id, CPicturesSet* sender) override;

  int page = 0;
  int pageCount = 0;
  std::unique_ptr<CPicturesSet> dialog;
  double pause = 0;
  CMessage* owner = nullptr;  // a view: the host, which owns this scene

 private:
  void AddPage(const char* text, double scale, int lineSpace, bool greet);
};

// The Outro greeting: pattern with its first "%s" replaced by name and "%%"
// read as "%", at most 999 characters.
std::string FormatGreeting(const char* pattern, const char* name);
