// Default hash and equality of the open-addressing tables, and the probe they share.
#pragma once

#include <cstdint>
#include <cstring>
#include <type_traits>

#include "zilkbase/zilk_dynamic_array.h"

namespace zilk_hash {

// Shift-add-xor mix of a 32-bit int (Thomas Wang's integer hash, arithmetic right shifts, all
// arithmetic wrapping on 32 bits).
inline int32_t MixInt(int32_t key) {
  auto shr = [](uint32_t v, int n) {  // arithmetic right shift of the signed value
    return static_cast<uint32_t>(static_cast<int32_t>(v) >> n);
  };
  uint32_t k = static_cast<uint32_t>(key);
  k += ~(k << 15);
  k ^= shr(k, 10);
  k += k << 3;
  k ^= shr(k, 6);
  k += ~(k << 11);
  k ^= shr(k, 16);
  return static_cast<int32_t>(k);
}

// Hash of 8 bytes: both halves mixed, then combined with the same steps.
inline int32_t MixInt64(uint64_t key) {
  auto shr = [](uint32_t v, int n) { return static_cast<uint32_t>(static_cast<int32_t>(v) >> n); };
  const uint32_t a = static_cast<uint32_t>(MixInt(static_cast<int32_t>(key & 0xffffffffu)));
  const uint32_t b = static_cast<uint32_t>(MixInt(static_cast<int32_t>(key >> 32)));
  uint32_t x = a + ~(b << 15);
  x ^= shr(x, 10);
  x += x << 3;
  x ^= shr(x, 6);
  x += ~(x << 11);
  x ^= shr(x, 16);
  return static_cast<int32_t>(x);
}

// The default hash of a key: 4-byte keys by MixInt, 8-byte keys by MixInt64, other plain keys by
// folding their bytes. Keys that are not plain bytes hash to 0 without a callback (still correct
// with their operator==, only slower): give such tables a hash callback.
template <class K>
int32_t DefaultHash(const K& key) {
  if constexpr (std::is_trivially_copyable<K>::value && sizeof(K) == 4) {
    int32_t v;
    std::memcpy(&v, &key, 4);
    return MixInt(v);
  } else if constexpr (std::is_trivially_copyable<K>::value && sizeof(K) == 8) {
    uint64_t v;
    std::memcpy(&v, &key, 8);
    return MixInt64(v);
  } else if constexpr (std::is_trivially_copyable<K>::value) {
    const auto* bytes = reinterpret_cast<const unsigned char*>(&key);
    uint32_t h = 0;
    for (size_t i = 0; i < sizeof(K); ++i)
      h = static_cast<uint32_t>(MixInt(static_cast<int32_t>(h ^ bytes[i])));
    return static_cast<int32_t>(h);
  } else {
    return 0;
  }
}

// The default equality: the key's bytes for plain keys, operator== for others.
template <class K>
bool DefaultEqual(const K& a, const K& b) {
  if constexpr (std::is_trivially_copyable<K>::value) {
    return std::memcmp(&a, &b, sizeof(K)) == 0;
  } else {
    return a == b;
  }
}

template <class K>
using HashFn = int (*)(const K*);
template <class K>
using EqualFn = bool (*)(const K*, const K*);

template <class K>
int Hash(const K& key, HashFn<K> hash) {
  return hash != nullptr ? hash(&key) : DefaultHash(key);
}

template <class K>
bool Equal(const K& searched, const K& stored, EqualFn<K> equal) {
  return equal != nullptr ? equal(&searched, &stored) : DefaultEqual(searched, stored);
}

// The remainder of a hash by a bucket count, by two multiplications instead of a division
// (Lemire's fast remainder: exact for every 32-bit dividend and non-zero divisor). A division
// costs several times the look at a bucket; a table keeps one per bucket count.
class BucketModulus {
 public:
  explicit BucketModulus(int buckets = 0)
      : divisor_(buckets > 0 ? static_cast<uint32_t>(buckets) : 0u),
        magic_(divisor_ != 0 ? ~uint64_t{0} / divisor_ + 1 : 0) {}

  int Buckets() const { return static_cast<int>(divisor_); }

  // `value` % buckets.
  uint32_t Of(uint32_t value) const {
    const uint64_t fraction = magic_ * value;
    return static_cast<uint32_t>((static_cast<unsigned __int128>(fraction) * divisor_) >> 64);
  }

 private:
  uint32_t divisor_;
  uint64_t magic_;
};

// The key's start bucket: its hash, taken as unsigned, modulo the bucket count.
template <class K>
int StartBucket(const K& key, HashFn<K> hash, const BucketModulus& modulus) {
  return static_cast<int>(modulus.Of(static_cast<uint32_t>(Hash(key, hash))));
}

// Walks the buckets (each with its `key` and `used` flag) from the key's start bucket, wrapping
// from the last bucket to 0, until an empty bucket or the key. Returns the bucket holding the key
// in `found` (or -1) and the first empty bucket met in `empty` (or -1 when every bucket is used).
// The caller passes the bucket count it keeps (with its remainder), so that no probe asks the
// array store or divides.
template <class K, class B>
inline void Probe(const B* stored, const BucketModulus& modulus, const K& key, HashFn<K> hash,
                  EqualFn<K> equal, int* found, int* empty) {
  *found = -1;
  *empty = -1;
  const int buckets = modulus.Buckets();
  if (buckets <= 0) return;
  // The walk wraps by a compare, not a division per step: long walks happen where the table is
  // most full.
  int i = StartBucket(key, hash, modulus);
  for (int step = 0; step < buckets; ++step) {
    if (!stored[i].used) {
      *empty = i;
      return;
    }
    if (Equal(key, stored[i].key, equal)) {
      *found = i;
      return;
    }
    if (++i == buckets) i = 0;
  }
}

// The first empty bucket of the key's probe run, for a key known to be absent (a growth moving
// distinct keys): the same bucket Probe answers in `empty`, without comparing keys. -1 when every
// bucket is used.
template <class K, class B>
inline int FirstFree(const B* stored, const BucketModulus& modulus, const K& key, HashFn<K> hash) {
  const int buckets = modulus.Buckets();
  if (buckets <= 0) return -1;
  int i = StartBucket(key, hash, modulus);
  for (int step = 0; step < buckets; ++step) {
    if (!stored[i].used) return i;
    if (++i == buckets) i = 0;
  }
  return -1;
}

// True when one more entry would pass the load factor (the table then doubles first).
inline bool NeedsGrowth(int count, int buckets, float loadFactor) {
  return static_cast<float>(count + 1) > static_cast<float>(buckets) * loadFactor;
}

}  // namespace zilk_hash
