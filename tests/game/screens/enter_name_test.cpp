// The name dialog: the default name, typing (replacing the default, the
// accepted characters, keys standing for characters, Shift, the limit,
// Backspace), the caret and the centring of the name, and how it closes.
#include "game/screens/enter_name.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "tests/game/dialog_test_support.h"

namespace {

// Index of Shift in the fake engine's key table; 16 is the Windows virtual key code for it.
constexpr int kShift = 16;

class EnterNameTest : public DialogTest {
 protected:
  void SetUp() override {
    DialogTest::SetUp();
    AddDialog("dialogs\\first_name.xml", {1, 2}, {}, {}, {10});
    AddDialog("dialogs\\new_name.xml", {1, 2}, {}, {}, {10});
  }
  // A new dialog replaces the last one, so state from an earlier case cannot leak into the next.
  void Open(bool first = true) {
    dialog = std::make_unique<CEnterName>();
    dialog->Open(&owner, first);
    Frames([this] { return dialog->dialog.get(); }, 1.0);
  }
  // Each key as typed on a keyboard that gives this character (0: none).
  struct Key {
    int key, chr;
    bool shift = false;
  };
  // Shift is set before each key, because the dialog looks it up while handling that key, and is
  // released at the end so that later input starts without it.
  void Type(std::initializer_list<Key> keys) {
    for (const Key& k : keys) {
      fq->held[kShift] = k.shift ? 0x80 : 0;
      dialog->OnKeyDown(k.key, k.chr);
    }
    fq->held[kShift] = 0;
  }

  Recorder owner;
  std::unique_ptr<CEnterName> dialog;
};

TEST_F(EnterNameTest, OpensOnTheDefaultNameOfTheRightFile) {
  // Player1 is taken, so the offered default moves on to Player2.
  AddProfiles({"Player1"}, 0);
  fq->loaded_files.clear();
  Open(false);
  EXPECT_STREQ(dialog->name, "Player2");
  EXPECT_NE(std::find(fq->loaded_files.begin(), fq->loaded_files.end(), "dialogs\\new_name.xml"),
            fq->loaded_files.end());
  EXPECT_EQ(dialog->dialog->GetElementText(10), dialog->display);
  // The display is the name plus one place for the caret, a space while the caret is hidden.
  EXPECT_STREQ(dialog->display, "Player2 ");
  EXPECT_TRUE(dialog->replaceOnType);
  EXPECT_FALSE(dialog->accepted);
}

TEST_F(EnterNameTest, Typing) {
  const int A = 'A', B = 'B', Z = 'Z';
  // With no profiles, each case starts from "Player1". Shift counts only when the key brings no
  // character: B with 0 gives "B", while A with 'a' stays "a". In the limit case fourteen keys
  // arrive and the last two, d and f, are dropped.
  struct Case {
    const char* what;
    std::vector<Key> keys;
    const char* name;
  } cases[] = {
      {"a letter replaces the default", {{A, 'a'}}, "a"},
      {"a space first is appended to the default", {{32, ' '}, {B, 'b'}}, "Player1 b"},
      {"accepted signs", {{'1', '1'}, {189, '-'}, {49, '!'}, {52, '$'}, {50, '@'}, {55, '&'}, {56, '*'}, {187, '+'},
                          {190, '.'}}, "1-!$@&*+."},
      {"other characters are ignored", {{Z, 'z'}, {222, '\''}, {191, '/'}, {0, '%'}, {27, 27}}, "z"},
      {"a key without a usable character gives its letter", {{A, 0}, {B, 0, true}, {189, 0}, {190, 0}}, "aB-."},
      {"Shift does not change an accepted character", {{A, 'a', true}}, "a"},
      {"at most twelve characters", {{A, 'q'}, {A, 'w'}, {A, 'e'}, {A, 'r'}, {A, 't'}, {A, 'y'}, {A, 'u'},
                                     {A, 'i'}, {A, 'o'}, {A, 'p'}, {A, 'a'}, {A, 's'}, {A, 'd'}, {A, 'f'}},
       "qwertyuiopas"},
      {"Backspace and Delete take off the end", {{8, 8}, {46, 0}}, "Playe"},
      {"after Backspace a letter is appended", {{8, 8}, {A, 'x'}}, "Playerx"},
      {"Backspace on an empty name does nothing", {{A, 'k'}, {8, 8}, {8, 8}, {46, 0}}, ""},
      {"no leading space", {{A, 'k'}, {8, 8}, {32, ' '}, {A, 'm'}}, "m"},
      {"Escape does nothing", {{27, 27}}, "Player1"},
  };
  for (const Case& c : cases) {
    Open();
    for (const Key& k : c.keys) Type({k});
    EXPECT_STREQ(dialog->name, c.name) << c.what;
  }
}

TEST_F(EnterNameTest, TheCaretBlinksBehindANameCentredOnX513) {
  Open();
  Type({{'A', 'a'}, {'B', 'b'}, {'C', 'c'}, {'D', 'd'}});  // four glyphs of 10 pixels
  // The steps add up to 0.25, 0.75, 1.0, 1.125 and 1.625, exact in binary. The caret still shows
  // at 1.0; its absence at the end fits a timer that restarts from zero instead of carrying over
  // 0.125.
  struct Step {
    double dt;
    const char* display;
  } steps[] = {{0.25, "abcd "}, {0.5, "abcd_"}, {0.25, "abcd_"}, {0.125, "abcd "}, {0.5, "abcd "}};
  for (const Step& s : steps) {
    dialog->Update(s.dt);
    EXPECT_STREQ(dialog->display, s.display) << dialog->caretTimer;
  }
  double x = 0, y = 0;
  ASSERT_TRUE(dialog->dialog->GetElementPos(10, &x, &y));
  // 513 - 4 * 10 / 2 = 493: the caret's place is left out of the width, otherwise x would be 488.
  EXPECT_DOUBLE_EQ(x, 493);
  EXPECT_DOUBLE_EQ(y, 280);
}

TEST_F(EnterNameTest, ClosingTellsTheOwnerWhetherTheNameWasAccepted) {
  struct Case {
    const char* what;
    int button;  // 0: the Enter key
    bool accepted;
  } cases[] = {{"OK", 1, true}, {"cancel", 2, false}, {"Enter", 0, true}};
  for (const Case& c : cases) {
    Open();
    owner.got.clear();
    if (c.button) dialog->OnMessage(c.button, dialog->dialog.get());
    else Type({{13, 13}});
    // Keys typed while it fades out still edit the name.
    Type({{'Q', 'q'}});
    EXPECT_TRUE(owner.got.empty()) << c.what;
    CPicturesSet* set = dialog->dialog.get();
    // The saved pointer is handed out only until the owner has its notice, then null takes its
    // place.
    Frames([set, this]() -> CPicturesSet* { return owner.got.empty() ? set : nullptr; }, 2.0);
    EXPECT_EQ(owner.got, (std::vector<std::pair<int, CPicturesSet*>>{{MSG_ENTER_NAME_CLOSED, nullptr}})) << c.what;
    EXPECT_EQ(dialog->accepted, c.accepted) << c.what;
    // The button settles acceptance, but the name can change until the notice arrives, so an owner
    // must read it then.
    EXPECT_STREQ(dialog->name, "q") << c.what;
  }
}

}  // namespace
