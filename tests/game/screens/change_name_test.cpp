// The profile list: rows and scrolling, choosing, creating (with a refused
// duplicate) and deleting profiles, and what the owner learns at closing.
#include "game/screens/change_name.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "game/screens/enter_name.h"
#include "tests/game/dialog_test_support.h"

namespace {

class ChangeNameTest : public DialogTest {
 protected:
  void SetUp() override {
    DialogTest::SetUp();
    AddDialog("dialogs\\change_name.xml", {1, 2, 3, 4, 5, 6, 20, 21, 22, 23, 24}, {}, {}, {10, 11, 12, 13, 14});
    AddDialog("dialogs\\new_name.xml", {1, 2}, {}, {}, {10});
    AddDialog("dialogs\\confirm_delete.xml", {1, 2}, {}, {}, {10});
    AddDialog("dialogs\\cannot_delete.xml", {2});
    AddDialog("dialogs\\already_name.xml", {2});
  }
  void Open() {
    list = std::make_unique<CChangeName>();
    list->Open(&owner);
    Frames([this] { return list->list.get(); }, 1.0);
  }
  void Press(int id) { list->OnMessage(id, list->list.get()); }
  std::vector<std::string> Rows() {
    std::vector<std::string> v;
    for (int r = 0; r < 5; ++r) v.push_back(list->list->GetElementText(10 + r));
    return v;
  }
  bool Active(int id) { return list->list->GetElement(id)->active; }
  // Closes the list with a button and returns what it told its owner.
  bool CloseWith(int button) {
    owner.got.clear();
    Press(button);
    Frames([this]() -> CPicturesSet* { return owner.got.empty() ? list->list.get() : nullptr; }, 2.0);
    EXPECT_EQ(owner.Ids(), (std::vector<int>{MSG_CHANGE_NAME_CLOSED}));
    return list->currentChanged;
  }
  // Types a name into the open new-name dialog and confirms or cancels it.
  void NewName(const char* name, bool ok) {
    Press(3);
    ASSERT_NE(list->newName.get(), nullptr);
    Frames([this] { return list->newName.get() ? list->newName->dialog.get() : nullptr; }, 1.0);
    for (const char* p = name; *p; ++p) list->OnKeyDown(0, *p);
    list->newName->OnMessage(ok ? 1 : 2, list->newName->dialog.get());
    Frames([this] { return list->newName.get() ? list->newName->dialog.get() : nullptr; }, 2.0);
  }
  Recorder owner;
  std::unique_ptr<CChangeName> list;
};

TEST_F(ChangeNameTest, RowsScrollAndTheSelectedRowIsInactive) {
  AddProfiles({"Ann", "Bob", "Cid", "Dee", "Eve", "Fay", "Gustav Olsen"}, 6);
  Open();
  EXPECT_EQ(list->scroll, 2);
  EXPECT_EQ(Rows(), (std::vector<std::string>{"Cid", "Dee", "Eve", "Fay", "Gustav Olsen"}));
  EXPECT_EQ(std::vector<int>(list->rowMap, list->rowMap + 5), (std::vector<int>{2, 3, 4, 5, -1}));
  EXPECT_FALSE(Active(24));
  EXPECT_TRUE(Active(20));
  EXPECT_TRUE(Active(5));
  EXPECT_FALSE(Active(6));
  EXPECT_DOUBLE_EQ(list->list->GetElement(14)->scale, 0.85);  // more than ten characters
  EXPECT_DOUBLE_EQ(list->list->GetElement(13)->scale, 1.0);
  Press(6);  // at the end already
  EXPECT_EQ(list->scroll, 2);
  Press(5);
  Press(5);
  Press(5);  // at the top already
  EXPECT_EQ(list->scroll, 0);
  EXPECT_EQ(Rows(), (std::vector<std::string>{"Ann", "Bob", "Cid", "Dee", "Eve"}));
  EXPECT_FALSE(Active(5));
  EXPECT_TRUE(Active(6));
  EXPECT_TRUE(Active(24));  // the selected profile is out of sight
  EXPECT_EQ(list->rowMap[4], 4);
}

TEST_F(ChangeNameTest, FewProfilesLeaveEmptyRows) {
  AddProfiles({"Ann", "Bob"}, 0);
  Open();
  EXPECT_EQ(Rows(), (std::vector<std::string>{"Ann", "Bob", " ", " ", " "}));
  EXPECT_EQ(std::vector<int>(list->rowMap, list->rowMap + 5), (std::vector<int>{-1, 1, -1, -1, -1}));
  EXPECT_FALSE(Active(5));
  EXPECT_FALSE(Active(6));
  Press(22);  // an empty row
  EXPECT_EQ(list->selected, 0);
}

TEST_F(ChangeNameTest, ARowOnlySelectsAndOkMakesItCurrent) {
  AddProfiles({"Ann", "Bob", "Cid"}, 0);
  Open();
  Press(22);
  EXPECT_EQ(list->selected, 2);
  EXPECT_EQ(pm.current, 0);
  EXPECT_FALSE(Active(22));
  EXPECT_TRUE(Active(20));
  EXPECT_TRUE(CloseWith(1));
  EXPECT_EQ(pm.current, 2);
  // Choosing another row and cancelling changes nothing.
  Open();
  Press(20);
  EXPECT_FALSE(CloseWith(2));
  EXPECT_EQ(pm.current, 2);
  // Choosing the current one again is no change either.
  Open();
  Press(21);
  Press(22);
  EXPECT_FALSE(CloseWith(1));
}

TEST_F(ChangeNameTest, Deleting) {
  struct Case {
    const char* what;
    int current, selectRow;  // -1: delete the current one
    int currentAfter, selectedAfter;
    std::vector<std::string> left;
  } cases[] = {
      {"the current at index 0: the next one becomes current", 0, -1, 0, 0, {"Bob", "Cid", "Dee"}},
      {"the current at index 3: index 2 becomes current", 3, -1, 2, 2, {"Ann", "Bob", "Cid"}},
      {"one below the current", 2, 0, 1, 0, {"Bob", "Cid", "Dee"}},
      {"one above the current", 1, 3, 1, 2, {"Ann", "Bob", "Cid"}},
  };
  for (const Case& c : cases) {
    pm.Clear();
    AddProfiles({"Ann", "Bob", "Cid", "Dee"}, c.current);
    Open();
    if (c.selectRow >= 0) Press(20 + c.selectRow);
    Press(4);
    ASSERT_NE(list->confirmDelete.get(), nullptr) << c.what;
    Frames([this] { return list->confirmDelete.get(); }, 1.0);
    EXPECT_STREQ(list->confirmDelete->GetElementText(10), pm.profiles[list->selected]->name.c_str());
    list->OnMessage(1, list->confirmDelete.get());
    Frames([this] { return list->confirmDelete.get(); }, 1.0);
    EXPECT_EQ(list->confirmDelete.get(), nullptr) << c.what;
    std::vector<std::string> names;
    for (const auto& p : pm.profiles) names.push_back(p->name);
    EXPECT_EQ(names, c.left) << c.what;
    EXPECT_EQ(pm.current, c.currentAfter) << c.what;
    EXPECT_EQ(list->selected, c.selectedAfter) << c.what;
    EXPECT_TRUE(CloseWith(2)) << c.what;  // a deletion always rebuilds
  }
}

TEST_F(ChangeNameTest, TheOnlyProfileCannotBeDeletedAndNoMeansNo) {
  AddProfiles({"Ann"}, 0);
  Open();
  Press(4);
  EXPECT_EQ(list->confirmDelete.get(), nullptr);
  ASSERT_NE(list->messageDialog.get(), nullptr);
  Frames([this] { return list->messageDialog.get(); }, 1.0);
  list->OnMessage(2, list->messageDialog.get());
  Frames([this] { return list->messageDialog.get(); }, 1.0);
  EXPECT_EQ(list->messageDialog.get(), nullptr);
  EXPECT_EQ(pm.profiles.size(), 1u);

  AddProfiles({"Bob"}, 0);
  Open();
  Press(4);
  ASSERT_NE(list->confirmDelete.get(), nullptr);
  Frames([this] { return list->confirmDelete.get(); }, 1.0);
  list->OnMessage(2, list->confirmDelete.get());
  Frames([this] { return list->confirmDelete.get(); }, 1.0);
  EXPECT_EQ(list->confirmDelete.get(), nullptr);
  EXPECT_EQ(pm.profiles.size(), 2u);
  EXPECT_FALSE(CloseWith(1));
}

TEST_F(ChangeNameTest, NewProfiles) {
  AddProfiles({"Ann", "Bob", "Cid", "Dee", "Eve"}, 1);
  Open();
  // Cancelled: nothing added.
  NewName("Zed", false);
  EXPECT_EQ(list->newName.get(), nullptr);
  EXPECT_EQ(pm.profiles.size(), 5u);
  // Accepted: added and selected in the list, not yet current.
  NewName("Fay", true);
  EXPECT_EQ(list->newName.get(), nullptr);
  ASSERT_EQ(pm.profiles.size(), 6u);
  EXPECT_EQ(pm.profiles[5]->name, "Fay");
  EXPECT_EQ(list->selected, 5);
  EXPECT_EQ(list->scroll, 1);
  EXPECT_EQ(Rows().back(), "Fay");
  EXPECT_EQ(pm.current, 1);
  // A name that exists is refused with a message and dropped.
  NewName("Ann", true);
  EXPECT_EQ(list->newName.get(), nullptr);
  EXPECT_EQ(pm.profiles.size(), 6u);
  ASSERT_NE(list->messageDialog.get(), nullptr);
  EXPECT_EQ(list->selected, 5);
  list->messageDialog->FadeIn(0);
  list->OnMessage(2, list->messageDialog.get());
  Frames([this] { return list->messageDialog.get(); }, 1.0);
  EXPECT_EQ(list->messageDialog.get(), nullptr);
  // Cancelling the list keeps the current player, and the new profile.
  EXPECT_FALSE(CloseWith(2));
  EXPECT_EQ(pm.current, 1);
  EXPECT_EQ(pm.profiles.size(), 6u);
}

TEST_F(ChangeNameTest, DeletingTheListDeletesItsOpenChildren) {
  AddProfiles({"Ann", "Bob"}, 0);
  Open();
  Press(3);
  Press(4);
  ASSERT_NE(list->newName.get(), nullptr);
  ASSERT_NE(list->confirmDelete.get(), nullptr);
  list.reset();
  EXPECT_TRUE(g_PicturesSets.empty());
}

}  // namespace

namespace {

// The list's own dialogs: one whose file cannot be read does not open, and
// the list stays on top, answering as before.
TEST_F(ChangeNameTest, AChildDialogWhoseFileIsMissingLeavesTheListAnswering) {
  AddProfiles({"Ann", "Bob"}, 0);
  struct Case {
    const char* file;
    int button;
    bool (*open)(const CChangeName&);
  } cases[] = {
      {"dialogs\\new_name.xml", 3, [](const CChangeName& l) { return l.newName.get() != nullptr; }},
      {"dialogs\\confirm_delete.xml", 4, [](const CChangeName& l) { return l.confirmDelete.get() != nullptr; }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    const std::string kept = fq->files[c.file];
    fq->files.erase(c.file);
    Open();
    Press(c.button);
    EXPECT_FALSE(c.open(*list));
    EXPECT_EQ(g_PicturesSets.back(), list->list.get());
    EXPECT_EQ(pm.profiles.size(), 2u);
    EXPECT_FALSE(CloseWith(1));
    fq->files[c.file] = kept;
  }
  // The list itself: nothing opens, and no closed notice will come.
  fq->files.erase("dialogs\\change_name.xml");
  list = std::make_unique<CChangeName>();
  owner.got.clear();
  EXPECT_FALSE(list->Open(&owner));
  EXPECT_TRUE(g_PicturesSets.empty());
  EXPECT_TRUE(owner.Ids().empty());
}

}  // namespace
