// CRenderQueue: the one ordered list the whole scene is drawn from. Each entry
// is (owner, depth z, object); RenderAll asks each owner, in ascending z, to
// draw its object, so what has the larger depth covers the rest.
//
//   g_RenderQueue->Add(window, widget->z, widget);
//   g_RenderQueue->RenderAll();                    // the render callback
//   g_RenderQueue->Remove(window, widget->z, widget);
//
// Order: depths compare as unsigned 32-bit numbers; a new entry goes behind
// every entry of equal depth already present. Insertion scans from the back,
// so adding in rising or equal depth costs one comparison.
//
// What it does NOT do: it owns no owner or object, and never checks for
// duplicates (the same triple may stand twice; Remove takes all of them).
// Entries removed while RenderAll runs are skipped and dropped after the walk.
#pragma once

#include <cstdint>
#include <list>

// Whatever owns entries of the queue: RenderItem draws one of its objects.
class CRenderable {
 public:
  virtual void RenderItem(int z, void* object) = 0;
  virtual ~CRenderable() = default;
};

class CRenderQueue {
 public:
  struct Entry {
    CRenderable* owner = nullptr;
    std::int32_t z = 0;
    void* object = nullptr;
  };

  void Add(CRenderable* owner, int z, void* object);
  // Every entry of the owner.
  void RemoveOwner(CRenderable* owner);
  // Every entry matching all three.
  void Remove(CRenderable* owner, int z, void* object);
  // Every entry of the owner for this object, whatever its depth now.
  void RemoveObject(CRenderable* owner, void* object);
  void RenderAll();

  int Count() const;
  const std::list<Entry>& Entries() const { return entries_; }

 private:
  template <class Match>
  void RemoveIf(Match match);

  std::list<Entry> entries_;
  bool rendering_ = false;
  bool removed_while_rendering_ = false;
};

// Set by RunGame before any widget exists, deleted and cleared at its shutdown; null outside a run.
extern CRenderQueue* g_RenderQueue;
