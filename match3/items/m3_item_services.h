// CM3ItemServices: the board's services with the special items built in.
//
// It makes the items that a cell's level attributes ask for (bonuses,
// boxes, stones, coins, keys, torches, leaves, toggle buttons, drops,
// bottles, cannons, bomb buttons and bombs, trunks), makes the bonus a
// cell's pending creation asks for, runs the item passes of the match
// resolution and the blasts (bonuses from matches, line bonuses, boxes, bomb
// buttons, trunk openings, Zhuks woken), answers the board's questions about
// item kinds, and throws the board's debris with the piece sets of the
// level's pictures.
// Sound, profile and hints are those of CM3Services.
//
//   static CM3ItemServices services;          // DefaultM3Services() is one
//   board.services = &services;                // the board does not own it
//
// What it does NOT do: Zhuks are not items: it places them through the
// board (CM3::PlaceZhuk), which keeps their state in the cells.
#pragma once

#include <map>
#include <string>

#include "framework/effects/lightning_params.h"
#include "match3/m3_services.h"
#include "match3/m3_shatter.h"

class CM3ItemServices : public CM3Services {
 public:
  std::unique_ptr<CM3Item> CreateSpecialItem(CM3Cell& cell) override;
  void RunPass(const char* name, const std::uint8_t* mask, M3HitCause cause) override;
  int BonusKind(const CM3Item* item) override;
  int StoneKind(const CM3Item* item) override;
  int CoinKind(const CM3Item* item) override;
  bool IsCoinHalfJoining(const CM3Item* item) override;
  bool IsKeySliding(const CM3Item* item) override;
  void TickFireCountdowns() override;
  int TorchSteps(const CM3Item* torch) override;
  bool IsKeySwapCombo(CM3Item* const* snapshot, int x1, int y1, int x2, int y2) override;
  bool IsDropSwapCombo(CM3Item* const* snapshot, int x1, int y1, int x2, int y2) override;
  bool CanJoinCoinHalves(CM3Item* const* snapshot, int x1, int y1, int x2, int y2) override;
  void SetCoinHitFlag(CM3Item* coin) override;
  void ThawCoin(CM3Item* coin) override;
  bool IsDiceOnBoard() override;
  int BombButtonGroup(const CM3Item* item) override;
  int BombGroup(const CM3Item* item) override;
  void StartBombPulse(CM3Item* bomb, double wait) override;
  double TogglePulsePhase(const CM3Item* item) override;
  void OnSwapExchanged(CM3Item* a, CM3Item* b) override;
  void OnBonusClicked(double x, double y) override;
  void RemoveAskingDice() override;
  void ActivateBombButton(CM3Item* button) override;
  void ActivateBombButtonSpace(CM3Cell& cell) override;
  void StartShatter(M3Pieces set, double x, double y) override;
  void PreparePieces() override;
  void PlaceZhuk(CM3Cell& cell, int kind) override;
  void TickZhukCounters() override;
  bool HitZhuk(CM3Cell& cell) override;
  bool AnyTrunkOpening() override;
  std::unique_ptr<CM3Item> TakeTrunkHeldItem(CM3Item* trunk) override;

  // --- hooks of pieces that live elsewhere ---
  virtual void IncTotalBonusUsed() {}

  // The lightning description of a star strike, loaded once.
  const CLightningParams& StrikeLightning(const char* file);
  // The debris pieces of a set, their pictures from the resource cache.
  const PieceSet* Pieces(M3Pieces set);

 private:
  std::map<int, PieceSet> pieceSets_;
  // Fills a set from the current resource manager's pictures.
  static void ReadPieces(M3Pieces set, PieceSet* out);
  std::map<std::string, CLightningParams> lightning_;
};
