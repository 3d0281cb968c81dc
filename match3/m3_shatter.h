// CM3Shatter: the debris of anything that breaks on the match-3 board —
// barrels, stones, chains, walls, ice. Up to ten pieces of a piece set fly
// outwards from the cell centre, spin, fall under gravity and fade out.
//
//   auto s = std::make_unique<CM3Shatter>();
//   s->Init(cellCornerX, cellCornerY, &pieceSet);
//   g_M3->shatters.push_back(std::move(s));    // the board updates, draws, deletes it
//
// What it does NOT do: it owns neither the piece set nor its pictures.
#pragma once

class CTexture;

struct PieceSetEntry {
  CTexture* sprite = nullptr;  // null ends the set
  int dx = 0, dy = 0;          // from the cell's top-left corner
};

struct PieceSet {
  PieceSetEntry pieces[10];
};

class CM3Shatter {
 public:
  static constexpr int kMaxPieces = 10;

  void Init(double x, double y, const PieceSet* set);
  void Update(double dt);
  void Render();

  struct Piece {
    double x = 0, y = 0;
    double angle = 0, spin = 0;
    double speed = 0, direction = 0, acceleration = 0;
    double vx = 0, vy = 0, ax = 0, ay = 0;
    double fadeStart = 0, fadeEnd = 0;
  };

  bool done = false;
  double gravity = 500;
  double age = 0;
  const PieceSet* set = nullptr;  // the services keep the piece sets; a view
  int count = 0;
  Piece pieces[kMaxPieces];
};
