// zilk_hash::Table: the open-addressing buckets behind ZILKHashMap and ZILKHashList (linear
// probing, doubling growth, whole clear, iteration in bucket order).
#pragma once

#include <algorithm>
#include <cstddef>
#include <memory>
#include <type_traits>
#include <utility>

#include "zilkbase/zilk_hash.h"
#include "zilkbase/zilkbase_export.h"

namespace zilk_hash {

// The value type of a table that holds keys only: no value column is kept.
struct ZILKBASE_API NoValue {};

// One bucket: the key, its value when the table has values, and the used flag side by side, so
// that a probe finds all three in one cache line.
template <class K, class V, bool kWithValue = !std::is_same<V, NoValue>::value>
struct Bucket {
  K key = K();
  V value = V();
  bool used = false;
};

template <class K, class V>
struct Bucket<K, V, false> {
  K key = K();
  bool used = false;
};

// Buckets live in one array. There are no tombstones: removing one entry re-inserts the rest of
// its probe run (Remove), so that every probe still ends at the first free bucket.
template <class K, class V>
class Table {
 public:
  using HashFunction = HashFn<K>;
  using EqualFunction = EqualFn<K>;
  static constexpr int kDefaultBuckets = 17;
  static constexpr bool kHasValues = !std::is_same<V, NoValue>::value;

  // A table of `buckets` empty buckets. A table of 0 buckets takes no entry.
  Table(int buckets, HashFunction hash, EqualFunction equal)
      : buckets_(MakeBuckets(buckets)),
        hash_(hash),
        equal_(equal),
        bucketCount_(buckets > 0 ? buckets : 0),
        modulus_(bucketCount_) {}

  // A copy is a table of its own: its buckets do not share storage with the original's.
  Table(const Table& other)
      : buckets_(MakeBuckets(other.bucketCount_)),
        hash_(other.hash_),
        equal_(other.equal_),
        bucketCount_(other.bucketCount_),
        modulus_(other.modulus_),
        loadFactor_(other.loadFactor_),
        count_(other.count_),
        cursor_(other.cursor_) {
    std::copy(other.buckets_.get(), other.buckets_.get() + bucketCount_, buckets_.get());
  }

  Table& operator=(const Table& other) {
    if (this == &other) return *this;
    Table copy(other);
    Swap(copy);
    return *this;
  }

  void SetHashFunction(HashFunction hash) { hash_ = hash; }
  void SetEqualFunction(EqualFunction equal) { equal_ = equal; }

  int Count() const { return count_; }
  int BucketCount() const { return bucketCount_; }
  float LoadFactor() const { return loadFactor_; }

  // Bucket index of the key, -1 when absent.
  int Find(const K& key) const {
    int found, empty;
    Probe(buckets_.get(), modulus_, key, hash_, equal_, &found, &empty);
    return found;
  }

  bool Contains(const K& key) const { return Find(key) >= 0; }

  // Moves every entry into `buckets` new buckets. A count that cannot hold the entries with a
  // free bucket left is refused, so that nothing is lost.
  void Rehash(int buckets) {
    if (buckets <= count_) return;
    Buckets fresh = MakeBuckets(buckets);
    const BucketModulus modulus(buckets);
    // The stored keys are distinct: each goes to the first free bucket of its run, met in the
    // old bucket order (the order the iteration sees afterwards depends on it). Entries are
    // moved, not copied: the old buckets go away with the local afterwards.
    Slot* old = buckets_.get();
    Slot* placed = fresh.get();
    for (int i = 0; i < bucketCount_; ++i) {
      if (!old[i].used) continue;
      const int free = FirstFree(placed, modulus, old[i].key, hash_);
      if (free < 0) continue;  // cannot happen: buckets > count
      placed[free] = std::move(old[i]);
    }
    buckets_.swap(fresh);
    bucketCount_ = buckets;
    modulus_ = modulus;
  }

  // Empties the table back to 17 buckets; the iteration cursor is left as it is.
  void Clear() {
    buckets_ = MakeBuckets(kDefaultBuckets);
    bucketCount_ = kDefaultBuckets;
    modulus_ = BucketModulus(kDefaultBuckets);
    count_ = 0;
  }

  // Iteration in bucket order: ResetCursor, then Next until it answers false.
  void ResetCursor() { cursor_ = 0; }

  // Removes the key's entry; false when the key is absent. The bucket is freed, then every other
  // entry of the probe run that held it (from the free bucket before the run up to the free
  // bucket after it, wrapping) is taken out and inserted again, so that no later probe stops
  // short at the freed bucket. Removal during an iteration may move entries past the cursor.
  bool Remove(const K& key) {
    const int removed = Find(key);
    if (removed < 0) return false;
    Free(removed);
    const int buckets = bucketCount_;
    // The free bucket that opens the run: walking down from the removed bucket, wrapping.
    int start = removed;
    do {
      start = start == 0 ? buckets - 1 : start - 1;
    } while (buckets_[start].used && start != removed);
    int i = start;
    for (int step = 0; step < buckets; ++step) {
      i = i + 1 == buckets ? 0 : i + 1;
      if (i == removed) continue;
      if (!buckets_[i].used) break;
      const K movedKey = buckets_[i].key;
      const V movedValue = MovedValue(i);
      Free(i);
      (void)Put(movedKey, movedValue, false);  // the key was just freed: it goes back in
      // A growth on the way has placed every entry anew: the run is whole again.
      if (bucketCount_ != buckets) break;
    }
    return true;
  }

 protected:
  const V& ValueAt(int bucket) const { return buckets_[bucket].value; }

  // Empties one bucket: its key and value go back to their defaults (a handle lets go of its
  // object), the flag is cleared and the count drops.
  void Free(int bucket) {
    buckets_[bucket] = Slot();
    --count_;
  }

  V MovedValue(int bucket) const {
    if constexpr (kHasValues) {
      return buckets_[bucket].value;
    } else {
      return V();
    }
  }

  // Inserts when absent (true); when present, replaces the stored value if asked and answers
  // false. A table without buckets takes nothing (false).
  bool Put(const K& key, const V& value, bool replace) {
    if (bucketCount_ <= 0) return false;
    if (NeedsGrowth(count_, bucketCount_, loadFactor_)) Rehash(2 * bucketCount_);
    int found, empty;
    Probe(buckets_.get(), modulus_, key, hash_, equal_, &found, &empty);
    if (found >= 0) {
      if constexpr (kHasValues) {
        if (replace) buckets_[found].value = value;
      }
      return false;
    }
    if (empty < 0) return false;
    Slot& slot = buckets_[empty];
    slot.key = key;
    if constexpr (kHasValues) slot.value = value;
    slot.used = true;
    ++count_;
    return true;
  }

  // The next used bucket from the cursor into key (and value), false at the end.
  bool Next(K& key, V* value) {
    while (cursor_ < bucketCount_ && !buckets_[cursor_].used) ++cursor_;
    if (cursor_ >= bucketCount_) return false;
    key = buckets_[cursor_].key;
    if constexpr (kHasValues) *value = buckets_[cursor_].value;
    ++cursor_;
    return true;
  }

 private:
  using Slot = Bucket<K, V>;
  using Buckets = std::unique_ptr<Slot[]>;

  static Buckets MakeBuckets(int buckets) {
    return buckets > 0 ? std::make_unique<Slot[]>(static_cast<size_t>(buckets)) : Buckets();
  }

  // Exchanges everything with the other table (no element is copied).
  void Swap(Table& other) noexcept {
    buckets_.swap(other.buckets_);
    std::swap(hash_, other.hash_);
    std::swap(equal_, other.equal_);
    std::swap(bucketCount_, other.bucketCount_);
    std::swap(modulus_, other.modulus_);
    std::swap(loadFactor_, other.loadFactor_);
    std::swap(count_, other.count_);
    std::swap(cursor_, other.cursor_);
  }

  Buckets buckets_;
  HashFunction hash_ = nullptr;
  EqualFunction equal_ = nullptr;
  // The length of the bucket array, kept here so that a probe reads it from the table.
  int bucketCount_ = 0;
  // The remainder by bucketCount_, so that a probe's start costs no division.
  BucketModulus modulus_;
  float loadFactor_ = 0.75f;
  int count_ = 0;
  int cursor_ = 0;
};

}  // namespace zilk_hash
