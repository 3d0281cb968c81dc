// What a picture set needs from code that lives above or beside the GUI:
// the 3D scene animations ("Scn" elements) and the running match-3 board
// (the board-cell rectangles of "Exclude" holes).
//
// Both are filled in by their owners; while they are empty the features
// that need them are skipped with a log line, as for a resource that cannot
// be had:
//
//   g_SetScenes = {&MakeInstance, &SetFps, &SetLoop, &Update, &Render, &Destroy};
//   g_ExcludeBoard = this;     // CM3 while a board exists; null afterwards
//
// What it does NOT do: it holds no objects of its own.
#pragma once

class CSceneInstance;

// The scene-animation operations a set uses. `make` loads the named scene
// through the resource cache and makes a new instance on it (null when the
// scene cannot be had); `destroy` deletes an instance, releasing its scene
// from the cache first when asked.
struct SetSceneOps {
  CSceneInstance* (*make)(const char* name) = nullptr;
  void (*setFps)(CSceneInstance*, double fps) = nullptr;
  void (*setLoop)(CSceneInstance*, bool loop) = nullptr;
  void (*update)(CSceneInstance*, double dt) = nullptr;
  void (*render)(CSceneInstance*, double alpha, double x, double y, double angle, double scale) = nullptr;
  void (*destroy)(CSceneInstance*, bool releaseScene) = nullptr;
};
extern SetSceneOps g_SetScenes;

// The board geometry behind "cx"/"cy" cell ranges.
class IExcludeBoard {
 public:
  virtual ~IExcludeBoard() = default;
  // A single number gives from = to = it (false); "a-b" gives a and b (true).
  virtual bool ParseIntRange(int* from, int* to, const char* text) const = 0;
  // The top-left corner of board cell (x, y) in game space.
  virtual void CellToScreen(int x, int y, double* px, double* py) const = 0;
  virtual int CellWidth() const = 0;
  virtual int CellHeight() const = 0;
};
extern IExcludeBoard* g_ExcludeBoard;
