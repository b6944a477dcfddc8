// ZILKHashMap: open-addressing map from key to value with linear probing and doubling growth.
#pragma once

#include "zilkbase/zilk_dynamic_array.h"
#include "zilkbase/zilk_hash.h"

// Buckets live in three arrays of equal length (keys, values, used flags). There are no
// tombstones and no removal of a single entry: a map is only emptied whole by Clear.
template <class K, class V>
class ZILKHashMap {
 public:
  using HashFunction = zilk_hash::HashFn<K>;
  using EqualFunction = zilk_hash::EqualFn<K>;
  static constexpr int kDefaultBuckets = 17;

  // A map of `buckets` empty buckets (17 by default). A map of 0 buckets takes no entry.
  explicit ZILKHashMap(int buckets = kDefaultBuckets, HashFunction hash = nullptr,
                       EqualFunction equal = nullptr)
      : keys_(buckets, K()),
        values_(buckets, V()),
        used_(buckets, false),
        hash_(hash),
        equal_(equal) {}

  // A copy is a map of its own: its buckets do not share storage with the original's.
  ZILKHashMap(const ZILKHashMap& other)
      : keys_(Duplicate(other.keys_)),
        values_(Duplicate(other.values_)),
        used_(Duplicate(other.used_)),
        hash_(other.hash_),
        equal_(other.equal_),
        loadFactor_(other.loadFactor_),
        count_(other.count_),
        cursor_(other.cursor_) {}

  ZILKHashMap& operator=(const ZILKHashMap& other) {
    if (this == &other) return *this;
    ZILKHashMap copy(other);
    keys_ = copy.keys_;
    values_ = copy.values_;
    used_ = copy.used_;
    hash_ = copy.hash_;
    equal_ = copy.equal_;
    loadFactor_ = copy.loadFactor_;
    count_ = copy.count_;
    cursor_ = copy.cursor_;
    return *this;
  }

  void SetHashFunction(HashFunction hash) { hash_ = hash; }
  void SetEqualFunction(EqualFunction equal) { equal_ = equal; }

  int Count() const { return count_; }
  int BucketCount() const { return used_.Count(); }
  float LoadFactor() const { return loadFactor_; }

  // Bucket index of the key, -1 when absent.
  int Find(const K& key) const {
    int found, empty;
    zilk_hash::Probe(keys_, used_, key, hash_, equal_, &found, &empty);
    return found;
  }

  bool Contains(const K& key) const { return Find(key) >= 0; }

  // Copies the stored value out; false (out value untouched) when the key is absent.
  bool Get(const K& key, V& value) const {
    const int i = Find(key);
    if (i < 0) return false;
    value = values_[i];
    return true;
  }

  // The stored value, or a default (null) value when the key is absent.
  V GetValue(const K& key) const {
    const int i = Find(key);
    return i < 0 ? V() : values_[i];
  }

  // Inserts when absent; false, with the stored value kept, when present (or when the map has
  // no bucket).
  bool Insert(const K& key, const V& value) { return Put(key, value, false); }

  // Inserts when absent; replaces the stored value when present.
  void Add(const K& key, const V& value) { (void)Put(key, value, true); }

  // Moves every entry into `buckets` new buckets. A count that cannot hold the entries with a
  // free bucket left is refused, so that nothing is lost.
  void Rehash(int buckets) {
    if (buckets <= count_) return;
    ZILKDynamicArray<K> keys(buckets, K());
    ZILKDynamicArray<V> values(buckets, V());
    ZILKDynamicArray<bool> used(buckets, false);
    const int old = used_.Count();
    for (int i = 0; i < old; ++i) {
      if (!used_[i]) continue;
      int found, empty;
      zilk_hash::Probe(keys, used, keys_[i], hash_, equal_, &found, &empty);
      if (empty < 0) continue;  // cannot happen: buckets > count
      keys[empty] = keys_[i];
      values[empty] = values_[i];
      used[empty] = true;
    }
    keys_ = keys;
    values_ = values;
    used_ = used;
  }

  // Empties the map back to 17 buckets; the iteration cursor is left as it is.
  void Clear() {
    keys_ = ZILKDynamicArray<K>(kDefaultBuckets, K());
    values_ = ZILKDynamicArray<V>(kDefaultBuckets, V());
    used_ = ZILKDynamicArray<bool>(kDefaultBuckets, false);
    count_ = 0;
  }

  // Iteration in bucket order: ResetCursor, then GetNext until it answers false.
  void ResetCursor() { cursor_ = 0; }
  bool GetNext(K& key, V& value) {
    const int buckets = used_.Count();
    while (cursor_ < buckets && !used_[cursor_]) ++cursor_;
    if (cursor_ >= buckets) return false;
    key = keys_[cursor_];
    value = values_[cursor_];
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

  bool Put(const K& key, const V& value, bool replace) {
    if (used_.Count() <= 0) return false;
    if (zilk_hash::NeedsGrowth(count_, used_.Count(), loadFactor_)) Rehash(2 * used_.Count());
    int found, empty;
    zilk_hash::Probe(keys_, used_, key, hash_, equal_, &found, &empty);
    if (found >= 0) {
      if (replace) values_[found] = value;
      return false;
    }
    if (empty < 0) return false;
    keys_[empty] = key;
    values_[empty] = value;
    used_[empty] = true;
    ++count_;
    return true;
  }

  ZILKDynamicArray<K> keys_;
  ZILKDynamicArray<V> values_;
  ZILKDynamicArray<bool> used_;
  HashFunction hash_ = nullptr;
  EqualFunction equal_ = nullptr;
  float loadFactor_ = 0.75f;
  int count_ = 0;
  int cursor_ = 0;
};
