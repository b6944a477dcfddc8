// zilk_hash::Table: the open-addressing buckets behind ZILKHashMap and ZILKHashList (linear
// probing, doubling growth, whole clear, iteration in bucket order).
#pragma once

#include <type_traits>
#include <utility>

#include "zilkbase/zilk_dynamic_array.h"
#include "zilkbase/zilk_hash.h"
#include "zilkbase/zilkbase_export.h"

namespace zilk_hash {

// The value type of a table that holds keys only: no value column is kept.
struct ZILKBASE_API NoValue {};

// Buckets live in arrays of equal length (keys, values when there are any, used flags). There
// are no tombstones: removing one entry re-inserts the rest of its probe run (Remove), so that
// every probe still ends at the first free bucket.
template <class K, class V>
class Table {
 public:
  using HashFunction = HashFn<K>;
  using EqualFunction = EqualFn<K>;
  static constexpr int kDefaultBuckets = 17;
  static constexpr bool kHasValues = !std::is_same<V, NoValue>::value;

  // A table of `buckets` empty buckets. A table of 0 buckets takes no entry.
  Table(int buckets, HashFunction hash, EqualFunction equal)
      : keys_(buckets, K()),
        values_(MakeValues(buckets)),
        used_(buckets, false),
        hash_(hash),
        equal_(equal),
        buckets_(used_.Count()) {}

  // A copy is a table of its own: its buckets do not share storage with the original's.
  Table(const Table& other)
      : keys_(Duplicate(other.keys_)),
        values_(DuplicateValues(other.values_)),
        used_(Duplicate(other.used_)),
        hash_(other.hash_),
        equal_(other.equal_),
        buckets_(other.buckets_),
        loadFactor_(other.loadFactor_),
        count_(other.count_),
        cursor_(other.cursor_) {}

  Table& operator=(const Table& other) {
    if (this == &other) return *this;
    Table copy(other);
    Swap(copy);
    return *this;
  }

  void SetHashFunction(HashFunction hash) { hash_ = hash; }
  void SetEqualFunction(EqualFunction equal) { equal_ = equal; }

  int Count() const { return count_; }
  int BucketCount() const { return buckets_; }
  float LoadFactor() const { return loadFactor_; }

  // Bucket index of the key, -1 when absent.
  int Find(const K& key) const {
    int found, empty;
    Probe(keys_.begin(), used_.begin(), buckets_, key, hash_, equal_, &found, &empty);
    return found;
  }

  bool Contains(const K& key) const { return Find(key) >= 0; }

  // Moves every entry into `buckets` new buckets. A count that cannot hold the entries with a
  // free bucket left is refused, so that nothing is lost.
  void Rehash(int buckets) {
    if (buckets <= count_) return;
    ZILKDynamicArray<K> keys(buckets, K());
    Values values = MakeValues(buckets);
    ZILKDynamicArray<bool> used(buckets, false);
    // The stored keys are distinct: each goes to the first free bucket of its run, met in the
    // old bucket order (the order the iteration sees afterwards depends on it).
    const bool* oldUsed = used_.begin();
    const K* oldKeys = keys_.begin();
    bool* newUsed = used.begin();
    K* newKeys = keys.begin();
    for (int i = 0; i < buckets_; ++i) {
      if (!oldUsed[i]) continue;
      const int free = FirstFree(newUsed, buckets, oldKeys[i], hash_);
      if (free < 0) continue;  // cannot happen: buckets > count
      newKeys[free] = oldKeys[i];
      if constexpr (kHasValues) values[free] = values_[i];
      newUsed[free] = true;
    }
    // The new buckets take the old ones' place: the old storage goes with the locals.
    keys_.Swap(keys);
    if constexpr (kHasValues) values_.Swap(values);
    used_.Swap(used);
    buckets_ = buckets;
  }

  // Empties the table back to 17 buckets; the iteration cursor is left as it is.
  void Clear() {
    keys_ = ZILKDynamicArray<K>(kDefaultBuckets, K());
    values_ = MakeValues(kDefaultBuckets);
    used_ = ZILKDynamicArray<bool>(kDefaultBuckets, false);
    buckets_ = kDefaultBuckets;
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
    const int buckets = buckets_;
    // The free bucket that opens the run: walking down from the removed bucket, wrapping.
    int start = removed;
    do {
      start = start == 0 ? buckets - 1 : start - 1;
    } while (used_[start] && start != removed);
    int i = start;
    for (int step = 0; step < buckets; ++step) {
      i = i + 1 == buckets ? 0 : i + 1;
      if (i == removed) continue;
      if (!used_[i]) break;
      const K movedKey = keys_[i];
      const V movedValue = MovedValue(i);
      Free(i);
      (void)Put(movedKey, movedValue, false);
      // A growth on the way has placed every entry anew: the run is whole again.
      if (buckets_ != buckets) break;
    }
    return true;
  }

 protected:
  using Values = std::conditional_t<kHasValues, ZILKDynamicArray<V>, NoValue>;

  const V& ValueAt(int bucket) const { return values_[bucket]; }

  // Empties one bucket: its key and value go back to their defaults (a handle lets go of its
  // object), the flag is cleared and the count drops.
  void Free(int bucket) {
    keys_[bucket] = K();
    if constexpr (kHasValues) values_[bucket] = V();
    used_[bucket] = false;
    --count_;
  }

  V MovedValue(int bucket) const {
    if constexpr (kHasValues) {
      return values_[bucket];
    } else {
      return V();
    }
  }

  // Inserts when absent (true); when present, replaces the stored value if asked and answers
  // false. A table without buckets takes nothing (false).
  bool Put(const K& key, const V& value, bool replace) {
    if (buckets_ <= 0) return false;
    if (NeedsGrowth(count_, buckets_, loadFactor_)) Rehash(2 * buckets_);
    int found, empty;
    Probe(keys_.begin(), used_.begin(), buckets_, key, hash_, equal_, &found, &empty);
    if (found >= 0) {
      if constexpr (kHasValues) {
        if (replace) values_[found] = value;
      }
      return false;
    }
    if (empty < 0) return false;
    keys_[empty] = key;
    if constexpr (kHasValues) values_[empty] = value;
    used_[empty] = true;
    ++count_;
    return true;
  }

  // The next used bucket from the cursor into key (and value), false at the end.
  bool Next(K& key, V* value) {
    while (cursor_ < buckets_ && !used_[cursor_]) ++cursor_;
    if (cursor_ >= buckets_) return false;
    key = keys_[cursor_];
    if constexpr (kHasValues) *value = values_[cursor_];
    ++cursor_;
    return true;
  }

 private:
  template <class T>
  static ZILKDynamicArray<T> Duplicate(const ZILKDynamicArray<T>& source) {
    ZILKDynamicArray<T> copy(0, T());
    copy.Add(source);
    return copy;
  }

  // Exchanges everything with the other table (no element is copied).
  void Swap(Table& other) noexcept {
    keys_.Swap(other.keys_);
    if constexpr (kHasValues) values_.Swap(other.values_);
    used_.Swap(other.used_);
    std::swap(hash_, other.hash_);
    std::swap(equal_, other.equal_);
    std::swap(buckets_, other.buckets_);
    std::swap(loadFactor_, other.loadFactor_);
    std::swap(count_, other.count_);
    std::swap(cursor_, other.cursor_);
  }

  static Values MakeValues(int buckets) {
    if constexpr (kHasValues) {
      return ZILKDynamicArray<V>(buckets, V());
    } else {
      return NoValue();
    }
  }

  static Values DuplicateValues(const Values& source) {
    if constexpr (kHasValues) {
      return Duplicate(source);
    } else {
      return source;
    }
  }

  ZILKDynamicArray<K> keys_;
  Values values_;
  ZILKDynamicArray<bool> used_;
  HashFunction hash_ = nullptr;
  EqualFunction equal_ = nullptr;
  // The length of the three bucket arrays, kept here so that a probe does not ask the store.
  int buckets_ = 0;
  float loadFactor_ = 0.75f;
  int count_ = 0;
  int cursor_ = 0;
};

}  // namespace zilk_hash
