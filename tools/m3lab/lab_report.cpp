// Board letters, board hash and the JSON line of the level lab.
#include "tools/m3lab/lab_report.h"

#include <algorithm>
#include <cinttypes>
#include <cstdio>

#include "match3/m3.h"
#include "match3/m3_cell.h"
#include "match3/items/m3_item.h"
#include "match3/items/m3_standart_item.h"

namespace {

// LetterOf tests this kind before it searches the table, which is why the bonus rows there go from
// 4 to 6.
constexpr int kDice = 5;

// A row matches only when both numbers agree, so an item that is not a bonus needs bonusKind 0,
// the value LetterOf looks up for it.
struct Letter {
  int kind;       // CM3Item::Kind
  int bonusKind;  // for bonuses, else 0
  char letter;
  const char* what;
};

// Coins are '$' and the dice 'D' whatever else; the rest from this table.
const Letter kLetters[] = {
    {CM3Item::BombBombButton, 0, 'O', "bomb of a bomb button"},
    {CM3Item::BombButton, 0, 'U', "bomb button"},
    {CM3Item::Kaplja, 0, 'P', "drop"},
    {CM3Item::Box, 0, 'B', "box"},
    {CM3Item::Stone, 0, 'W', "stone"},
    {CM3Item::Leaf, 0, 'L', "leaf"},
    {CM3Item::Key, 0, 'K', "key"},
    {CM3Item::FireSource, 0, 'F', "torch"},
    {CM3Item::Cannon, 0, 'C', "cannon"},
    {CM3Item::ToggleButton, 0, 'G', "toggle button"},
    {CM3Item::Trunk, 0, 'H', "trunk"},
    {CM3Item::Bottle, 0, 'V', "bottle"},
    {CM3Item::Bonus, 1, 'Y', "dynamite"},
    {CM3Item::Bonus, 2, 'R', "rocket"},
    {CM3Item::Bonus, 3, 'S', "star"},
    {CM3Item::Bonus, 4, 'X', "dynamite box"},
    {CM3Item::Bonus, 6, 'Z', "static bomb"},
};

char LetterOf(const CM3& board, const CM3Cell* cell) {
  if (!cell) return '.';
  const CM3Item* item = cell->item.get();
  if (!item) return '_';
  if (item->kind == CM3Item::Standart) {
    int colour = static_cast<const CM3StandartItem*>(item)->GetColour();
    // Colour 2 gives 'c'. The range test keeps a colour below 0 or above 25 from turning into
    // punctuation or another symbol's character.
    return colour >= 0 && colour < 26 ? static_cast<char>('a' + colour) : '?';
  }
  if (item->kind == CM3Item::Coin) return '$';
  // The services are asked only about bonuses, so board.services must be set before a board
  // holding one is drawn or hashed.
  int bonusKind = item->kind == CM3Item::Bonus ? board.services->BonusKind(item) : 0;
  if (bonusKind == kDice) return 'D';
  for (const Letter& l : kLetters)
    if (l.kind == item->kind && l.bonusKind == bonusKind) return l.letter;
  return '?';
}

// Each byte is mixed into h before the multiplication, so the result depends on the order of the
// bytes. The product wraps modulo 2^64, which is well defined for an unsigned type.
struct Fnv {
  std::uint64_t h = 14695981039346656037ull;
  void Byte(std::uint8_t b) {
    h ^= b;
    h *= 1099511628211ull;
  }
  // Little-endian, whatever the machine.
  void Int(std::int32_t v) {
    auto u = static_cast<std::uint32_t>(v);
    // The lowest byte goes first: 258 is fed as 2, 1, 0, 0, and -1 as four bytes of 255.
    for (int i = 0; i < 4; ++i) Byte(static_cast<std::uint8_t>(u >> (8 * i)));
  }
};

}  // namespace

std::vector<std::string> LabBoardRows(const CM3& board) {
  // The limits start inside out, so a board without cells leaves maxY below minY and the result is
  // an empty list. Gaps inside the box are kept as '.', which gives all rows the same length.
  int minX = kM3Columns, maxX = -1, minY = kM3Rows, maxY = -1;
  for (int x = 0; x < kM3Columns; ++x)
    for (int y = 0; y < kM3Rows; ++y)
      if (board.CellAt(x, y)) {
        minX = std::min(minX, x), maxX = std::max(maxX, x);
        minY = std::min(minY, y), maxY = std::max(maxY, y);
      }
  std::vector<std::string> rows;
  for (int y = minY; y <= maxY; ++y) {
    std::string row;
    for (int x = minX; x <= maxX; ++x) row += LetterOf(board, board.CellAt(x, y));
    rows.push_back(row);
  }
  return rows;
}

std::uint64_t LabBoardHash(const CM3& board) {
  Fnv f;
  for (int i = 0; i < kM3Cells; ++i) {
    const CM3Cell* c = board.cells[i].get();
    if (!c) {
      // A missing cell still adds a byte, so the same cells at other positions feed a different
      // sequence. A present cell adds 1 and then ten integers, 41 bytes in all.
      f.Byte(0);
      continue;
    }
    f.Byte(1);
    const CM3Item* it = c->item.get();
    f.Int(CM3Item::GetType(it));
    f.Int(c->GetItemColor());
    // Stays 0 for an empty cell and for kinds without a variety of their own.
    int sub = 0;
    if (it && it->kind == CM3Item::Bonus) sub = board.services->BonusKind(it);
    if (it && it->kind == CM3Item::Coin) sub = board.services->CoinKind(it);
    if (it && it->kind == CM3Item::Stone) sub = board.services->StoneKind(it);
    f.Int(sub);
    // The item's own state, then what lies on the cell.
    std::uint32_t flags = 0;
    int bit = 0;
    // The place in this list is the bit number: an item both chained and falling gives 1 + 8 = 9.
    // Inserting or reordering entries changes the hashes of boards that have later flags set, so
    // stored hashes would no longer compare.
    for (bool b : {it && it->chained, it && it->marked, it && it->swapping, it && it->falling, c->incoming != nullptr,
                   c->icePresent, c->iceForming, c->itemFogCovered, c->HasStandingBlackFog(),
                   c->HasStandingToggleSpace(), c->bombSpace.active, c->IsLocked(), c->forming})
      flags |= (b ? 1u : 0u) << bit++;
    f.Int(static_cast<std::int32_t>(flags));
    // The counter matters only under black fog; without it, two cells that differ just in this
    // number hash alike.
    f.Int(c->BlackFog ? c->fogCounter : 0);
    f.Int(c->GetRightWallType());
    f.Int(c->GetBottomWallType());
    f.Int(c->fireState);
    f.Int(c->zhuk.state);
    f.Int(c->zhuk.kind);
  }
  return f.h;
}

std::string LabBoardLegend() {
  std::string s = "  a..j  standard figures, a = the level's first \"Item\"\n"
                  "  $     coin (any kind)\n"
                  "  D     dice bonus\n";
  // These lines come from the table LetterOf searches, so a new row shows up in both; the symbols
  // outside the table are written by hand here.
  for (const Letter& l : kLetters) s += std::string("  ") + l.letter + "     " + l.what + "\n";
  s += "  _     a cell with nothing in it\n"
       "  .     no cell\n"
       "  ?     anything else\n";
  return s;
}

namespace {
std::string Quoted(const std::string& s) {
  std::string out = "\"";
  // The unsigned type matters: where char is signed, bytes from 0x80 up would be negative and fall
  // into the control character branch. As it is, they pass through unchanged.
  for (unsigned char ch : s) {
    if (ch == '"' || ch == '\\') {
      out += '\\';
      out += static_cast<char>(ch);
    } else if (ch < 0x20) {
      char buf[8];
      std::snprintf(buf, sizeof buf, "\\u%04x", ch);
      out += buf;
    } else {
      out += static_cast<char>(ch);
    }
  }
  return out + "\"";
}
}  // namespace

std::string LabJson(const LabOutcome& o) {
  char buf[512];
  // Only the short fixed fields go through the buffer; lists of open length are appended to the
  // string afterwards. The hash is written as a string of 16 digits, since many JSON readers would
  // round a 64-bit number.
  std::snprintf(buf, sizeof buf,
                "{\"level\":%d,\"seed\":%d,\"result\":%s,\"frames\":%" PRId64 ",\"game_seconds\":%.3f,\"moves\":%d,"
                "\"draws\":%" PRIu64 ",\"rng_state\":%" PRIu32 ",\"possible_moves\":%d,\"board_hash\":\"%016" PRIx64
                "\",\"sounds\":{",
                o.level, o.seed, Quoted(o.result).c_str(), o.frames, o.gameSeconds, o.moves, o.draws, o.rngState,
                o.possibleMoves, o.boardHash);
  std::string s = buf;
  bool first = true;
  // The map iterates in name order, so equal counts always print the same text.
  for (const auto& [name, count] : o.sounds) {
    s += (first ? "" : ",") + Quoted(name) + ":" + std::to_string(count);
    first = false;
  }
  s += "}";
  // The flag decides, not the list: hints that were asked for but never opened still print as an
  // empty array.
  if (o.withHints) {
    s += ",\"hints\":[";
    for (size_t i = 0; i < o.hints.size(); ++i) s += (i ? "," : "") + Quoted(o.hints[i]);
    s += "]";
  }
  if (o.withSeen) {
    s += ",\"seen\":{";
    // The sounds loop may have left this false, which would put a comma before the first entry.
    first = true;
    for (const auto& [name, count] : o.seen) {
      s += (first ? "" : ",") + Quoted(name) + ":" + std::to_string(count);
      first = false;
    }
    s += "}";
  }
  if (o.withBoard) {
    s += ",\"board\":[";
    for (size_t i = 0; i < o.board.size(); ++i) s += (i ? "," : "") + Quoted(o.board[i]);
    s += "]";
  }
  return s + "}\n";
}
