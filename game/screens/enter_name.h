// CEnterName: the dialog that asks for a player's name. The game screen opens
// it as the first-name dialog ("dialogs\first_name.xml") while no profile
// exists; the profile list opens it as the new-name dialog
// ("dialogs\new_name.xml").
//
//   d = std::make_unique<CEnterName>();
//   if (!d->Open(this, first)) ...    // default name from the profile manager;
//                                     // false: no dialog (its file is missing),
//                                     // d->name still holds the default
//   keys: d->OnKeyDown(key, chr);     frames: d->Update(dt);
//   owner's OnMessage(MSG_ENTER_NAME_CLOSED, nullptr): read d->accepted, d->name; d.reset();
//
// The closed notice is the last thing the dialog does, so the owner may
// reset it inside that call.
//
// Editing happens only at the end of the name: letters, digits and
// - ! $ space @ & * + . are typed, at most 12 characters, no leading space;
// Backspace and Delete take off the last one. The first typed character other
// than a space replaces the whole default name. Text element 10 shows the
// name with a blinking caret, centred on x 513.
//
// What it does NOT do: no profile is added here and nothing is saved; the
// owner decides what the name is used for.
#pragma once

#include <memory>

#include "gui/message.h"

class CPicturesSet;

class CEnterName : public CMessage {
 public:
  static constexpr int kMaxTyped = 12;
  static constexpr int kNameText = 10;
  static constexpr int kOk = 1, kCancel = 2;  // the new-name dialog has both, the first-name one only OK
  static constexpr int kZ = 100;

  CEnterName();
  ~CEnterName() override;
  CEnterName(const CEnterName&) = delete;
  CEnterName& operator=(const CEnterName&) = delete;

  bool Open(CMessage* owner, bool first);
  void OnKeyDown(int key, int chr);
  void Update(double dt);
  void OnMessage(int id, CPicturesSet* sender) override;

  // The characters a name may hold.
  static bool IsAccepted(int chr);

  std::unique_ptr<CPicturesSet> dialog;
  CMessage* owner = nullptr;       // the dialog's owner, told when it has gone
  char name[100] = {};
  char display[100] = {};          // the name and the caret; element 10 points here
  bool accepted = false;
  bool replaceOnType = false;
  double caretTimer = 0;
};
