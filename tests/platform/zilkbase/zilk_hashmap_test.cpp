// Open-addressing tables: default hashes, probing with wrap, growth, Insert vs Add, removal of
// single entries from runs of colliding keys, Clear.
#include "zilkbase/zilk_hashmap.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <map>
#include <random>
#include <vector>

#include "zilkbase/zilk_hashlist.h"
#include "zilkbase/zilk_reference_handle.h"

namespace {

TEST(ZILKHash, DefaultIntHashValues) {
  struct Case {
    int32_t key;
    int32_t hash;
  };
  const Case cases[] = {{0, 0}, {1, 594824081}, {2, 1189697323}, {17, 1788387747}, {-1, 594805658}};
  for (const Case& c : cases) EXPECT_EQ(zilk_hash::DefaultHash(c.key), c.hash) << c.key;
  EXPECT_EQ(zilk_hash::DefaultHash(static_cast<int64_t>(1)), 1495226024);
  EXPECT_EQ(zilk_hash::DefaultHash(reinterpret_cast<void*>(1)), 1495226024);
}

// The start bucket is taken by multiplications; it must be the plain remainder for every hash,
// negative ones (taken as unsigned) and the extremes included, at every bucket count a table
// reaches (17 doubled) and at odd ones a caller may ask for.
TEST(ZILKHash, BucketModulusIsThePlainRemainder) {
  std::vector<uint32_t> divisors = {1u, 2u, 3u, 7u, 1000003u, 0x7fffffffu};
  for (uint32_t d = 17; d <= 0x7fffffffu / 2; d *= 2) divisors.push_back(d);
  std::vector<uint32_t> values = {0u,          1u,          16u,         17u,        18u,
                                  0x7fffffffu, 0x80000000u, 0xfffffffeu, 0xffffffffu};
  std::mt19937 random(7);
  for (int i = 0; i < 2000; ++i) values.push_back(static_cast<uint32_t>(random()));
  for (const uint32_t d : divisors) {
    const zilk_hash::BucketModulus modulus(static_cast<int>(d));
    EXPECT_EQ(modulus.Buckets(), static_cast<int>(d));
    for (const uint32_t v : values) {
      EXPECT_EQ(modulus.Of(v), v % d) << v << " % " << d;
      EXPECT_EQ(modulus.Of(v - 1), (v - 1) % d) << v - 1 << " % " << d;
    }
  }
}

TEST(ZILKHashMap, StartBucketsOfSmallKeys) {
  ZILKHashMap<int, int> map;
  map.Add(1, 10);
  map.Add(2, 20);
  EXPECT_EQ(map.Find(1), 14);
  EXPECT_EQ(map.Find(2), 8);
  EXPECT_EQ(map.Find(3), -1);
}

int IdentityHash(const int* key) {
  return *key;
}

TEST(ZILKHashMap, CollisionInLastBucketWrapsToBucketZero) {
  ZILKHashMap<int, int> map(17, IdentityHash);
  EXPECT_TRUE(map.Insert(16, 1));
  EXPECT_TRUE(map.Insert(33, 2));  // starts at 16 too
  EXPECT_EQ(map.Find(16), 16);
  EXPECT_EQ(map.Find(33), 0);
  EXPECT_EQ(map.GetValue(33), 2);
  EXPECT_EQ(map.Find(50), -1);  // same start, probe stops at the empty bucket 1
}

TEST(ZILKHashMap, DefaultHashCollisionWrapsToo) {
  // Two keys whose default hash starts in the last of 17 buckets.
  int keys[2];
  int found = 0;
  for (int k = 0; found < 2; ++k) {
    if (static_cast<uint32_t>(zilk_hash::DefaultHash(k)) % 17u == 16u) keys[found++] = k;
  }
  ZILKHashMap<int, int> map;
  map.Add(keys[0], 1);
  map.Add(keys[1], 2);
  EXPECT_EQ(map.Find(keys[1]), 0);
  int value = 0;
  EXPECT_TRUE(map.Get(keys[1], value));
  EXPECT_EQ(value, 2);
}

TEST(ZILKHashMap, GrowsAtThe13thAnd26thEntryKeepingEveryEntry) {
  ZILKHashMap<int, int> map;
  for (int i = 0; i < 30; ++i) {
    EXPECT_TRUE(map.Insert(i * 7 + 3, i));
    const int n = i + 1;
    const int expected = n <= 12 ? 17 : n <= 25 ? 34 : 68;
    EXPECT_EQ(map.BucketCount(), expected) << "after entry " << n;
    for (int j = 0; j <= i; ++j) EXPECT_EQ(map.GetValue(j * 7 + 3), j);
  }
  EXPECT_EQ(map.Count(), 30);
}

// A growth places the entries in the old bucket order, each at the first free bucket of its run
// in the doubled table (identity hash): 50 went first to bucket 16 and 16 wrapped to bucket 0, so
// 16 is placed first in the 34 buckets and takes bucket 16, and 50 moves on to 17. The iteration
// order after a growth rests on this.
TEST(ZILKHashMap, GrowthPlacesEntriesInTheOldBucketOrder) {
  ZILKHashMap<int, int> map(17, IdentityHash);
  map.Add(50, 500);
  map.Add(16, 160);
  for (int k = 1; k <= 10; ++k) map.Add(k, k * 10);
  ASSERT_EQ(map.BucketCount(), 17);
  ASSERT_EQ(map.Find(16), 0);
  map.Add(11, 110);
  ASSERT_EQ(map.BucketCount(), 34);
  EXPECT_EQ(map.Find(16), 16);
  EXPECT_EQ(map.Find(50), 17);
  for (int k = 1; k <= 11; ++k) EXPECT_EQ(map.Find(k), k);
  map.ResetCursor();
  int key, value;
  for (const int expected : {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 16, 50}) {
    ASSERT_TRUE(map.GetNext(key, value));
    EXPECT_EQ(key, expected);
  }
  EXPECT_FALSE(map.GetNext(key, value));
}

// An assigned map takes the other's buckets, functions and count as a table of its own; its old
// buckets are released.
TEST(ZILKHashMap, AssignedMapIsItsOwn) {
  const int live = zilkArrayLiveHeaders();
  {
    ZILKHashMap<int, int> source(17, IdentityHash);
    for (int k = 0; k < 20; ++k) source.Add(k * 17, k);  // one run: only the identity hash gives it
    ZILKHashMap<int, int> target;
    for (int k = 0; k < 30; ++k) target.Add(k, k);
    target = source;
    EXPECT_EQ(target.Count(), 20);
    EXPECT_EQ(target.BucketCount(), source.BucketCount());
    for (int k = 0; k < 20; ++k) EXPECT_EQ(target.Find(k * 17), source.Find(k * 17)) << k;
    EXPECT_FALSE(target.Contains(1));
    target.Add(1000, 1);
    target = target;  // assigning itself changes nothing
    EXPECT_TRUE(target.Contains(1000));
    EXPECT_FALSE(source.Contains(1000));
  }
  EXPECT_EQ(zilkArrayLiveHeaders(), live);
}

TEST(ZILKHashMap, InsertKeepsAndAddReplaces) {
  ZILKHashMap<int, int> map;
  EXPECT_TRUE(map.Insert(5, 1));
  EXPECT_FALSE(map.Insert(5, 2));
  EXPECT_EQ(map.GetValue(5), 1);
  map.Add(5, 3);
  EXPECT_EQ(map.GetValue(5), 3);
  EXPECT_EQ(map.Count(), 1);
  int out = -1;
  EXPECT_FALSE(map.Get(6, out));
  EXPECT_EQ(out, -1);
}

TEST(ZILKHashMap, GrowthCheckRunsEvenForAPresentKey) {
  ZILKHashMap<int, int> map;
  for (int i = 0; i < 12; ++i) map.Add(i, i);
  ASSERT_EQ(map.BucketCount(), 17);
  EXPECT_FALSE(map.Insert(3, 99));  // present: refused, yet the table doubled first
  EXPECT_EQ(map.BucketCount(), 34);
  EXPECT_EQ(map.Count(), 12);
  for (int i = 0; i < 12; ++i) EXPECT_EQ(map.GetValue(i), i);
}

TEST(ZILKHashMap, ClearReturnsTo17Buckets) {
  ZILKHashMap<int, int> map;
  for (int i = 0; i < 26; ++i) map.Add(i, i);
  ASSERT_EQ(map.BucketCount(), 68);
  map.Clear();
  EXPECT_EQ(map.BucketCount(), 17);
  EXPECT_EQ(map.Count(), 0);
  EXPECT_EQ(map.Find(3), -1);
  map.Add(3, 4);
  EXPECT_EQ(map.GetValue(3), 4);
}

TEST(ZILKHashMap, IterationWalksBucketsInOrder) {
  ZILKHashMap<int, int> map;
  for (int i = 1; i <= 5; ++i) map.Add(i, i * 10);
  map.ResetCursor();
  int key, value, n = 0, lastBucket = -1;
  while (map.GetNext(key, value)) {
    EXPECT_EQ(value, key * 10);
    EXPECT_GT(map.Find(key), lastBucket);
    lastBucket = map.Find(key);
    ++n;
  }
  EXPECT_EQ(n, 5);
  EXPECT_FALSE(map.GetNext(key, value));
}

TEST(ZILKHashMap, ZeroBucketsTakeNoEntry) {
  ZILKHashMap<int, int> map(0);
  EXPECT_FALSE(map.Insert(1, 1));
  map.Add(2, 2);
  EXPECT_EQ(map.Count(), 0);
  EXPECT_EQ(map.Find(1), -1);
}

TEST(ZILKHashMap, ArrayValuesAndCopiesAreReleased) {
  const int live = zilkArrayLiveHeaders();
  {
    ZILKHashMap<int, ZILKDynamicArray<int>> map;
    for (int i = 0; i < 20; ++i) map.Add(i, ZILKDynamicArray<int>(i + 1, i));
    ZILKHashMap<int, ZILKDynamicArray<int>> copy = map;
    copy.Add(100, ZILKDynamicArray<int>());
    EXPECT_EQ(map.Count(), 20);  // the copy's buckets are its own
    EXPECT_FALSE(map.Contains(100));
    ZILKDynamicArray<int> got;
    ASSERT_TRUE(map.Get(7, got));
    EXPECT_EQ(got.Count(), 8);
    map.Clear();
    EXPECT_EQ(got.Count(), 8);  // a value held outside survives the clear
  }
  EXPECT_EQ(zilkArrayLiveHeaders(), live);
}

// Removal from runs of colliding keys (identity hash, 17 buckets): keys 3, 20, 37, 54 all start
// in bucket 3 and 4 starts in bucket 4, so they fill 3..7 in insertion order; 16, 33, 50 start in
// the last bucket and wrap into 0 and 1. Whichever entry goes, every other one is still found with
// its value and the freed place is taken by the run behind it.
TEST(ZILKHashMap, RemovalFromRunsOfCollidingKeysKeepsTheRestFindable) {
  const int keys[] = {3, 20, 37, 54, 4, 16, 33, 50};
  for (int gone : keys) {
    SCOPED_TRACE(gone);
    ZILKHashMap<int, int> map(17, IdentityHash);
    for (int k : keys) ASSERT_TRUE(map.Insert(k, k * 10));
    ASSERT_EQ(map.Find(4), 7);
    ASSERT_EQ(map.Find(50), 1);
    EXPECT_TRUE(map.Remove(gone));
    EXPECT_FALSE(map.Contains(gone));
    EXPECT_FALSE(map.Remove(gone)) << "a second removal finds nothing";
    EXPECT_EQ(map.Count(), 7);
    for (int k : keys) {
      if (k != gone) {
        EXPECT_EQ(map.GetValue(k), k * 10) << k;
      }
    }
    // The runs closed up: no used bucket is left behind a gap that a probe would stop at.
    const bool firstRun = gone == 3 || gone == 20 || gone == 37 || gone == 54 || gone == 4;
    if (gone != 4) {
      EXPECT_EQ(map.Find(4), firstRun ? 6 : 7);
    }
    // Key 7 starts in bucket 7: free once the first run closed up, still held by 4 otherwise.
    ASSERT_TRUE(map.Insert(7, 70));
    EXPECT_EQ(map.Find(7), firstRun ? 7 : 8);
    if (!firstRun) {
      EXPECT_EQ(map.Find(50), gone == 50 ? -1 : 0);
    }
    // The table takes new colliding keys again at the end of the run.
    EXPECT_TRUE(map.Insert(71, 710));
    EXPECT_EQ(map.GetValue(71), 710);
  }
}

TEST(ZILKHashMap, RemovalOfAnAbsentKeyOrFromAnEmptyTableChangesNothing) {
  ZILKHashMap<int, int> map(17, IdentityHash);
  EXPECT_FALSE(map.Remove(3));
  ZILKHashMap<int, int> none(0);
  EXPECT_FALSE(none.Remove(3));
  ASSERT_TRUE(map.Insert(3, 1));
  ASSERT_TRUE(map.Insert(20, 2));
  EXPECT_FALSE(map.Remove(37));  // same start bucket, not stored
  EXPECT_EQ(map.Count(), 2);
  EXPECT_EQ(map.Find(20), 4);
}

// A removed value is destroyed with its bucket: a handle held by the map lets go of its object at
// once, and the handles moved up the run keep theirs.
class HashCounted : public ZILKReferenceCount {
 public:
  explicit HashCounted(int* alive) : alive_(alive) { ++*alive_; }
  ~HashCounted() override { --*alive_; }

 private:
  int* alive_;
};

TEST(ZILKHashMap, RemovedValueIsReleased) {
  int alive = 0;
  {
    ZILKHashMap<int, ZILKHandle<HashCounted>> map(17, IdentityHash);
    for (int k : {3, 20, 37}) map.Add(k, ZILKHandle<HashCounted>(new HashCounted(&alive)));
    ASSERT_EQ(alive, 3);
    HashCounted* moved = map.GetValue(37).Get();
    EXPECT_TRUE(map.Remove(3));
    EXPECT_EQ(alive, 2);
    EXPECT_EQ(map.GetValue(37).Get(), moved);
    EXPECT_EQ(moved->GetReferenceCount(), 1) << "one holder, the map, after the move";
  }
  EXPECT_EQ(alive, 0);
}

// Insertions and removals in any order, with a hash that makes long runs and wraps, agree with a
// plain ordered map at every step; the table grows on the way.
TEST(ZILKHashMap, RandomInsertionsAndRemovalsAgreeWithAnOrderedMap) {
  ZILKHashMap<int, int> map(17, [](const int* k) { return *k % 5; });
  std::map<int, int> expected;
  std::mt19937 random(28);
  std::uniform_int_distribution<int> key(0, 60);
  for (int step = 0; step < 2000; ++step) {
    const int k = key(random);
    if (random() % 3 == 0) {
      EXPECT_EQ(map.Remove(k), expected.erase(k) == 1) << step;
    } else {
      EXPECT_EQ(map.Insert(k, step), expected.emplace(k, step).second) << step;
    }
    ASSERT_EQ(map.Count(), static_cast<int>(expected.size())) << step;
  }
  for (int k = 0; k <= 60; ++k) {
    const auto found = expected.find(k);
    int value = -1;
    EXPECT_EQ(map.Get(k, value), found != expected.end()) << k;
    if (found != expected.end()) {
      EXPECT_EQ(value, found->second) << k;
    }
  }
  EXPECT_GT(map.BucketCount(), 17);
}

TEST(ZILKHashMap, RehashRefusesTooFewBuckets) {
  ZILKHashMap<int, int> map;
  for (int i = 0; i < 5; ++i) map.Add(i, i);
  map.Rehash(5);
  EXPECT_EQ(map.BucketCount(), 17);
  map.Rehash(6);
  EXPECT_EQ(map.BucketCount(), 6);
  for (int i = 0; i < 5; ++i) EXPECT_EQ(map.GetValue(i), i);
}

struct Pair {
  int a, b;
};
int PairHash(const Pair* p) {
  return p->a;
}
bool PairEqual(const Pair* x, const Pair* y) {
  return x->a == y->a;
}

TEST(ZILKHashList, CallbacksDecideIdentity) {
  ZILKHashList<Pair> set(17, PairHash, PairEqual);
  EXPECT_TRUE(set.Insert(Pair{1, 2}));
  EXPECT_FALSE(set.Insert(Pair{1, 3}));  // equal by the callback
  EXPECT_TRUE(set.Contains(Pair{1, 99}));
  EXPECT_FALSE(set.Contains(Pair{2, 2}));
}

// A growth moves what is stored, whatever the equality in force says: two entries that a later
// equality callback calls equal both survive it, and the count stays true to the buckets.
TEST(ZILKHashList, GrowthKeepsEntriesThatALaterEqualityCallsEqual) {
  ZILKHashList<Pair> set(17, PairHash);  // equal by bytes at first
  EXPECT_TRUE(set.Insert(Pair{1, 2}));
  EXPECT_TRUE(set.Insert(Pair{1, 3}));
  set.SetEqualFunction(PairEqual);
  set.Rehash(34);
  EXPECT_EQ(set.Count(), 2);
  set.ResetCursor();
  Pair key;
  int bs = 0, n = 0;
  while (set.GetNext(key)) {
    bs += key.b;
    ++n;
  }
  EXPECT_EQ(n, 2);
  EXPECT_EQ(bs, 5);
}

TEST(ZILKHashList, GrowsClearsAndIterates) {
  ZILKHashList<void*> set;
  int objects[30];
  for (int i = 0; i < 26; ++i) EXPECT_TRUE(set.Insert(&objects[i]));
  EXPECT_EQ(set.BucketCount(), 68);
  for (int i = 0; i < 26; ++i) EXPECT_TRUE(set.Contains(&objects[i]));
  EXPECT_FALSE(set.Contains(&objects[27]));
  set.ResetCursor();
  void* key;
  int n = 0;
  while (set.GetNext(key)) ++n;
  EXPECT_EQ(n, 26);
  for (int i = 0; i < 26; i += 2) EXPECT_TRUE(set.Remove(&objects[i]));
  EXPECT_EQ(set.Count(), 13);
  for (int i = 0; i < 26; ++i) EXPECT_EQ(set.Contains(&objects[i]), i % 2 == 1) << i;
  set.Clear();
  EXPECT_EQ(set.BucketCount(), 17);
  EXPECT_EQ(set.Count(), 0);
}

}  // namespace
