// ZILKHashList: open-addressing set of keys with linear probing and doubling growth.
#pragma once

#include "zilkbase/zilk_dynamic_array.h"
#include "zilkbase/zilk_hash.h"

// The key-only twin of ZILKHashMap: the same buckets, probe, growth, clear and iteration.
template <class K>
class ZILKHashList {
 public:
  using HashFunction = zilk_hash::HashFn<K>;
  using EqualFunction = zilk_hash::EqualFn<K>;
  static constexpr int kDefaultBuckets = 17;

  explicit ZILKHashList(int buckets = kDefaultBuckets, HashFunction hash = nullptr,
                        EqualFunction equal = nullptr)
      : keys_(buckets, K()), used_(buckets, false), hash_(hash), equal_(equal) {}

  // A copy is a set of its own: its buckets do not share storage with the original's.
  ZILKHashList(const ZILKHashList& other)
      : keys_(Duplicate(other.keys_)),
        used_(Duplicate(other.used_)),
        hash_(other.hash_),
        equal_(other.equal_),
        loadFactor_(other.loadFactor_),
        count_(other.count_),
        cursor_(other.cursor_) {}

  ZILKHashList& operator=(const ZILKHashList& other) {
    if (this == &other) return *this;
    ZILKHashList copy(other);
    keys_ = copy.keys_;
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

  int Find(const K& key) const {
    int found, empty;
    zilk_hash::Probe(keys_, used_, key, hash_, equal_, &found, &empty);
    return found;
  }

  bool Contains(const K& key) const { return Find(key) >= 0; }

  // Inserts when absent; false when present (or when the set has no bucket).
  bool Insert(const K& key) {
    if (used_.Count() <= 0) return false;
    if (zilk_hash::NeedsGrowth(count_, used_.Count(), loadFactor_)) Rehash(2 * used_.Count());
    int found, empty;
    zilk_hash::Probe(keys_, used_, key, hash_, equal_, &found, &empty);
    if (found >= 0 || empty < 0) return false;
    keys_[empty] = key;
    used_[empty] = true;
    ++count_;
    return true;
  }

  void Add(const K& key) { (void)Insert(key); }

  void Rehash(int buckets) {
    if (buckets <= count_) return;
    ZILKDynamicArray<K> keys(buckets, K());
    ZILKDynamicArray<bool> used(buckets, false);
    const int old = used_.Count();
    for (int i = 0; i < old; ++i) {
      if (!used_[i]) continue;
      int found, empty;
      zilk_hash::Probe(keys, used, keys_[i], hash_, equal_, &found, &empty);
      if (empty < 0) continue;
      keys[empty] = keys_[i];
      used[empty] = true;
    }
    keys_ = keys;
    used_ = used;
  }

  void Clear() {
    keys_ = ZILKDynamicArray<K>(kDefaultBuckets, K());
    used_ = ZILKDynamicArray<bool>(kDefaultBuckets, false);
    count_ = 0;
  }

  void ResetCursor() { cursor_ = 0; }
  bool GetNext(K& key) {
    const int buckets = used_.Count();
    while (cursor_ < buckets && !used_[cursor_]) ++cursor_;
    if (cursor_ >= buckets) return false;
    key = keys_[cursor_];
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

  ZILKDynamicArray<K> keys_;
  ZILKDynamicArray<bool> used_;
  HashFunction hash_ = nullptr;
  EqualFunction equal_ = nullptr;
  float loadFactor_ = 0.75f;
  int count_ = 0;
  int cursor_ = 0;
};
