// The profile list: choose, add or delete a player, with its confirmation and new-name dialogs.
#include "game/screens/change_name.h"

#include <cstdio>
#include <cstring>
#include <string>

#include "game/screens/enter_name.h"
#include "game/profiles/profile_manager.h"
#include "gui/pictures/pictures_set.h"

namespace {

constexpr int kOk = 1, kCancel = 2, kNew = 3, kDelete = 4, kScrollUp = 5, kScrollDown = 6;
// Row r shows its name in element 10 + r and takes clicks on button 20 + r, so row 2 uses 12 and
// 22. More than ten rows would make the two ranges overlap.
constexpr int kFirstRowText = 10, kFirstRowButton = 20;
// Ids repeat between dialogs (1 is kOk in the list and kYes here), so OnMessage goes by the sender
// before it looks at the id.
constexpr int kYes = 1, kNo = 2, kClose = 2;
constexpr int kDeleteName = 10;

// Keeps the selection no lower than the fifth visible row: 4 gives 0, 7 gives 3.
int FirstRowFor(int selected) { return selected > 4 ? selected - 4 : 0; }

}  // namespace

CChangeName::CChangeName() = default;

CChangeName::~CChangeName() {
  list.reset();
  newName.reset();
  messageDialog.reset();
  confirmDelete.reset();
}

// Signed on purpose: count - kRows goes below zero for a short list, where an unsigned size would
// wrap.
int CChangeName::Count() const { return g_ProfileManager ? static_cast<int>(g_ProfileManager->profiles.size()) : 0; }

bool CChangeName::Open(CMessage* ownerIn) {
  owner = ownerIn;
  list = CPicturesSet::Open(this, kZ, "dialogs\\change_name.xml", -1);
  if (!list) return false;
  selected = g_ProfileManager ? g_ProfileManager->current : 0;
  scroll = FirstRowFor(selected);
  const std::string name = g_ProfileManager ? g_ProfileManager->GetProfileName() : std::string();
  // Kept to tell, once the list is hidden, whether the current player's name differs.
  std::snprintf(nameAtOpen, sizeof nameAtOpen, "%s", name.c_str());
  profileDeleted = false;
  currentChanged = false;
  Refresh();
  return true;
}

void CChangeName::OnKeyDown(int key, int chr) {
  if (newName) newName->OnKeyDown(key, chr);
}

void CChangeName::Update(double dt) {
  if (newName) newName->Update(dt);
}

// Rebuilds the visible rows from scroll and selected; call it after changing either one or the
// profile list. rowMap stays -1 for empty rows and for the selected one, so a click there leaves
// the selection alone.
void CChangeName::Refresh() {
  if (!list) return;
  for (int r = 0; r < kRows; ++r) {
    list->SetElementText(kFirstRowText + r, " ");
    list->SetElementActive(kFirstRowButton + r, true);
    rowMap[r] = -1;
  }
  const int count = Count();
  for (int r = 0, i = scroll; r < kRows && i < count; ++r, ++i) {
    if (i < 0) continue;
    const std::string& name = g_ProfileManager->profiles[static_cast<std::size_t>(i)]->name;
    list->SetElementText(kFirstRowText + r, name.c_str());
    // Counts bytes: a name of 10 keeps full size, one of 11 is shrunk.
    list->SetElementScale(kFirstRowText + r, name.size() > 10 ? 0.85 : 1.0);
    if (i == selected) {
      list->SetElementActive(kFirstRowButton + r, false);
    } else {
      list->SetElementActive(kFirstRowButton + r, true);
      rowMap[r] = i;
    }
  }
  list->SetElementActive(kScrollUp, scroll > 0);
  list->SetElementActive(kScrollDown, scroll < count - kRows);
}

void CChangeName::OpenMessage(const char* file) {
  messageDialog.reset();  // one at a time; never left behind unowned
  messageDialog = CPicturesSet::Open(this, kZ, file, -1);
}

// Row clicks only move selected; the manager's current changes on kOk. Profiles already added or
// deleted stay so after kCancel.
void CChangeName::OnList(int id) {
  const int count = Count();
  if (id >= kFirstRowButton && id < kFirstRowButton + kRows) {
    const int row = rowMap[id - kFirstRowButton];
    if (row != -1) selected = row;
    Refresh();
    return;
  }
  switch (id) {
    case kOk:
      if (selected >= 0 && selected < count) g_ProfileManager->current = selected;
      list->FadeOut(-1);
      break;
    case kCancel:
      list->FadeOut(-1);
      break;
    case kNew:
      if (!newName) {
        newName = std::make_unique<CEnterName>();
        if (!newName->Open(this, false)) {
          // A leftover object would make every later kNew click do nothing.
          newName.reset();
        }
      }
      break;
    case kDelete:
      if (selected < 0 || selected >= count) break;
      // The last remaining profile cannot be deleted.
      if (count == 1) {
        OpenMessage("dialogs\\cannot_delete.xml");
      } else if (!confirmDelete) {
        confirmDelete = CPicturesSet::Open(this, kZ, "dialogs\\confirm_delete.xml", -1);
        if (confirmDelete)
          confirmDelete->SetElementText(kDeleteName,
                                        g_ProfileManager->profiles[static_cast<std::size_t>(selected)]->name.c_str());
      }
      break;
    case kScrollUp:
      if (scroll > 0) --scroll;
      Refresh();
      break;
    case kScrollDown:
      if (scroll < count - kRows) ++scroll;
      Refresh();
      break;
    case MSG_SET_HIDDEN: {
      const std::string now = g_ProfileManager ? g_ProfileManager->GetProfileName() : std::string();
      // Must be set before the owner is told, since this object is gone afterwards. Any deletion
      // counts as a change, even of another player.
      currentChanged = profileDeleted || now != nameAtOpen;
      if (owner) owner->OnMessage(MSG_CHANGE_NAME_CLOSED, nullptr);  // the owner deletes us here
      break;
    }
    default:
      break;
  }
}

void CChangeName::OnConfirmDelete(int id) {
  if (id == kYes) {
    // Deleting the current profile first steps current back, so 3 becomes 2; 0 stays 0.
    if (selected == g_ProfileManager->current && g_ProfileManager->current > 0) --g_ProfileManager->current;
    g_ProfileManager->DeleteProfile(selected);
    const int count = Count();
    // Deleting the last of four leaves count 3, so selected goes from 3 to 2.
    if (selected >= count) selected = count - 1;
    scroll = FirstRowFor(selected);
    Refresh();
    profileDeleted = true;
    confirmDelete->FadeOut(-1);
  } else if (id == kNo) {
    confirmDelete->FadeOut(-1);
  } else if (id == MSG_SET_HIDDEN) {
    // Freed only once hidden; until then kDelete opens no second confirmation.
    confirmDelete.reset();
  }
}

void CChangeName::OnNewNameClosed() {
  if (!newName) return;
  if (newName->accepted) {
    if (g_ProfileManager->HasProfile(newName->name)) {
      newName.reset();
      OpenMessage("dialogs\\already_name.xml");
      return;
    }
    g_ProfileManager->AddProfile(newName->name, false);
    const int count = Count();
    // Relies on AddProfile putting the new profile at the end.
    selected = count - 1;
    scroll = selected > 4 ? count - kRows : 0;
    Refresh();
  }
  // Comes last because AddProfile reads the name out of this dialog.
  newName.reset();
}

void CChangeName::OnMessage(int id, CPicturesSet* sender) {
  if (!g_ProfileManager) return;
  // Tested first because a closed dialog's pointer is null too and would match a null sender.
  if (!sender) {
    if (id == MSG_ENTER_NAME_CLOSED) OnNewNameClosed();
    return;
  }
  if (sender == list.get()) {
    OnList(id);
  } else if (sender == confirmDelete.get()) {
    OnConfirmDelete(id);
  } else if (sender == messageDialog.get()) {
    if (id == kClose) {
      messageDialog->FadeOut(-1);
    } else if (id == MSG_SET_HIDDEN) {
      messageDialog.reset();
    }
  }
}
