// The board's frame and tile pictures: "graph\m3\border\board_def.xml" gives
// the cell size, the default origin and the two alternating tile sets; the
// frame runs around the outline of the used cells, shortened where the
// outline turns inwards, with corner pieces at the outward corners.
#include <cstdio>
#include <cstdlib>

#include <tinyxml.h>

#include "engine/quarn.h"
#include "framework/resource_manager.h"
#include "framework/texture.h"
#include "framework/xml_attr.h"
#include "match3/m3.h"
#include "framework/xml_parse.h"

namespace {
// Gives null when there is no resource manager. Callers store the result unchecked, because
// DrawPiece skips a null picture and the size helper in RenderBoard reports 0 x 0 for it.
CTexture* BorderPicture(const char* name) {
  char path[256];
  std::snprintf(path, sizeof path, "graph\\m3\\border\\%s", name);
  return g_ResourceManager ? g_ResourceManager->GetTexture(path, false) : nullptr;
}

// One frame piece: `turn` quarter turns clockwise; (x, y) the top-left of
// the drawn quad of size qw x qh.
void DrawPiece(const CTexture* t, double x, double y, double qw, double qh, int turn, std::uint32_t colour) {
  // This check lets RenderBoard pass a piece whose picture is null; that piece is simply left out.
  if (!t || !quarn) return;
  // The picture's corners from its top-left, clockwise.
  const float u[4] = {t->u0, t->u1, t->u1, t->u0};
  const float v[4] = {t->v0, t->v0, t->v1, t->v1};
  const double px[4] = {x, x + qw, x + qw, x};
  const double py[4] = {y, y, y + qh, y + qh};
  Quad q;
  q.tex = t->tex;
  q.blend = BLEND_ALPHABLEND;
  // With turn = 1, the quad's top-left (i = 0) takes picture corner 3, the bottom-left, and its
  // top-right takes corner 0. Adding 4 keeps the index from going negative: i = 0, turn = 3 gives
  // 1.
  for (int i = 0; i < 4; ++i) {
    // Turning clockwise moves the picture's corner k to the quad's corner k + turn.
    int k = (i - turn + 4) % 4;
    q.v[i].x = static_cast<float>(px[i]);
    q.v[i].y = static_cast<float>(py[i]);
    q.v[i].z = 0.5f;
    q.v[i].col = colour;
    q.v[i].tx = u[k];
    q.v[i].ty = v[k];
  }
  quarn->Gfx_DrawQuad(&q);
}
}  // namespace

void CM3::LoadBoardDef() {
  // Cleared first, so a set that the definition leaves out or gets wrong ends up null instead of
  // keeping pictures from an earlier load.
  for (auto& set : tileSets)
    for (CTexture*& t : set) t = nullptr;
  if (char* text = CResourceManager::LoadText("graph\\m3\\border\\board_def.xml")) {
    TiXmlDocument doc;
    ParseXml(&doc, text, TIXML_ENCODING_LEGACY);
    // The text is ours to free, and can go this early because TinyXML keeps its own copies of
    // names and values.
    std::free(text);
    const TiXmlElement* root = doc.Error() ? nullptr : doc.RootElement();
    // After a parse error root is null, so the loop below runs zero times and the fixed border
    // pictures are still loaded.
    if (!root) quarn->System_Log("Error: cannot parse graph\\m3\\border\\board_def.xml");
    for (const TiXmlElement* e = root ? root->FirstChildElement() : nullptr; e; e = e->NextSiblingElement()) {
      if (std::string(e->Value()) == "Layout") {
        xml::ReadInt(e, "CellW", &CellW);
        xml::ReadInt(e, "CellH", &CellH);
        xml::ReadReal(e, "CellOriginX", &originX);
        xml::ReadReal(e, "CellOriginY", &originY);
      } else if (std::string(e->Value()) == "set") {
        int n = 0;
        const char* names[4] = {xml::Text(e, "tile"), xml::Text(e, "glow"), xml::Text(e, "selected"),
                                xml::Text(e, "mouse_highlight")};
        // Sets are numbered from 1 in the file, so n = 2 fills tileSets[1]. An element lacking any
        // of the four names is skipped whole, which avoids a half-filled set; if a number repeats,
        // the later element wins.
        if (!xml::ReadInt(e, "n", &n) || n < 1 || n > 2 || !names[0] || !names[1] || !names[2] || !names[3]) continue;
        for (int i = 0; i < 4; ++i) tileSets[n - 1][i] = BorderPicture(names[i]);
      }
    }
  }
  tilesBack = BorderPicture("tiles_back.png");
  // The order must match the choice made by `straight` in RenderBoard: full, shortened at the
  // start, at both ends, at the end.
  straightPieces[0] = BorderPicture("straight_border.png");
  straightPieces[1] = BorderPicture("straight_shortl.png");
  straightPieces[2] = BorderPicture("straight_shortlr.png");
  straightPieces[3] = BorderPicture("straight_shortr.png");
  borderCorner = BorderPicture("border_corner.png");
  const char* walls[6] = {"board_intercell_wall.png",   "board_intercell_wall_shadow.png",
                          "board_intercell_boards.png", "board_intercell_boards_shadow.png",
                          "board_intercell_stones.png", "board_intercell_stones_shadow.png"};
  // Each wall picture sits at an even index with its shadow right after it.
  for (int i = 0; i < 6; ++i) wallPictures[i] = BorderPicture(walls[i]);
}

void CM3::RenderBoard(double alpha) {
  double a = alpha;
  // Order matters: the intro replaces the caller's alpha, the fade scales that, and a running
  // scatter overrides both. Intro time 0.5 with fade 0.5 gives 0.25, but a scatter at 0.25 gives
  // 0.75 regardless.
  if (intro.running && !intro.restart) a = intro.time;
  if (fade.boardState != M3BoardFade::Shown) a *= fade.board;
  if (scatter.running && !scatter.restart) a = 1 - scatter.time;
  if (a < 0) a = 0;
  if (a > 1) a = 1;
  // The clamp above keeps the alpha within one byte; 0.5 becomes 128.
  const std::uint32_t colour = (static_cast<std::uint32_t>(a * 255 + 0.5) << 24) | 0xFFFFFFu;
  // Also asked about positions beyond the grid, such as column -1; the outer edge gets its frame
  // only because CellAt answers null there.
  auto has = [this](int x, int y) { return CellAt(x, y) != nullptr; };
  // start/end diagonal present -> picture: none, start only, end only, both.
  auto straight = [this](bool start, bool end) {
    // Start and end follow the outline clockwise, matching the picture's turn: the top runs left
    // to right, the bottom right to left. Hence the bottom passes (se, sw), not (sw, se).
    return start ? (end ? straightPieces[2] : straightPieces[1]) : (end ? straightPieces[3] : straightPieces[0]);
  };
  for (int cx = 0; cx < kM3Columns; ++cx)
    for (int cy = 0; cy < kM3Rows; ++cy) {
      const CM3Cell* c = CellAt(cx, cy);
      if (!c) continue;
      double x, y;
      CellToScreen(cx, cy, &x, &y);
      // A side is drawn only where the neighbour is absent, so two adjoining used cells have no
      // frame between them.
      const bool n = has(cx, cy - 1), s = has(cx, cy + 1), w = has(cx - 1, cy), e = has(cx + 1, cy);
      const bool nw = has(cx - 1, cy - 1), ne = has(cx + 1, cy - 1), sw = has(cx - 1, cy + 1),
                 se = has(cx + 1, cy + 1);
      const double W = CellW, H = CellH;
      auto size = [](const CTexture* t, double* tw, double* th) {
        *tw = *th = 0;
        if (t) t->GetSize(tw, th);
      };
      double tw, th;
      if (!n) {
        const CTexture* t = straight(nw, ne);
        size(t, &tw, &th);
        DrawPiece(t, x - 1, y - 11, tw / 2, th / 2, 0, colour);
        // The doubly shortened top piece is drawn twice over itself.
        if (t && t == straightPieces[2]) DrawPiece(t, x - 1, y - 11, tw / 2, th / 2, 0, colour);
      }
      if (!e) {
        const CTexture* t = straight(ne, se);
        size(t, &tw, &th);
        // Odd turns swap the quad's width and height: a 100 x 20 picture becomes 10 wide and 50
        // high here, after halving.
        DrawPiece(t, x + W - 3, y - 1, th / 2, tw / 2, 1, colour);
      }
      if (!s) {
        const CTexture* t = straight(se, sw);
        size(t, &tw, &th);
        DrawPiece(t, x - 1, y + H - 3, tw / 2, th / 2, 2, colour);
      }
      if (!w) {
        const CTexture* t = straight(sw, nw);
        size(t, &tw, &th);
        DrawPiece(t, x - 11, y - 1, th / 2, tw / 2, 3, colour);
      }
      size(borderCorner, &tw, &th);
      // A used diagonal cell means the outline turns inwards at this point, so the corner is
      // omitted and the straight pieces are shortened instead.
      if (!n && !w && !nw) DrawPiece(borderCorner, x - 15, y - 15, tw, th, 0, colour);
      if (!n && !e && !ne) DrawPiece(borderCorner, x + 59, y - 15, th, tw, 1, colour);
      if (!s && !e && !se) DrawPiece(borderCorner, x + 59, y + 59, tw, th, 2, colour);
      if (!s && !w && !sw) DrawPiece(borderCorner, x - 15, y + 59, th, tw, 3, colour);
    }
}
