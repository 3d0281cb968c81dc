// The updater list: objects added and removed, and each called once a frame in order.
#include "framework/updater_list.h"

CUpdaterList* g_UpdaterList = nullptr;

void CUpdaterList::Add(CUpdatingObject* object) { entries_.push_back(Entry{false, object}); }

void CUpdaterList::Remove(CUpdatingObject* object) {
  for (Entry& e : entries_)
    if (e.object == object) e.remove = true;
}

void CUpdaterList::UpdateAll(float dt) {
  ++passes_running_;
  // std::list keeps iterators through push_back, and no entry is erased until
  // the pass is over, so the successor is read safely after each call.
  for (auto it = entries_.begin(); it != entries_.end(); ++it)
    if (!it->remove) it->object->Update(dt);
  --passes_running_;
  if (passes_running_ == 0) PurgeRemoved();
}

void CUpdaterList::PurgeRemoved() {
  if (passes_running_ > 0) return;  // a pass still walks the entries
  entries_.remove_if([](const Entry& e) { return e.remove; });
}

void CUpdaterList::Clear() {
  if (passes_running_ > 0) {
    // Cleared from inside an update: nobody is called again, the entries go
    // when the pass ends.
    for (Entry& e : entries_) e.remove = true;
    return;
  }
  entries_.clear();
}

int CUpdaterList::Count() const {
  int n = 0;
  for (const Entry& e : entries_) n += e.remove ? 0 : 1;
  return n;
}
