// The name dialog: the typed name kept centred, accepted or cancelled, then the owner's notice.
#include "game/screens/enter_name.h"

#include <cstdio>
#include <cstring>

#include "engine/quarn.h"
#include "framework/bitmap_font.h"
#include "game/profiles/profile_manager.h"
#include "gui/pictures/pictures_set.h"

namespace {

constexpr int kKeyBackspace = 8;
constexpr int kKeyEnter = 13;
constexpr int kKeyShift = 16;
constexpr int kKeyDelete = 46;
constexpr int kKeyMinus = 189;
constexpr int kKeyPeriod = 190;

}  // namespace

CEnterName::CEnterName() = default;
CEnterName::~CEnterName() = default;

bool CEnterName::IsAccepted(int c) {
  if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9')) return true;
  switch (c) {
    case '-': case '!': case '$': case ' ': case '@': case '&': case '*': case '+': case '.':
      return true;
    default:
      return false;
  }
}

bool CEnterName::Open(CMessage* ownerIn, bool first) {
  owner = ownerIn;
  // The default name first: an owner whose dialog cannot open may take it.
  const std::string def = g_ProfileManager ? g_ProfileManager->MakeDefaultName() : std::string();
  // Copied whatever its length, cut only at 99 characters: kMaxTyped limits typing, not the
  // default.
  std::snprintf(name, sizeof name, "%s", def.c_str());
  dialog = CPicturesSet::Open(this, kZ, first ? "dialogs\\first_name.xml" : "dialogs\\new_name.xml", -1);
  if (!dialog) return false;
  dialog->SetElementTextPtr(kNameText, display);
  // Fills display and centres the text before the first frame.
  Update(0);
  replaceOnType = true;
  caretTimer = 0;
  return true;
}

void CEnterName::OnKeyDown(int key, int chr) {
  // An accepted chr is used as it is; otherwise the key code stands in. With chr 0, key 65 gives
  // 'a', or 'A' while Shift is held.
  if (!IsAccepted(chr)) {
    bool letter = false;
    if (key >= 'A' && key <= 'Z') {
      chr = key - 'A' + 'a';
      letter = true;
    } else if (key == kKeyMinus) {
      chr = '-';
    } else if (key == kKeyPeriod) {
      chr = '.';
    }
    if (letter && quarn && quarn->Input_IsKeyHeld(kKeyShift)) chr = chr - 'a' + 'A';
  }
  const std::size_t n = std::strlen(name);
  // Tested before the IsAccepted check below, which would drop these keys. After a deletion typing
  // extends what is left of the default name instead of replacing it.
  if (key == kKeyBackspace || key == kKeyDelete) {
    if (n > 0) {
      name[n - 1] = '\0';
      replaceOnType = false;
    }
    return;
  }
  if (key == kKeyEnter) {
    if (dialog) dialog->FadeOut(-1);
    accepted = true;
    return;
  }
  if (!IsAccepted(chr)) return;
  // A space typed first is appended to the default name and clears replaceOnType, so the letters
  // after it extend the name too.
  if (replaceOnType && chr != ' ') {
    name[0] = static_cast<char>(chr);
    name[1] = '\0';
    replaceOnType = false;
  } else if (n >= kMaxTyped) {
    // With 11 characters a twelfth still fits; with 12 the key is ignored.
    return;
  } else if (n == 0 && chr == ' ') {
    return;
  } else {
    name[n] = static_cast<char>(chr);
    name[n + 1] = '\0';
    replaceOnType = false;
  }
}

void CEnterName::Update(double dt) {
  caretTimer += dt;
  if (caretTimer > 1.0) caretTimer = 0;
  // The caret shows in the second half of each one-second cycle. 98 characters, the caret and the
  // terminator exactly fill display.
  std::snprintf(display, sizeof display, "%.98s%c", name, caretTimer > 0.5 ? '_' : ' ');
  if (!dialog) return;
  CPicturesSet::Element* e = dialog->GetElement(kNameText);
  if (!e) return;
  const auto* font = static_cast<const CBitmapFont*>(e->object);
  // Measured without the caret, so the text doesn't shift as it blinks. A width of 100 puts x at
  // 463.
  const double width = font ? font->GetTextWidth(name, 1.0) : 0.0;
  const double x = 513 - width / 2;
  // The box keeps its size: edges that were set move with the text, unset
  // ones (far negative) stay unset.
  constexpr double kSet = -10000;
  // If x goes from 463 to 458, the right edge also moves 5 to the left.
  const double x2 = e->box.right > kSet ? e->box.right + (x - e->x) : -1;
  const double y2 = e->box.bottom > kSet ? e->box.bottom + (280 - e->y) : -1;
  dialog->SetElementPos(kNameText, x, 280, x2, y2);
}

// Both buttons only start the fade; the owner is told on MSG_SET_HIDDEN, and accepted tells OK
// from Cancel.
void CEnterName::OnMessage(int id, CPicturesSet* /*sender*/) {
  if (id == kOk) {
    if (dialog) dialog->FadeOut(-1);
    accepted = true;
  } else if (id == kCancel) {
    if (dialog) dialog->FadeOut(-1);
  } else if (id == MSG_SET_HIDDEN) {
    if (owner) owner->OnMessage(MSG_ENTER_NAME_CLOSED, nullptr);  // the owner deletes us here
  }
}
