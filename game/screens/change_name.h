// CChangeName: the profile list that the menu's change-name button opens
// ("dialogs\change_name.xml"): five rows of names with scroll arrows, and
// buttons to choose, create and delete profiles.
//
//   list = std::make_unique<CChangeName>();
//   if (!list->Open(this)) list.reset();  // its file is missing: nothing opened
//   keys and frames: list->OnKeyDown(key, chr); list->Update(dt);  (for its new-name dialog)
//   owner's OnMessage(MSG_CHANGE_NAME_CLOSED, nullptr):
//     bool rebuild = list->currentChanged; list.reset();   // the notice is its last act
//
// A row press only selects; OK makes the selected profile the current one.
// New opens a CEnterName; a duplicate name is refused with
// "dialogs\already_name.xml". Delete asks first ("dialogs\confirm_delete.xml")
// and refuses the only profile ("dialogs\cannot_delete.xml"). The list takes
// clicks only while it is the newest picture set, so its buttons rest while
// one of its child dialogs is open.
//
// What it does NOT do: no saving; the profile manager's next save carries
// additions, deletions and the choice to the disk.
#pragma once

#include <memory>

#include "gui/message.h"

class CPicturesSet;
class CEnterName;

class CChangeName : public CMessage {
 public:
  static constexpr int kRows = 5;
  static constexpr int kZ = 100;

  CChangeName();
  ~CChangeName() override;
  CChangeName(const CChangeName&) = delete;
  CChangeName& operator=(const CChangeName&) = delete;

  // False when "dialogs\change_name.xml" cannot be read: nothing opens and
  // no closed notice will come.
  bool Open(CMessage* owner);
  void OnKeyDown(int key, int chr);
  void Update(double dt);
  void Refresh();
  void OnMessage(int id, CPicturesSet* sender) override;

  std::unique_ptr<CPicturesSet> list;
  std::unique_ptr<CPicturesSet> confirmDelete;
  std::unique_ptr<CEnterName> newName;
  std::unique_ptr<CPicturesSet> messageDialog;  // cannot delete / name taken
  CMessage* owner = nullptr;
  int scroll = 0;
  int selected = 0;
  int rowMap[kRows] = {-1, -1, -1, -1, -1};
  char nameAtOpen[100] = {};
  bool profileDeleted = false;
  bool currentChanged = false;

 private:
  void OnList(int id);
  void OnConfirmDelete(int id);
  void OnNewNameClosed();
  void OpenMessage(const char* file);
  int Count() const;
};
