// CCursor: the game's own mouse pointer, and whatever lies outside the
// 1024x768 game space in wide-screen full screen.
//
// One instance, g_Cursor, made at start-up after the resource cache:
//   g_Cursor = new CCursor();
//   g_Cursor->Init();      // pictures from the cache, scaled size, HideCursor state
// Every frame: Update after the application's screens, Render after the
// render queue, so the pointer and the borders cover everything else.
//
// The pointer ("graph\cursor.png", 42x55 with its hot spot at (8, 0) on a
// 1024x768 screen) is drawn only when the CustomCursor setting is on, the
// picture exists and the mouse is over the window; otherwise the system's
// arrow shows (the engine's HideCursor state follows the same rule, see
// ApplySystemCursor). When the engine reports a positive wide-screen margin,
// decorated strips fill the sides; a negative one gets black bars above and
// below. Borders are drawn after the pointer, so they cover it.
//
// What it does NOT do: it owns no picture (the cache does), handles no clicks
// and never moves the system cursor.
#pragma once

class CTexture;

class CCursor {
 public:
  // True when all three pictures exist. The sizes are set even when not.
  bool Init();
  // The scaled size and hot spot from the screen scale; after every video-mode change.
  void UpdateScale();
  // The engine hides the system cursor while the game draws its own.
  void ApplySystemCursor();
  void Update(float dt);
  void Render();
  void RenderPointer(double x, double y);
  void RenderSideBorders();
  void RenderLetterbox(int height);

  bool visible = false;  // the mouse is over the window
  double x = 0, y = 0;   // position in game pixels
  int baseWidth = 0, baseHeight = 0;
  int baseHotX = 0, baseHotY = 0;
  int width = 0, height = 0, hotX = 0, hotY = 0;
  CTexture* cursorPicture = nullptr;
  CTexture* borderPicture1 = nullptr;  // the strip next to the game area
  CTexture* borderPicture2 = nullptr;  // the strip tiled outwards
  int borderMargin = 0;                // the last positive margin the engine reported
};

// Set by RunGame before the first frame, deleted and cleared at its shutdown; null outside a run.
extern CCursor* g_Cursor;
