// A story scene: its pages from the scene file, shown and turned one after another, then the owner's notice.
#include "game/city/personage.h"

#include <tinyxml.h>

#include <cstdlib>
#include <cstring>

#include "engine/quarn.h"
#include "framework/resource_manager.h"
#include "framework/string_table.h"
#include "framework/xml_attr.h"
#include "game/profiles/profile_manager.h"
#include "gui/pictures/pictures_set.h"
#include "framework/xml_parse.h"

namespace {

constexpr double kBoxX1 = 352, kBoxY1 = 256, kBoxX2 = 902, kBoxY2 = 451;
constexpr double kPageFade = 0.5;
constexpr std::size_t kGreetingLimit = 999;

}  // namespace

// Copies the pattern in one pass and tests "%%" before "%s", so "%%s" comes out as a literal "%s".
// The pattern "Hi %s, 100%%" with the name "Ann" gives "Hi Ann, 100%". A second "%s" is copied as
// it stands, a null pattern gives an empty string and a null name inserts nothing.
std::string FormatGreeting(const char* pattern, const char* name) {
  std::string out;
  bool named = false;
  for (const char* p = pattern ? pattern : ""; *p && out.size() < kGreetingLimit; ++p) {
    if (p[0] == '%' && p[1] == '%') {
      out += '%';
      ++p;
    } else if (p[0] == '%' && p[1] == 's' && !named) {
      out += name ? name : "";
      named = true;
      ++p;
    } else {
      out += *p;
    }
  }
  // The loop checks the length only before a step, so the name can overshoot: 990 characters plus
  // a name of 20 make 1010, cut here to 999.
  if (out.size() > kGreetingLimit) out.resize(kGreetingLimit);
  return out;
}

// Constructor and destructor are defined here because the header only declares CPicturesSet, and
// the unique_ptr needs the complete type to delete it.
CPersonage::CPersonage() = default;
CPersonage::~CPersonage() = default;

// Stores the owner first, so that Update can report the end even when the dialog did not open. The
// later early returns keep the open dialog, just without pages.
void CPersonage::Show(CMessage* owner_, const char* name) {
  owner = owner_;
  // Without its dialog the scene could never be closed: it ends at its
  // first update instead.
  dialog = CPicturesSet::OpenHidden(this, 0, "dialogs\\personage.xml");
  if (!dialog) return;

  char* text = CResourceManager::LoadText("graph\\city\\personage.xml");
  if (!text) return;
  TiXmlDocument doc;
  ParseXml(&doc, text, TIXML_ENCODING_LEGACY);
  // The document holds its own copy of what it parsed, so the raw text can go now and no exit
  // below has to free it.
  std::free(text);
  if (doc.Error()) return;
  const bool greet = name && std::strcmp(name, "Outro") == 0;
  for (const TiXmlElement* scene = doc.FirstChildElement("Personage"); scene;
       scene = scene->NextSiblingElement("Personage")) {
    const char* sceneName = xml::Text(scene, "name");
    if (!sceneName || !name || std::strcmp(sceneName, name) != 0) continue;
    xml::ReadReal(scene, "pause", &pause);
    for (const TiXmlElement* t = scene->FirstChildElement("Text"); t; t = t->NextSiblingElement("Text")) {
      const char* txt = xml::Text(t, "txt");
      if (!txt) {
        if (quarn) quarn->System_Log("personage.xml: a page of \"%s\" without \"txt\" skipped", name);
        continue;
      }
      double scale = 1.0;
      int lineSpace = 0;
      xml::ReadReal(t, "scale", &scale);
      xml::ReadInt(t, "line_space", &lineSpace);
      AddPage(txt, scale, lineSpace, greet);
    }
  }
}

// The id follows pageCount, which grows only here, so skipped entries leave no gap and OnMessage
// can step through 10, 11, 12.
void CPersonage::AddPage(const char* text, double scale, int lineSpace, bool greet) {
  const int id = kFirstPageId + pageCount;
  CBitmapFont* font = g_ResourceManager ? g_ResourceManager->FindFont("FONT_text_italic") : nullptr;
  dialog->AddTextCopy(font, text, id, kBoxX1, kBoxY1, kBoxX2, kBoxY2, 0);
  if (lineSpace != 0) dialog->SetElementLineSpace(id, lineSpace);
  dialog->SetElementTextWrap(id, true);
  if (pageCount > 0) dialog->SetElementAlpha(id, 0);
  dialog->SetElementScale(id, scale);
  const char* shown = text;
  double trScale = 1.0;
  int trLineSpace = 0;
  if (g_StringTable && g_StringTable->GetText(&shown, &trScale, &trLineSpace)) {
    if (trScale > 0) dialog->SetElementScale(id, trScale);
    if (trLineSpace != 0) dialog->SetElementLineSpace(id, trLineSpace);
    dialog->SetElementText(id, shown);
  }
  // Comes after the translation because the translated text is itself the pattern; the result
  // replaces the text set before.
  if (greet) {
    const std::string player = g_ProfileManager ? g_ProfileManager->GetProfileName() : std::string();
    dialog->SetElementText(id, FormatGreeting(shown, player.c_str()).c_str());
  }
  ++pageCount;
}

void CPersonage::Update(double dt) {
  if (!dialog) {
    // The owner frees this scene here: nothing may follow.
    if (owner) owner->OnMessage(MSG_PERSONAGE_DONE, nullptr);
    return;
  }
  if (pause < 0) return;
  // With a pause of 0.03 and frames of 0.016 s the timer goes to 0.014, then to -0.002, which
  // starts the fade. From then on the test above returns early, so the fade starts once.
  pause -= dt;
  if (pause < 0 && dialog) dialog->FadeIn(-1);
}

void CPersonage::OnMessage(int id, CPicturesSet* sender) {
  if (id == kTurnPageId) {
    if (!dialog) return;
    // With three pages, two presses turn to pages 1 and 2 and the third fades the dialog out. Both
    // element fades take the same time, so the pages cross over.
    if (page + 1 < pageCount) {
      dialog->FadeOutElement(kFirstPageId + page, kPageFade);
      ++page;
      dialog->FadeInElement(kFirstPageId + page, kPageFade);
    } else {
      dialog->FadeOut(-1);
    }
  } else if (id == MSG_SET_HIDDEN && sender && sender == dialog.get()) {
    // The owner frees this scene, and with it the dialog that is reporting
    // from its own update, here: nothing may follow.
    if (owner) owner->OnMessage(MSG_PERSONAGE_DONE, nullptr);
  }
}
