// ZILKHashList: open-addressing set of keys with linear probing and doubling growth.
#pragma once

#include "zilkbase/zilk_hash_table.h"

// The key-only twin of ZILKHashMap: the same buckets, probe, growth, removal, clear and iteration
// (zilk_hash::Table), without a value column.
template <class K>
class ZILKHashList : private zilk_hash::Table<K, zilk_hash::NoValue> {
  using Base = zilk_hash::Table<K, zilk_hash::NoValue>;

 public:
  using Base::kDefaultBuckets;
  using typename Base::EqualFunction;
  using typename Base::HashFunction;

  explicit ZILKHashList(int buckets = kDefaultBuckets, HashFunction hash = nullptr,
                        EqualFunction equal = nullptr)
      : Base(buckets, hash, equal) {}

  // A copy is a set of its own: its buckets do not share storage with the original's.
  ZILKHashList(const ZILKHashList&) = default;
  ZILKHashList& operator=(const ZILKHashList&) = default;

  using Base::BucketCount;
  using Base::Clear;
  using Base::Contains;
  using Base::Count;
  using Base::Find;
  using Base::Rehash;
  using Base::Remove;
  using Base::ResetCursor;
  using Base::SetEqualFunction;
  using Base::SetHashFunction;

  // Inserts when absent; false when present (or when the set has no bucket).
  bool Insert(const K& key) { return Base::Put(key, zilk_hash::NoValue(), false); }

  void Add(const K& key) { (void)Insert(key); }

  bool GetNext(K& key) { return Base::Next(key, nullptr); }
};
