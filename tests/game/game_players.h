// Players for the whole-program tests: each looks at one screen the way a
// player does (what lies where, what can be pressed now) and gives the next
// press through the ProgramDriver, or nothing while the screen is busy.
//
//   if (CM3* m3 = Host()->m3.get()) match3.Play(d, *m3);
//   if (CSolitaire* s = Host()->solitaire.get()) solitaire.Play(d, *s);
//
// Where they press comes from the screen's own data: the board's cells and
// the moves it would accept, the cards' positions and blocking from the
// solitaire layout, the objects' pictures and places from the picture-hunt
// layouts, the buttons' rectangles from the dialog files.
//
// What they do NOT do: change any state of the game themselves; they only
// press, as a player would.
#pragma once

#include <cmath>
#include <cstdint>
#include <vector>

#include "framework/texture.h"
#include "game/hog/ftd.h"
#include "game/hog/hog.h"
#include "game/hog/hog_hit_test.h"
#include "game/solitaire/solitaire.h"
#include "gui/pictures/hint.h"
#include "match3/m3.h"
#include "match3/m3_cell.h"
#include "match3/items/m3_item.h"
#include "tests/game/program_driver.h"
#include "tools/m3lab/lab_bot.h"
#include "tools/m3lab/lab_run.h"

// A bubble of kind 0 closes at the first press after its first second.
inline bool ClosesOnAnyPress(const CHint* hint) { return hint && hint->kind == 0 && hint->set; }
inline bool ReadyToClose(const CHint* hint) {
  return ClosesOnAnyPress(hint) && Shown(hint->set.get()) && hint->set->runClock > 1.05;
}

// A press that lands on none of the set's active buttons, touch areas or
// check boxes (a press on an object must not also skip the game).
inline bool ClearOfButtons(const CPicturesSet* set, double x, double y) {
  if (!set) return true;
  for (const CPicturesSet::Element& e : set->elements) {
    if (e.kind != ELEMENT_BUTTON && e.kind != ELEMENT_TOUCH && e.kind != ELEMENT_CHECKBOX) continue;
    if (!e.active) continue;
    const double px = x - set->originX, py = y - set->originY;
    if (px >= e.hitX1 && px <= e.hitX2 && py >= e.hitY1 && py <= e.hitY2) return false;
  }
  return true;
}

// The match-3 board: the move the level lab's greedy bot picks, given as a
// drag from one cell to its neighbour, once the board waits for the player.
struct Match3Player {
  int swaps = 0;
  double lastSwap = -10;

  // True when it pressed something.
  bool Play(ProgramDriver& d, CM3& m3) {
    if (m3.dialogs.complete) return TakeTheGold(d, m3);
    if (CPicturesSet* failed = m3.dialogs.failed.get()) return Shown(failed) && d.ClickElement(failed, 1);  // try again
    if (CPicturesSet* skip = m3.dialogs.skip.get()) return Shown(skip) && d.ClickElement(skip, 2);  // keep playing
    if (ReadyToClose(m3.hint.get())) {
      d.Click(512, 760);
      return true;
    }
    if (d.Seconds() - lastSwap < 0.3 || !LabBoardAtRest(m3)) return false;
    std::vector<LabMove> moves = LabPossibleMoves(m3);
    LabPicker picker(LabBot::Greedy, 1);
    const int i = picker.Pick(moves);
    if (i < 0) return false;
    const LabMove& m = moves[static_cast<size_t>(i)];
    double x1, y1, x2, y2;
    m3.CellToScreen(m.x1, m.y1, &x1, &y1);
    m3.CellToScreen(m.x2, m.y2, &x2, &y2);
    d.Drag(x1 + m3.CellW / 2.0, y1 + m3.CellH / 2.0, x2 + m3.CellW / 2.0, y2 + m3.CellH / 2.0);
    lastSwap = d.Seconds();
    ++swaps;
    return true;
  }

  // "Take the gold" once the dialog is up and has counted the coins.
  static bool TakeTheGold(ProgramDriver& d, CM3& m3) {
    if (!OnTop(m3.dialogs.complete.get()) || m3.transferMode || m3.tally.counter < m3.totalCoins) return false;
    return d.ClickElement(m3.dialogs.complete.get(), 1);
  }
};

// The solitaire: a free card that fits (the one that frees most cards under
// it first), the card in the slot, the card waiting beside the deck, or a
// draw; the first level's lesson is followed (its 5 and 10 put aside).
struct SolitairePlayer {
  int presses = 0;
  int restarts = 0;
  // One press is the second of a quick double click; the card it was given
  // to must leave the table like any pressed card.
  int doubleClickCard = -1;
  bool doubleClickChecked = false, doubleClickPlayed = false;

  bool Play(ProgramDriver& d, CSolitaire& s) {
    CSolitaireTable& t = s.table;
    // Looked at once, in the frame after the press: a later, plain press on
    // the same card must not count for it.
    if (doubleClickCard >= 0 && !doubleClickChecked) {
      doubleClickChecked = true;
      doubleClickPlayed = t.At(doubleClickCard) && t.At(doubleClickCard)->state != OnTable;
    }
    if (s.completionSet) return OnTop(s.completionSet.get()) && d.ClickElement(s.completionSet.get(), 1);
    if (s.noMoreCardsSet) {
      // Deal the layout again: the same layout with new values.
      if (!OnTop(s.noMoreCardsSet.get()) || !d.ClickElement(s.noMoreCardsSet.get(), 2)) return false;
      ++restarts;
      return true;
    }
    if (ReadyToClose(s.hint.get())) {
      d.Click(512, 20);
      return true;
    }
    if (s.hint || s.help || s.ended || s.leaving || t.undoRunning || s.clickCooldown > 0 || t.AnyFlying() ||
        !Shown(s.mainSet.get()) || s.mainSet->shiftRunning)
      return false;

    // The lesson of the first level wants its 5 (then its 10): played when
    // it fits, else put aside.
    if (s.level == 1 && (t.moves == 1 || t.moves == 7)) {
      const int wanted = t.moves == 1 ? 3 : 8;
      for (std::size_t i = 0; i < t.cards.size(); ++i) {
        const SolitaireCard& c = *t.cards[i];
        if (c.state != OnTable || c.rank != wanted || !t.IsFree(c)) continue;
        if (t.Fits(c) || t.slotArmed) return PressCard(d, s, static_cast<int>(i));
        if (!t.slotCard) return d.ClickElement(s.mainSet.get(), CSolitaire::kPutAsideButton);
      }
    }

    int best = -1, bestFreed = -1;
    for (std::size_t i = 0; i < t.cards.size(); ++i) {
      const SolitaireCard& c = *t.cards[i];
      if ((c.state != OnTable && c.state != InSlot) || !t.IsFree(c) || !t.Fits(c)) continue;
      int freed = 0;
      for (const auto& other : t.cards)
        if (other->state == OnTable &&
            std::find(other->blockedWith.begin(), other->blockedWith.end(), c.number) != other->blockedWith.end())
          ++freed;
      if (c.state == InSlot) freed = 100;  // the slot card first: it frees the slot
      if (freed > bestFreed) best = static_cast<int>(i), bestFreed = freed;
    }
    if (best >= 0) {
      if (doubleClickCard < 0 && presses >= 2 && t.At(best)->state == OnTable) {
        doubleClickCard = best;
        return PressCard(d, s, best, true);
      }
      return PressCard(d, s, best);
    }
    const int r = t.ReturnedCard();
    if (r >= 0) return PressAt(d, t.At(r)->x + 50, t.At(r)->y + 75);
    if (!t.pool.empty()) return PressAt(d, t.TopBackX() + 50, t.deckY + 75);
    return false;
  }

  // A point of the card that the table's own search gives back for it.
  bool PressCard(ProgramDriver& d, CSolitaire& s, int index, bool secondOfDouble = false) {
    const SolitaireCard& c = *s.table.At(index);
    if (c.state == InSlot) return PressAt(d, CSolitaireTable::kSlotX + 50, CSolitaireTable::kSlotY + 75);
    const double ca = std::cos(c.angle), sa = std::sin(c.angle);
    for (int v = 10; v <= 140; v += 10)
      for (int u = 10; u <= 90; u += 10) {
        const double x = c.x + u * ca - v * sa, y = c.y + u * sa + v * ca;
        if (s.table.FindPressedCard(x, y) == index && ClearOfButtons(s.mainSet.get(), x, y))
          return PressAt(d, x, y, secondOfDouble);
      }
    return false;
  }

  bool PressAt(ProgramDriver& d, double x, double y, bool secondOfDouble = false) {
    if (secondOfDouble) d.SecondPressOfDoubleClick(x, y);
    else d.Click(x, y);
    ++presses;
    return true;
  }
};

// What both picture hunts share: the completion dialog's button, the
// bubbles closed once they take a press, a pause between finds, and the
// first find pressed as the second press of a quick double click (looked at
// once, in the frame after: a later plain press must not count for it).
struct PictureHuntPlayer {
  int finds = 0;
  double lastPress = -10;
  int doubleClickTarget = -1;
  bool doubleClickChecked = false, doubleClickFound = false;

  // Handles what comes before a find; true when that is all for this frame.
  template <class Game, class StillHidden>
  bool BeforeAFind(ProgramDriver& d, Game& game, StillHidden stillHidden, bool* pressed) {
    *pressed = false;
    if (doubleClickTarget >= 0 && !doubleClickChecked) {
      doubleClickChecked = true;
      doubleClickFound = !stillHidden(doubleClickTarget);
    }
    if (game.completeSet) {
      *pressed = OnTop(game.completeSet.get()) && d.ClickElement(game.completeSet.get(), 1);
      return true;
    }
    if (ReadyToClose(game.hint.get())) {
      d.Click(512, 20);
      *pressed = true;
      return true;
    }
    return game.leaving || !Shown(game.mainSet.get()) || d.Seconds() - lastPress < 0.4;
  }

  bool Find(ProgramDriver& d, int target, double x, double y) {
    if (doubleClickTarget < 0) {
      doubleClickTarget = target;
      d.SecondPressOfDoubleClick(x, y);
    } else {
      d.Click(x, y);
    }
    lastPress = d.Seconds();
    ++finds;
    return true;
  }
};

// The hidden-object room: a point on an object's drawn pixels, found with
// the game's own sampling over the picture the layout names.
struct HogPlayer : PictureHuntPlayer {
  bool Play(ProgramDriver& d, CHog& hog) {
    bool pressed = false;
    auto hidden = [&hog](int i) { return hog.states[i].state == CHog::kHidden; };
    if (BeforeAFind(d, hog, hidden, &pressed) || (hog.hint && hog.hint->kind != 1)) return pressed;
    // While the first room's lesson is up, it asks for its third object.
    const bool lesson = hog.hint && hog.hint->kind == 1;
    for (int i = 0; i < hog.pictureCount; ++i) {
      if (!hidden(i) || (lesson && i != 2)) continue;
      double x = 0, y = 0;
      if (PointOn(hog, i, &x, &y)) return Find(d, i, x, y);
    }
    return false;
  }

  static bool PointOn(const CHog& hog, int i, double* px, double* py) {
    const CHog::Picture& p = hog.pictures[i];
    if (!p.hidden) return false;
    double w = 0, h = 0;
    p.hidden->GetSize(&w, &h);
    const HTEXTURE tex = p.hidden->tex;
    const std::uint32_t* pixels = quarn->Texture_Lock(tex, true, 0, 0, 0, 0);
    if (!pixels) return false;
    const HogPixels pic{pixels, quarn->Texture_GetWidth(tex, false), quarn->Texture_GetHeight(tex, false), w, h};
    bool found = false;
    for (int v = 2; v < h && !found; v += 3)
      for (int u = 2; u < w && !found; u += 3) {
        const double x = p.xh + u, y = p.yh + v;
        if (808 < x && x < 1024 && 27 < y && y < 68) continue;  // the hint bar takes no finds
        if (!ClearOfButtons(hog.mainSet.get(), x, y) || !HogSampleHit(pic, x, y, p.xh, p.yh, false)) continue;
        // No other object still to find may take the press first.
        bool earlier = false;
        for (int j = 0; j < i; ++j) earlier = earlier || Covers(hog, j, x, y);
        if (earlier) continue;
        *px = x, *py = y;
        found = true;
      }
    quarn->Texture_Unlock(tex);
    return found;
  }

  static bool Covers(const CHog& hog, int j, double x, double y) {
    if (hog.states[j].state != CHog::kHidden || !hog.pictures[j].hidden) return false;
    double w = 0, h = 0;
    hog.pictures[j].hidden->GetSize(&w, &h);
    const CHog::Picture& p = hog.pictures[j];
    return p.xh - 10 <= x && x <= p.xh + w + 10 && p.yh - 10 <= y && y <= p.yh + h + 10;
  }
};

// Find the difference: the middle of each difference's place in the right
// half (where it is missing), from the layout's positions and the
// picture's size.
struct FtdPlayer : PictureHuntPlayer {
  bool Play(ProgramDriver& d, CFtd& ftd) {
    bool pressed = false;
    auto hidden = [&ftd](int i) { return ftd.states[i].state == CFtd::kHidden; };
    if (BeforeAFind(d, ftd, hidden, &pressed) || ftd.hint || ftd.ended) return pressed;
    for (int i = 0; i < ftd.pictureCount; ++i) {
      const CFtd::Picture& p = ftd.pictures[i];
      if (!hidden(i) || p.coin || !p.hidden) continue;
      double w = 0, h = 0;
      p.hidden->GetSize(&w, &h);
      const double x = p.xh + CFtd::kHalf + w / 2, y = p.yh + h / 2;
      if (ClearOfButtons(ftd.mainSet.get(), x, y)) return Find(d, i, x, y);
    }
    return false;
  }
};
