// CUpdaterList: objects that want one call per frame, in the order they were
// registered. g_UpdaterList is run first in every frame, before the widgets.
//
//   struct Once : CUpdatingObject {
//     void Update(float) override { ...; g_UpdaterList->Remove(this); }
//   };
//   g_UpdaterList->Add(&once);
//   g_UpdaterList->UpdateAll(dt);   // the frame callback
//
// Removal only flags an entry; flagged entries are dropped after the pass, so
// any object (the one being updated included) may leave from inside an
// update. An object added during a pass is updated in that same pass.
//
// What it does NOT do: it owns no object and never deletes one; Add does not
// look for duplicates (an object added twice is updated twice).
#pragma once

#include <list>

class CUpdatingObject {
 public:
  virtual void Update(float dt) = 0;  // dt in seconds
  virtual ~CUpdatingObject() = default;
};

class CUpdaterList {
 public:
  ~CUpdaterList() { Clear(); }

  void Add(CUpdatingObject* object);
  // Flags every entry of the object; nothing is deleted here.
  void Remove(CUpdatingObject* object);
  void UpdateAll(float dt);
  void PurgeRemoved();
  void Clear();
  // Entries not flagged for removal.
  int Count() const;

 private:
  struct Entry {
    bool remove = false;
    CUpdatingObject* object = nullptr;
  };
  std::list<Entry> entries_;
  int passes_running_ = 0;
};

// Set by RunGame before any screen, deleted and cleared at its shutdown; null outside a run.
extern CUpdaterList* g_UpdaterList;
