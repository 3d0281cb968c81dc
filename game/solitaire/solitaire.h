// CSolitaire: the card game the level table places between match-3 levels.
//
// Cards lie on the table in the level's layout, some face down, some on
// others; below them are the open pile and the face-down deck. A free card
// goes onto the pile when its rank is one above or below the pile's top (a 2
// and an ace follow each other; anything goes on the joker). A put-aside
// slot keeps one card, the last move can be undone, and a joker may come out
// of the deck once. Level 1 teaches itself with hint bubbles while the
// profile has hints on; in every level a draw that overlooks a playable card
// brings the oops hint (three times per profile) and is then undone.
//
//   solitaire = std::make_unique<CSolitaire>();
//   solitaire->Start(host, level);   // pictures, "dialogs\solitaire.xml", the deal, music
//   host: solitaire->OnMouseDown(x, y); solitaire->Update(dt);
//   host's OnMessage(MSG_SOLITAIRE_DONE, nullptr): read solitaire->skipped, solitaire.reset()
//
// Everything is drawn by one picture set (z 126) whose elements the game
// adds and moves: each card is a group of elements from its element base
// (base+2 shadow, +3 face or back, +4 the card picture, +6 the glow). The
// rules themselves live in CSolitaireTable; this class turns them into
// pictures, sounds, hints and the end of the game.
//
// What it does NOT do: it never deletes itself (the host does, inside the
// finish notice, which is the last thing the game does); no card carries a
// coin, so there are no coin flights.
#pragma once

#include <array>
#include <memory>
#include <vector>

#include "game/solitaire/solitaire_card.h"
#include "game/solitaire/solitaire_layout.h"
#include "game/solitaire/solitaire_layout_editor.h"
#include "game/solitaire/solitaire_table.h"
#include "gui/message.h"

class CHelp;
class CHint;
class CPicturesSet;
class CTexture;
class CSoundSample;

class CSolitaire : public CMessage {
 public:
  using CardState = SolitaireCardState;
  using Card = SolitaireCard;
  using CardDef = SolitaireCardDef;
  using Layout = SolitaireLayout;
  using LayoutEditor = CSolitaireLayoutEditor;

  // Main set element ids.
  static constexpr int kSkipButton = 3, kUndoButton = 4, kPutAsideButton = 5, kHelpButton = 6;
  static constexpr int kUndoShown = 10, kUndoHidden = 11, kUndoHidden2 = 16;
  static constexpr int kSlotArmedLight = 13, kPutAsideLight = 14;
  static constexpr int kStatusText = 37, kCoinsText = 38;
  static constexpr int kDeckShadow = 1001, kDeckGlow = 3000, kSlotGlow = 74000;
  static constexpr int kFirstCardId = 70;
  // The end dialogs' buttons: the completion dialog's one, and no-more-cards'
  // go on (leave the table) or deal again.
  static constexpr int kCompletionOk = 1, kNoMoreCardsGoOn = 1, kNoMoreCardsDealAgain = 2;

  CSolitaire();
  ~CSolitaire() override;
  CSolitaire(const CSolitaire&) = delete;
  CSolitaire& operator=(const CSolitaire&) = delete;

  void OnMessage(int id, CPicturesSet* sender) override;
  virtual void OnMouseDown(double x, double y);
  virtual void OnMouseUp(double x, double y);
  virtual void OnMouseMove(double x, double y);
  virtual void Update(float dt);

  void Start(CMessage* owner, int level);
  void Deal(int level, bool restart);
  bool LoadLayouts() { return LoadSolitaireLayouts(layouts); }
  static bool ParseCardCode(const char* code, int* suit, int* rank) { return ParseSolitaireCardCode(code, suit, rank); }
  void MoveCard(int base, double x, double y, double angle);

  // --- read by the host and the tests ---
  bool skipped = false;
  int level = 0;
  double gameTime = 0;
  CSolitaireTable table;
  SolitaireLayouts layouts;
  std::unique_ptr<CPicturesSet> mainSet;
  std::unique_ptr<CPicturesSet> completionSet;
  std::unique_ptr<CPicturesSet> noMoreCardsSet;
  std::unique_ptr<CHelp> help;  // the help pages, page 7, over the game
  std::unique_ptr<CHint> hint;  // at most one bubble at a time
  bool restartWanted = false;
  bool leaving = false;
  bool ended = false, won = false;
  double endTimer = 0;
  int endPhase = 0;
  double clickCooldown = 0;
  int layerCounter = 1;
  int elementIdCounter = kFirstCardId;
  int deckElementId = 0;
  LayoutEditor editor;

  // The tutorial and the oops hint.
  bool noSuitableHintShown = false, aceHintShown = false, slotHintShown = false;
  int oopsState = 0;  // 0 none, 1 an overlooked draw flies, 2 the oops hint is open
  double noPlayableTimer = 0;
  double move7Timer = 20.0;
  double wrongChoiceDelay = 0;
  double pulsePhase = 0;

 private:
  bool Tutorial() const;
  bool HintsOn() const;
  bool ShowHint(const char* file, int kind = 0);  // false: its file is missing, nothing shows
  void LoadPictures();
  void AddCardPictures(Card& card, bool faceUp);
  void ShowFace(const Card& card);
  void RaiseCard(const Card& card);
  void SlideDown(int base, double dy = 300);
  void SlidePileDown();
  void PressTable(double x, double y);
  void PressDeck(double x, double y);
  void PutAside();
  void Undo();
  void UpdateTutorialStart(double dt);
  void UpdateFlights(double dt);
  void UpdateDisplay(bool flying);
  void UpdateTutorialHints(double dt, bool flying);
  void UpdateEnd(double dt, bool flying);
  void Land(int index);
  void Play(CSoundSample* sample) const;
  void OnMainSetMessage(int id);
  void LeaveAfterNoMoreCards();
  CTexture* Picture(const Card& card) const;
  void NewMainSet();

  CMessage* m_owner = nullptr;
  CTexture* m_back = nullptr;
  CTexture* m_shadow = nullptr;
  CTexture* m_joker = nullptr;
  CTexture* m_face = nullptr;
  CTexture* m_blockedFace = nullptr;
  CTexture* m_glow = nullptr;
  std::array<CTexture*, 52> m_cards{};
  CSoundSample* m_falseSound = nullptr;
  CSoundSample* m_undoSound = nullptr;
  CSoundSample* m_takeSound = nullptr;
  CSoundSample* m_takeFromDeckSound = nullptr;
  CSoundSample* m_fanfare = nullptr;
  double m_pulse = 1;  // this frame's highlight blink (0 or 1)
};

// Set by CSolitaire::Start, cleared by that game's destructor; null while no solitaire runs.
extern CSolitaire* g_Solitaire;
