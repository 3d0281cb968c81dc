// Reading the solitaire's table layouts and the card codes they are written in.
#include "game/solitaire/solitaire_layout.h"

#include <tinyxml.h>

#include <cstdlib>
#include <cstring>

#include "engine/quarn.h"
#include "framework/resource_manager.h"
#include "framework/xml_attr.h"
#include "framework/xml_parse.h"

namespace {

// Fills the per-level layout records from XML text. Loading fetches the text and hands it to the
// parser, which empties all the records, walks the top-level elements and appends each card it
// keeps to the record of its level. A bad card code or level is logged and reading goes on, while
// XML that does not parse ends the read before anything is stored.
int IntOr0(const TiXmlElement* el, const char* name) {
  int v = 0;
  xml::ReadInt(el, name, &v);
  return v;
}

template <class... A>
void Log(const char* format, A... args) {
  if (quarn) quarn->System_Log(format, args...);
}

// Reads "val" into the definition; a code that names no card leaves the
// card without a value.
void ReadValue(const TiXmlElement* el, SolitaireCardDef* def) {
  const char* code = xml::Text(el, "val");
  if (!code) return;
  // The code is kept as written, but never more than the record holds.
  std::strncpy(def->valueText, code, sizeof def->valueText - 1);
  def->valueText[sizeof def->valueText - 1] = '\0';
  def->hasValue = ParseSolitaireCardCode(def->valueText, &def->suit, &def->rank);
  if (!def->hasValue) Log("Solitaire layout: card code \"%s\" names no card (card %d)", def->valueText, def->number);
}

void ReadTableCard(const TiXmlElement* el, SolitaireLayout* layout) {
  SolitaireCardDef def;
  def.number = IntOr0(el, "num");
  def.x = IntOr0(el, "x");
  def.y = IntOr0(el, "y");
  def.hidden = IntOr0(el, "hidden");
  def.angle = IntOr0(el, "angle");
  def.coin = IntOr0(el, "coin");
  // The number has to be read before this, because the log line for a bad code names the card by
  // it; deck cards have none and are logged as card 0.
  ReadValue(el, &def);
  for (const TiXmlElement* b = el->FirstChildElement("blocked_with"); b; b = b->NextSiblingElement("blocked_with"))
    def.blockedWith.push_back(IntOr0(b, "num"));
  layout->tableCards.push_back(std::move(def));
}

void ReadDeck(const TiXmlElement* deck, SolitaireLayout* layout) {
  for (const TiXmlElement* el = deck->FirstChildElement("card"); el; el = el->NextSiblingElement("card")) {
    SolitaireCardDef def;
    ReadValue(el, &def);
    // A deck card is nothing but its value: without one there is no card.
    if (!def.hasValue) continue;
    def.finish = IntOr0(el, "finish");
    layout->deckCards.push_back(std::move(def));
  }
}

}  // namespace

// The suit is the letter's position in kSuits and a numeric rank is the number less 2, so "H10"
// gives suit 2 and rank 8. "H1" is refused, as the ace is written A.
bool ParseSolitaireCardCode(const char* code, int* suit, int* rank) {
  if (!code || !code[0]) return false;
  static const char kSuits[] = "CDHS";
  const char* s = std::strchr(kSuits, code[0]);
  if (!s || !*s) return false;
  int r;
  switch (code[1]) {
    case 'J': r = 9; break;
    case 'Q': r = 10; break;
    case 'K': r = 11; break;
    case 'A': r = 12; break;
    default: {
      // Read as a decimal number, as the card pictures run 2 to 10; anything
      // else would index past the card pictures.
      char* end = nullptr;
      long n = std::strtol(code + 1, &end, 10);
      if (end == code + 1 || n < 2 || n > 10) return false;
      r = static_cast<int>(n) - 2;
    }
  }
  // Written only after both parts are accepted, so a refused code changes neither output; either
  // pointer may be null.
  if (suit) *suit = static_cast<int>(s - kSuits);
  if (rank) *rank = r;
  return true;
}

bool ParseSolitaireLayouts(const char* text, SolitaireLayouts& layouts) {
  // Comes before every return: cards are appended below, so old ones would otherwise survive a
  // failed read or double on a second one.
  for (SolitaireLayout& l : layouts) l = SolitaireLayout{};
  if (!text) return false;
  TiXmlDocument doc;
  ParseXml(&doc, text, TIXML_ENCODING_LEGACY);
  if (doc.Error()) {
    Log("Solitaire layouts: cannot parse %s (%d)", kSolitaireLayoutFile, doc.ErrorId());
    return false;
  }
  const TiXmlElement* first = doc.FirstChildElement();
  if (!first) return false;
  for (const TiXmlElement* el = first; el; el = el->NextSiblingElement()) {
    if (std::strcmp(el->Value(), "layout") != 0) continue;
    int level = IntOr0(el, "level");
    // Keeps the index level - 1 inside the array; a layout without a level reads as 0 and is
    // skipped too.
    if (level < 1 || level > kSolitaireLevels) {
      Log("Solitaire layouts: %s has a layout for level %d, outside 1..50; skipped", kSolitaireLayoutFile, level);
      continue;
    }
    SolitaireLayout& layout = layouts[level - 1];
    layout.defined = true;
    for (const TiXmlElement* c = el->FirstChildElement(); c; c = c->NextSiblingElement()) {
      if (std::strcmp(c->Value(), "card") == 0) ReadTableCard(c, &layout);
      else if (std::strcmp(c->Value(), "deck") == 0) ReadDeck(c, &layout);
    }
  }
  // True even when no layout was stored, for example when every level was out of range.
  return true;
}

bool LoadSolitaireLayouts(SolitaireLayouts& layouts) {
  char* text = CResourceManager::LoadText(kSolitaireLayoutFile);
  if (!text) {
    for (SolitaireLayout& l : layouts) l = SolitaireLayout{};
    Log("Solitaire layouts: %s not found", kSolitaireLayoutFile);
    return false;
  }
  bool ok = ParseSolitaireLayouts(text, layouts);
  // The records hold copies, so nothing points into the text any more, whether or not parsing
  // worked.
  std::free(text);
  return ok;
}
