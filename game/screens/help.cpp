// The help pages: built from their files, turned with the page buttons, links opened from them.
#include "game/screens/help.h"

#include <cstdio>

#include "engine/quarn.h"
#include "framework/texture.h"
#include "game/screens/help_links.h"
#include "gui/pictures/pictures_set.h"

namespace {

constexpr int kBackZ = 130, kLowZ = 131, kHighZ = 132;
constexpr double kButtonFade = 0.2;
constexpr double kCloseIfaceFade = 0.4, kClosePageFade = 0.2, kCloseBackFade = 0.5;

}  // namespace

CHelp::CHelp() = default;

CHelp::~CHelp() {
  pageSet.reset();
  iface.reset();
  back.reset();
}

std::unique_ptr<CPicturesSet> CHelp::NewPage(int z) {
  char name[32];
  std::snprintf(name, sizeof(name), "helps\\%d.xml", page);
  return CPicturesSet::Open(this, z, name, -1);
}

std::unique_ptr<CPicturesSet> CHelp::NewIface(int z, bool first) {
  return CPicturesSet::Open(this, z, "helps\\help_iface.xml", first ? -1 : 0);
}

// The page with links lies above the buttons once the help is open (it is
// the newest set, so its link buttons take the mouse); on first showing the
// buttons' layer is above. Both orders are the help's look, kept as they are.
bool CHelp::BuildPage(bool first) {
  if (HasLinks(page)) {
    iface = NewIface(Z(first ? kHighZ : kLowZ), first);
    pageSet = iface ? NewPage(Z(first ? kLowZ : kHighZ)) : nullptr;
  } else {
    pageSet = NewPage(Z(kLowZ));
    iface = pageSet ? NewIface(Z(kHighZ), first) : nullptr;
  }
  if (!pageSet || !iface) {
    // A page that cannot be shown is not half shown: neither set stays.
    pageSet.reset();
    iface.reset();
      return false;
  }
  if (page == 1) iface->SetElementAlpha(kPrevId, 0);
  if (page == kPages) iface->SetElementAlpha(kNextId, 0);
  return true;
}

bool CHelp::Show(CMessage* owner_, int page_, bool layered_) {
  layered = layered_;
  owner = owner_;
  page = page_ < 1 ? 1 : page_ > kPages ? kPages : page_;
  back = CPicturesSet::Open(this, Z(kBackZ), "helps\\help_back.xml", -1);
  if (back && BuildPage(true)) return true;
  back.reset();
  return false;
}

void CHelp::Turn(int step) {
  if (closing || !pageSet || pageSet->fadeLevel != 1.0) return;
  const int next = page + step;
  if (next < 1 || next > kPages) return;
  shownPage = page;
  page = next;
  pageSet->FadeOut(-1);
  if (page == 1) iface->FadeOutElement(kPrevId, kButtonFade);
  if (page == kPages) iface->FadeOutElement(kNextId, kButtonFade);
}

void CHelp::OnMessage(int id, CPicturesSet* sender) {
  if (!sender || (sender != iface.get() && sender != pageSet.get())) return;
  if (id == kPrevId) {
    Turn(-1);
  } else if (id == kNextId) {
    Turn(+1);
  } else if (id == kCloseId) {
    if (closing || pageSet->fadeLevel != 1.0) return;
    closing = true;
    iface->FadeOut(kCloseIfaceFade);
    pageSet->FadeOut(kClosePageFade);
    back->FadeOut(kCloseBackFade);
  } else if (id >= kFirstLinkId && id < kFirstLinkId + kLinkCount) {
    const char* link = g_Links[id - kFirstLinkId];
    if (link[0] && quarn) quarn->System_OpenUrl(link);
  } else if (id == MSG_SET_HIDDEN) {
    if (sender == iface.get() && closing) {
      // The owner deletes the help here: nothing may follow.
      if (owner) owner->OnMessage(MSG_HELP_CLOSED, nullptr);
    } else if (sender == pageSet.get() && !closing) {
      pageSet.reset();
      iface.reset();
          if (BuildPage(false)) return;
      // The new page cannot be read: the one the player left comes back,
      // and should even that fail the help closes rather than hang empty.
      page = shownPage;
      if (BuildPage(false)) return;
      closing = true;
      if (owner) owner->OnMessage(MSG_HELP_CLOSED, nullptr);
    }
  }
}

void CHelp::OnMouseMove(double x, double y) {
  if (!HasLinks(page) || !pageSet) return;
  for (int i = 0; i < kLinkCount; ++i) {
    if (!g_Links[i][0]) continue;
    const int id = kFirstHighlightId + i;
    const CPicturesSet::Element* e = pageSet->GetElement(id);
    if (!e) continue;
    double w = 0, h = 0;
    if (e->kind == ELEMENT_TEXTURE) TexGetSize(e->Picture(), &w, &h);
    const bool inside = x > e->x && x < e->x + w && y > e->y && y < e->y + h;
    if (inside) pageSet->FadeInElement(id, kButtonFade);
    else pageSet->FadeOutElement(id, kButtonFade);
  }
}
