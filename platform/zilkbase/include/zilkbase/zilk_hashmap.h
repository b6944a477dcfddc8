// ZILKHashMap: open-addressing map from key to value with linear probing and doubling growth.
#pragma once

#include "zilkbase/zilk_hash_table.h"

// The buckets, probe, growth, removal, clear and iteration are zilk_hash::Table's (no tombstones:
// a removal re-inserts the rest of the entry's probe run).
template <class K, class V>
class ZILKHashMap : private zilk_hash::Table<K, V> {
  using Base = zilk_hash::Table<K, V>;

 public:
  using Base::kDefaultBuckets;
  using typename Base::EqualFunction;
  using typename Base::HashFunction;

  // A map of `buckets` empty buckets (17 by default). A map of 0 buckets takes no entry.
  explicit ZILKHashMap(int buckets = kDefaultBuckets, HashFunction hash = nullptr,
                       EqualFunction equal = nullptr)
      : Base(buckets, hash, equal) {}

  // A copy is a map of its own: its buckets do not share storage with the original's.
  ZILKHashMap(const ZILKHashMap&) = default;
  ZILKHashMap& operator=(const ZILKHashMap&) = default;

  using Base::BucketCount;
  using Base::Contains;
  using Base::Count;
  // Bucket index of the key, -1 when absent.
  using Base::Find;
  using Base::LoadFactor;
  using Base::SetEqualFunction;
  using Base::SetHashFunction;
  // Moves every entry into `buckets` new buckets. A count that cannot hold the entries with a
  // free bucket left is refused, so that nothing is lost.
  using Base::Rehash;
  // Empties the map back to 17 buckets; the iteration cursor is left as it is.
  using Base::Clear;
  // Removes one entry (its value is destroyed); false when the key is absent.
  using Base::Remove;
  // Iteration in bucket order: ResetCursor, then GetNext until it answers false.
  using Base::ResetCursor;

  // Copies the stored value out; false (out value untouched) when the key is absent.
  bool Get(const K& key, V& value) const {
    const int i = Find(key);
    if (i < 0) return false;
    value = Base::ValueAt(i);
    return true;
  }

  // The stored value, or a default (null) value when the key is absent.
  V GetValue(const K& key) const {
    const int i = Find(key);
    return i < 0 ? V() : Base::ValueAt(i);
  }

  // Inserts when absent; false, with the stored value kept, when present (or when the map has
  // no bucket).
  bool Insert(const K& key, const V& value) { return Base::Put(key, value, false); }

  // Inserts when absent; replaces the stored value when present.
  void Add(const K& key, const V& value) { (void)Base::Put(key, value, true); }

  bool GetNext(K& key, V& value) { return Base::Next(key, &value); }
};
