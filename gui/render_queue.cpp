// The render queue: entries added and removed by owner or object, and drawn in order.
#include "gui/render_queue.h"

CRenderQueue* g_RenderQueue = nullptr;

namespace {
// As unsigned, a negative depth sorts above every non-negative one: -1 becomes 0xFFFFFFFF and is
// drawn last.
std::uint32_t Depth(std::int32_t z) { return static_cast<std::uint32_t>(z); }
}  // namespace

void CRenderQueue::Add(CRenderable* owner, int z, void* object) {
  Entry entry{owner, static_cast<std::int32_t>(z), object};
  const std::uint32_t d = Depth(entry.z);
  auto it = entries_.end();
  // Stops behind the last entry that is not deeper. With depths 1, 5, 9 present, adding 5 steps
  // over 9 only and lands between 5 and 9.
  while (it != entries_.begin()) {
    auto prev = std::prev(it);
    if (Depth(prev->z) <= d) break;
    it = prev;
  }
  entries_.insert(it, entry);
}

template <class Match>
void CRenderQueue::RemoveIf(Match match) {
  if (!rendering_) {
    entries_.remove_if(match);
    return;
  }
  // The walk holds an iterator: keep the nodes, forget their owners.
  for (Entry& e : entries_)
    if (e.owner && match(e)) {
      e.owner = nullptr;
      // Tells RenderAll that ownerless nodes are waiting to be erased.
      removed_while_rendering_ = true;
    }
}

void CRenderQueue::RemoveOwner(CRenderable* owner) {
  RemoveIf([owner](const Entry& e) { return e.owner == owner; });
}

void CRenderQueue::Remove(CRenderable* owner, int z, void* object) {
  RemoveIf([=](const Entry& e) { return e.owner == owner && e.z == z && e.object == object; });
}

void CRenderQueue::RemoveObject(CRenderable* owner, void* object) {
  RemoveIf([=](const Entry& e) { return e.owner == owner && e.object == object; });
}

void CRenderQueue::RenderAll() {
  // A nested call from a RenderItem must not walk: its end would clear rendering_ and erase nodes
  // the outer iterator may stand on.
  if (rendering_) return;
  rendering_ = true;
  // List insertion keeps the iterator valid, so an entry added meanwhile is drawn in this pass if
  // it lands further on.
  for (auto it = entries_.begin(); it != entries_.end(); ++it)
    if (it->owner) it->owner->RenderItem(it->z, it->object);
  rendering_ = false;
  if (removed_while_rendering_) {
    removed_while_rendering_ = false;
    entries_.remove_if([](const Entry& e) { return e.owner == nullptr; });
  }
}

int CRenderQueue::Count() const {
  int n = 0;
  // Nodes removed during a walk no longer count, though Entries() still shows them until the
  // sweep.
  for (const Entry& e : entries_) n += e.owner ? 1 : 0;
  return n;
}
