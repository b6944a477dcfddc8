// Body and shell caches: sorted distinct lists, clearing, and what each slot holds for the
// body kinds.
#include "tplgy/tags/ps_shellcache.h"

#include <algorithm>
#include <vector>

#include "ProtectedInterfaces/ps_kernelcall.h"
#include "ProtectedInterfaces/ps_tag.h"
#include "connector_fixture.h"
#include "tplgy/document/ps_documenttag.h"
#include "tplgy/tag_walk.h"
#include "tplgy/tags/ps_bodycache.h"
#include "tplgy/tags/ps_bodytag.h"
#include "tplgy/tags/ps_shelltag.h"
#include "zilkmil/zilkmil_brep.h"
#include "zilktest/topology_description.h"

namespace {

std::vector<std::int64_t> Values(const ZILKPSShellCache::TagList& list) {
  return std::vector<std::int64_t>(list.begin(), list.end());
}

TEST(ShellCacheOrder, InsertSortedKeepsTheListAscendingAndDistinct) {
  ZILKPSShellCache::TagList list;
  for (std::int64_t tag : {40, 10, 30, 10, 20, 40, 50})
    (void)ZILKPSShellCache::InsertSorted(list, tag);
  EXPECT_EQ(Values(list), (std::vector<std::int64_t>{10, 20, 30, 40, 50}));
  EXPECT_FALSE(ZILKPSShellCache::InsertSorted(list, 30));
  EXPECT_TRUE(ZILKPSShellCache::InsertSorted(list, 5));
  EXPECT_EQ(list[0], 5);

  // Many tags in descending order with every tag twice: each once, ascending.
  std::vector<int> tags;
  for (int i = 200; i > 0; --i) {
    tags.push_back(i * 3);
    tags.push_back(i * 3);
  }
  const ZILKPSShellCache::TagList distinct =
      ZILKPSShellCache::Distinct(tags.data(), static_cast<int>(tags.size()));
  ASSERT_EQ(distinct.Count(), 200);
  EXPECT_TRUE(std::is_sorted(distinct.begin(), distinct.end()));
  EXPECT_EQ(ZILKPSShellCache::Distinct(nullptr, 0).Count(), 0);
}

TEST(ShellCacheOrder, ClearingAnEmptyMapLeavesSeventeenBuckets) {
  Ps_ShellCacheMap shells;
  ZILKPSShellCache::ClearCaches(shells);
  EXPECT_EQ(shells.BucketCount(), 17);
  EXPECT_EQ(shells.Count(), 0);
  Ps_BodyCacheMap bodies;
  bodies.Add(Ps_TagPointer<Ps_BodyTag>(5), new ZILKPSBodyCache);
  ZILKPSBodyCache::ClearCaches(bodies);
  EXPECT_EQ(bodies.BucketCount(), 17);
  EXPECT_EQ(bodies.Count(), 0);
}

using Caches = ConnectorSession;

// A sheet's shell holds both sides of each face: the kernel names every face twice, the shell
// tag and its cache once each, ascending.
TEST_F(Caches, SheetShellFacesAreDistinctAndAscendingWithOrWithoutCache) {
  zilkmil::testing::TopologyDescription grid = zilkmil::testing::GridDescription(3, 2);
  int sheet = 0;
  ASSERT_EQ(grid.Make(ZILKMILCreateSheetTplgy, &sheet, nullptr, nullptr), zilkmil::kResultOk);
  const Ps_BodyTag* body = Ps_TagPointer<Ps_BodyTag>(sheet);
  ASSERT_EQ(body->GetNumberOfShells(), 1);
  const Ps_ShellTag* shell = body->GetShellAt(0);
  ASSERT_NE(shell, nullptr);
  int sides = 0;
  ASSERT_EQ(ZILKMILGetFacesFromShell(Ps_TagValue(shell), &sides, nullptr, nullptr),
            zilkmil::kResultOk);
  EXPECT_EQ(sides, 12) << "both sides of six faces";

  const ZILKDynamicArray<Ps_FaceTag*> faces = shell->GetFaces();
  ASSERT_EQ(faces.Count(), 6);
  std::vector<int> uncached;
  for (Ps_FaceTag* face : faces) uncached.push_back(Ps_TagValue(face));
  EXPECT_TRUE(std::is_sorted(uncached.begin(), uncached.end()));
  EXPECT_EQ(shell->GetNumberOfFaces(), 6);
  EXPECT_EQ(shell->GetFaceAt(6), nullptr);
  EXPECT_EQ(shell->GetFaceAt(-1), nullptr);
  EXPECT_EQ(shell->GetNumberOfWireEdges(), 0);
  EXPECT_EQ(shell->GetWireEdgeAt(0), nullptr);

  Ps_DocumentTag document;
  document.SetNativeDocumentCaptive(false);
  ASSERT_TRUE(document.AppendBody(Ps_TagPointer<Ps_BodyTag>(sheet)));
  document.FillCache();
  const ZILKPSShellCache* cache = ZILKPSShellCache::Find(Ps_TagValue(shell));
  ASSERT_NE(cache, nullptr);
  ASSERT_EQ(cache->GetNumberOfFaces(), 6);
  for (int i = 0; i < 6; ++i) {
    EXPECT_EQ(cache->GetFaceAt(i), uncached[i]);
    EXPECT_EQ(Ps_TagValue(shell->GetFaceAt(i)), uncached[i]);
  }
  EXPECT_EQ(cache->GetNumberOfWireEdges(), 0);
  EXPECT_EQ(cache->GetWireEdgeAt(0), 0);

  // The body cache of a sheet: faces, its first region as the lump, its shell.
  const ZILKPSBodyCache* bodyCache = ZILKPSBodyCache::Find(sheet);
  ASSERT_NE(bodyCache, nullptr);
  EXPECT_EQ(bodyCache->GetNumberOfFaces(), 6);
  EXPECT_EQ(bodyCache->GetNumberOfLumps(), 1);
  EXPECT_EQ(bodyCache->GetNumberOfShells(), 1);
  EXPECT_EQ(bodyCache->GetNumberOfWires(), 0);
  EXPECT_EQ(bodyCache->GetNumberOfVertices(), 12);
  EXPECT_EQ(bodyCache->GetNumberOfWireVertices(), 0);
  EXPECT_EQ(bodyCache->GetNumberOfAcornVertices(), 0);
  EXPECT_EQ(bodyCache->GetFaceAt(-1), 0);
  EXPECT_EQ(bodyCache->GetFaceAt(6), 0);

  // A second filling skips what has a cache; a new document clears every cache.
  document.FillCache();
  EXPECT_EQ(ZILKPSBodyCache::Find(sheet), bodyCache);
  Ps_DocumentTag next;
  EXPECT_EQ(ZILKPSBodyCache::Find(sheet), nullptr);
  EXPECT_EQ(ZILKPSShellCache::Find(Ps_TagValue(shell)), nullptr);
}

// A wire body: wire edges and vertices in their own slots, its wire shells cached with their
// wire edges; a shell without a cache answers the kernel's wire edges all the same (the free
// edges of a body with solids have no shell cache).
TEST_F(Caches, WireBodyGetsWireShellCaches) {
  int wire = 0;
  const std::string path = tag_walk::OcctSample("edge.brep");
  ASSERT_EQ(zilkmil::ImportBrepFile(path.c_str(), &wire), zilkmil::kResultOk);
  const Ps_BodyTag* body = Ps_TagPointer<Ps_BodyTag>(wire);
  ASSERT_EQ(body->GetBodyType(), zilkmil::kBodyTypeWire);
  int n = 0;
  int* shells = nullptr;
  ASSERT_EQ(ZILKMILBodyGetShells(wire, &n, &shells), zilkmil::kResultOk);
  ASSERT_GT(n, 0);
  const int shell = shells[n - 1];
  PS_KERNEL_CALL_QUIET(ZILKMILMemoryRelease, shells);
  const int uncached = Ps_TagPointer<Ps_ShellTag>(shell)->GetNumberOfWireEdges();
  EXPECT_EQ(uncached, 1) << "no cache yet: the kernel's list";
  ASSERT_NE(Ps_TagPointer<Ps_ShellTag>(shell)->GetWireEdgeAt(0), nullptr);
  EXPECT_EQ(Ps_TagPointer<Ps_ShellTag>(shell)->GetWireEdgeAt(1), nullptr);

  Ps_DocumentTag document;
  document.SetNativeDocumentCaptive(false);
  ASSERT_TRUE(document.AppendBody(Ps_TagPointer<Ps_BodyTag>(wire)));
  document.FillCache();
  const ZILKPSBodyCache* cache = ZILKPSBodyCache::Find(wire);
  ASSERT_NE(cache, nullptr);
  EXPECT_EQ(cache->GetNumberOfEdges(), 0);
  EXPECT_GT(cache->GetNumberOfWireEdges(), 0);
  EXPECT_GT(cache->GetNumberOfWireVertices(), 0);
  EXPECT_EQ(cache->GetNumberOfVertices(), 0);
  EXPECT_EQ(cache->GetNumberOfLumps(), 0);
  ASSERT_GT(cache->GetNumberOfWires(), 0);
  int wireEdges = 0;
  for (int i = 0; i < body->GetNumberOfWires(); ++i) {
    wireEdges += body->GetWireAt(i)->GetNumberOfWireEdges();
  }
  EXPECT_EQ(wireEdges, cache->GetNumberOfWireEdges());

  // The list form leaves wires without shell caches.
  Ps_DocumentTag::ClearCaches();
  ZILKDynamicArray<Ps_BodyTag*> list;
  list.Add(Ps_TagPointer<Ps_BodyTag>(wire));
  document.FillCache(list);
  EXPECT_NE(ZILKPSBodyCache::Find(wire), nullptr);
  EXPECT_EQ(ZILKPSShellCache::Map().Count(), 0);
  EXPECT_EQ(Ps_TagPointer<Ps_ShellTag>(shell)->GetNumberOfWireEdges(), uncached);
}

}  // namespace
