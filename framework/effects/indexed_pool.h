// IndexedPool<T>: a fixed-capacity record pool for effects that create and
// kill many small records every frame (particles, beams, ribbon points).
//
// Every record carries 16-bit prev/next links. Live records form a doubly
// linked list in allocation order; free records a singly used stack (the
// last one freed is the first one reused). Four sentinel records after the
// usable ones anchor both lists, so the array holds capacity + 4 records and
// never grows after Init.
//
//   IndexedPool<Spark> pool;
//   pool.Init(512);
//   Spark* s = pool.Alloc();                  // null once `capacity` are live
//   for (auto i = pool.First(); i != pool.End();) {
//     auto next = pool.Next(i);               // read before freeing
//     if (pool[i].dead) pool.Free(i);
//     i = next;
//   }
//
// What it does NOT do: no construction or destruction of payloads (records
// are plain data, reused as they are), no growth, no thread safety. Freeing
// a record that is not live is ignored.
#pragma once

#include <cstdint>
#include <vector>

template <class T>
class IndexedPool {
 public:
  struct Record {
    std::uint16_t prev = 0;
    std::uint16_t next = 0;
    T data{};
  };

  // Largest capacity whose sentinels still have 16-bit indices.
  static constexpr unsigned kMaxCapacity = 0xFFFF - 4;

  // Sizes the pool and empties it: every usable record goes on the free list
  // in index order. Also the way to drop all live records at once.
  void Init(unsigned capacity) {
    if (capacity > kMaxCapacity) capacity = kMaxCapacity;
    capacity_ = capacity;
    count_ = 0;
    records_.assign(capacity + 4, Record{});
    liveHead_ = static_cast<std::uint16_t>(capacity);
    liveTail_ = static_cast<std::uint16_t>(capacity + 1);
    freeHead_ = static_cast<std::uint16_t>(capacity + 2);
    freeTail_ = static_cast<std::uint16_t>(capacity + 3);
    records_[liveHead_].next = liveTail_;
    records_[liveTail_].prev = liveHead_;
    std::uint16_t last = freeHead_;
    for (unsigned i = 0; i < capacity; ++i) {
      records_[last].next = static_cast<std::uint16_t>(i);
      records_[i].prev = kNotLive;
      last = static_cast<std::uint16_t>(i);
    }
    records_[last].next = freeTail_;
  }

  // Takes the head of the free list and appends it to the live list.
  T* Alloc() {
    if (count_ >= capacity_ || records_.empty()) return nullptr;
    const std::uint16_t i = records_[freeHead_].next;
    if (i == freeTail_) return nullptr;
    records_[freeHead_].next = records_[i].next;
    const std::uint16_t before = records_[liveTail_].prev;
    records_[i].prev = before;
    records_[i].next = liveTail_;
    records_[before].next = i;
    records_[liveTail_].prev = i;
    ++count_;
    return &records_[i].data;
  }

  // Unlinks a live record and pushes it on the free list.
  void Free(std::uint16_t i) {
    if (i >= capacity_ || records_[i].prev == kNotLive) return;
    Record& r = records_[i];
    records_[r.prev].next = r.next;
    records_[r.next].prev = r.prev;
    r.prev = kNotLive;
    r.next = records_[freeHead_].next;
    records_[freeHead_].next = i;
    --count_;
  }

  // Live records from the oldest: First() .. End(), by Next().
  std::uint16_t First() const { return records_.empty() ? 0 : records_[liveHead_].next; }
  std::uint16_t End() const { return records_.empty() ? 0 : liveTail_; }
  std::uint16_t Next(std::uint16_t i) const { return records_[i].next; }
  std::uint16_t Prev(std::uint16_t i) const { return records_[i].prev; }
  // The newest live record, or End() when none is live.
  std::uint16_t Last() const { return count_ == 0 ? End() : records_[liveTail_].prev; }

  T& operator[](std::uint16_t i) { return records_[i].data; }
  const T& operator[](std::uint16_t i) const { return records_[i].data; }

  unsigned Count() const { return count_; }
  unsigned Capacity() const { return capacity_; }
  bool Full() const { return count_ >= capacity_; }

 private:
  // Marks a record on the free list (its prev link is otherwise unused there).
  static constexpr std::uint16_t kNotLive = 0xFFFF;

  std::uint16_t liveHead_ = 0, liveTail_ = 0, freeHead_ = 0, freeTail_ = 0;
  std::vector<Record> records_;
  std::uint32_t count_ = 0;
  std::uint32_t capacity_ = 0;
};
