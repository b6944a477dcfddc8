// Assembly tag: nested trees with shared parts and transforms made with the kernel's assembly
// functions, walked, collected, copied, transformed and rebuilt mirrored.
#include "tplgy/tags/ps_assemblytag.h"

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "ProtectedInterfaces/ps_kernelcall.h"
#include "connector_fixture.h"
#include "tplgy/document/ps_documenttag.h"
#include "tplgy/tag_walk.h"
#include "tplgy/tags/ps_bodycache.h"
#include "tplgy/tags/ps_bodytag.h"
#include "tplgy/tags/ps_instancetag.h"
#include "util/ps_morph.h"
#include "zilkmil/zilkmil_brep.h"
#include "zilktest/body_pieces.h"

namespace {

using zilktest::Sorted;

// The tests keep integer tags and turn them into pointers here at each use. The tag passed has to
// name an assembly, because the class is fixed in this call.
Ps_AssemblyTag* Assembly(int tag) {
  return Ps_TagPointer<Ps_AssemblyTag>(tag);
}

ZILKMorph3D Shift(double x, double y, double z) {
  return ZILKMorph3D(ZILKAffine3D(), ZILKPoint3D(x, y, z));
}

// A quarter turn about z, then a shift.
ZILKMorph3D TurnAndShift(double x, double y, double z) {
  // Each row and column has a single non-zero entry, so axes map onto axes and an axis-aligned box
  // stays axis-aligned. The exact box comparisons below depend on that.
  const double m[9] = {0, -1, 0, 1, 0, 0, 0, 0, 1};
  return ZILKMorph3D(ZILKAffine3D(m), ZILKPoint3D(x, y, z));
}

ZILKMorph3D MirrorX() {
  // Only x changes sign, so the determinant is -1: a reflection, which no rotation of the body can
  // reproduce.
  const double m[9] = {-1, 0, 0, 0, 1, 0, 0, 0, 1};
  return ZILKMorph3D(ZILKAffine3D(m), ZILKPoint3D(0, 0, 0));
}

// Keeps the order and the repeats of the list, so a test can check either. Where order is not part
// of the expectation, the result goes through Sorted first.
template <class Tag>
std::vector<int> Tags(const ZILKDynamicArray<Tag*>& list) {
  std::vector<int> tags;
  for (Tag* tag : list) tags.push_back(Ps_TagValue(tag));
  return tags;
}

// top: box A at (0,0,0) placed plainly and again shifted; sub-assembly S at (100,0,0) and again
// turned at (0,200,0). S places box B shifted by (0,0,50) and box A (shared with top).
class AssemblyTree : public ConnectorSession {
 protected:
  // The order of the Place calls fixes the component indices the tests use: in top, 0 is the plain
  // box A and 3 is the turned sub-assembly. Unfolded, the tree holds six placed bodies: A twice
  // directly, plus B and A under each of the two uses of S.
  void SetUp() override {
    ConnectorSession::SetUp();
    const std::string box = tag_walk::KernelSample("box10.brep");
    // Both imports read the same file, so A and B have equal geometry but separate tags. Tests can
    // tell them apart only by tag or by position.
    ASSERT_EQ(zilkmil::ImportBrepFile(box.c_str(), &bodyA_), zilkmil::kResultOk);
    ASSERT_EQ(zilkmil::ImportBrepFile(box.c_str(), &bodyB_), zilkmil::kResultOk);
    ASSERT_EQ(ZILKMILCreateEmptyAssembly(&sub_), zilkmil::kResultOk);
    ASSERT_EQ(ZILKMILCreateEmptyAssembly(&top_), zilkmil::kResultOk);
    Place(sub_, bodyB_, Shift(0, 0, 50));
    Place(sub_, bodyA_, ZILKMorph3D());
    Place(top_, bodyA_, ZILKMorph3D());
    Place(top_, sub_, Shift(100, 0, 0));
    Place(top_, bodyA_, Shift(-30, 0, 0));
    Place(top_, sub_, TurnAndShift(0, 200, 0));
  }

  // An instance of the part in the assembly; no transform for the identity.
  int Place(int assembly, int part, const ZILKMorph3D& morph) {
    ZILKMILInstanceDef definition;
    definition.assembly = assembly;
    definition.part = part;
    // For the identity, the definition's transform keeps its default and no transform entity is
    // made, so PartitionEntities has nothing extra to count for a plain placement.
    if (!morph.isIdentity()) {
      const ZILKMILMorphDef matrix = Ps_Morph(morph);
      EXPECT_EQ(ZILKMILCreateTransform(&matrix, &definition.transform), zilkmil::kResultOk);
    }
    int instance = 0;
    // EXPECT rather than ASSERT, since a fatal assertion returns without a value and cannot be
    // used in a function returning int.
    EXPECT_EQ(ZILKMILInstanceCreate(&definition, &instance), zilkmil::kResultOk);
    return instance;
  }

  // The boxes of every body of a tree, each carried into the top's coordinates.
  static void PlacedBoxes(int assembly, const ZILKMorph3D& carry, std::vector<ZILKBox3D>& boxes) {
    // Recurses once per assembly level and appends to the list without clearing it, so callers
    // pass an empty one. A body gives one box per placement, not one per tag: the fixture's tree
    // yields six boxes from two bodies.
    for (int i = 0; i < Assembly(assembly)->GetNumberOfComponents(); ++i) {
      const Ps_InstanceTag* instance = Assembly(assembly)->GetComponentAt(i);
      ZILKMorph3D placed = instance->GetMorph();
      // Combines the instance's own placement with that of everything above it. B is shifted by
      // (0,0,50) in S, and S by (100,0,0) in top, so that B ends up shifted by (100,0,50).
      ASSERT_TRUE(placed.Multiply(carry));
      if (instance->IsSubAssembly()) {
        PlacedBoxes(instance->GetPart(), placed, boxes);
      } else {
        boxes.push_back(Moved(instance->GetPart(), placed));
      }
    }
  }

  // The axis-aligned box of a body moved by a morph (exact for quarter turns and mirrors).
  static ZILKBox3D Moved(int body, const ZILKMorph3D& morph) {
    ZILKMILBox b;
    EXPECT_EQ(ZILKMILBounds(body, &b), zilkmil::kResultOk);
    ZILKBox3D box;
    // The three low bits of the index choose the high or low end of x, y and z: corner 5 is binary
    // 101, so it takes x_high, y_low and z_high. The box is rebuilt from moved corners because a
    // turn or mirror can exchange low and high ends.
    for (int corner = 0; corner < 8; ++corner) {
      const ZILKPoint3D p((corner & 1) ? b.x_high : b.x_low, (corner & 2) ? b.y_high : b.y_low,
                          (corner & 4) ? b.z_high : b.z_low);
      const ZILKPoint3D q = morph.applyToPoint(p);
      // The first corner starts the box as a single point, so that only moved corners determine
      // its extent.
      if (corner == 0) {
        (void)box.Set(q, q);
      } else {
        (void)box.ExtendTo(q);
      }
    }
    return box;
  }

  // Takes both lists by value because it sorts them. The order in which a tree yields its bodies
  // therefore does not matter, only where the bodies lie.
  static void ExpectSameBoxes(std::vector<ZILKBox3D> a, std::vector<ZILKBox3D> b) {
    const auto less = [](const ZILKBox3D& l, const ZILKBox3D& r) {
      for (int k = 0; k < 3; ++k) {
        // Lows closer than 1e-6 count as equal and the next axis decides, so rounding cannot
        // change the pairing. With lows (0,5,0) and (1e-12,2,0), x is a tie and y puts the second
        // box first.
        if (std::abs(l.low()[k] - r.low()[k]) > 1e-6) return l.low()[k] < r.low()[k];
      }
      // Boxes with matching lows are equivalent: neither sorts before the other, as std::sort
      // requires.
      return false;
    };
    std::sort(a.begin(), a.end(), less);
    std::sort(b.begin(), b.end(), less);
    // Has to stop here on a mismatch, since the loop below indexes both lists with the size of the
    // first.
    ASSERT_EQ(a.size(), b.size());
    for (size_t i = 0; i < a.size(); ++i) {
      for (int k = 0; k < 3; ++k) {
        EXPECT_NEAR(a[i].low()[k], b[i].low()[k], 1e-6) << "body " << i << " axis " << k;
        EXPECT_NEAR(a[i].high()[k], b[i].high()[k], 1e-6) << "body " << i << " axis " << k;
      }
    }
  }

  // Bodies, assemblies and transforms of the current partition.
  static int PartitionEntities() {
    int partition = 0;
    EXPECT_EQ(ZILKMILSessionGetCurrentPartition(&partition), zilkmil::kResultOk);
    int total = 0;
    // The three queries share one signature, so a single loop can call them all. Counting
    // transforms as well as bodies and assemblies also exposes a transform left behind by an
    // instance that was never finished.
    for (auto ask :
         {ZILKMILPartitionAskBodies, ZILKMILPartitionAskAssemblies, ZILKMILPartitionAskTransfs}) {
      int n = 0;
      int* tags = nullptr;
      EXPECT_EQ(ask(partition, &n, &tags), zilkmil::kResultOk);
      // The returned array belongs to the caller and is released here; only its length is used.
      if (tags != nullptr) PS_KERNEL_CALL_QUIET(ZILKMILMemoryRelease, tags);
      total += n;
    }
    return total;
  }

  int bodyA_ = 0, bodyB_ = 0, sub_ = 0, top_ = 0;
};

TEST_F(AssemblyTree, ComponentsAndTheirKinds) {
  Ps_AssemblyTag* top = Assembly(top_);
  ASSERT_EQ(top->GetNumberOfComponents(), 4);
  // The valid indices are 0 to 3, so these are the nearest ones outside at either end. Both give
  // null instead of failing.
  for (int index : {-1, 4}) EXPECT_EQ(top->GetComponentAt(index), nullptr);
  // Placements and sub-references split the four components by kind. Both count uses, so A and S
  // each appear twice.
  EXPECT_EQ(Tags(top->GetPlacements()).size(), 2u);
  EXPECT_EQ(Tags(top->GetSubReferences()).size(), 2u);
  const Ps_InstanceTag* plain = top->GetComponentAt(0);
  EXPECT_FALSE(plain->IsSubAssembly());
  EXPECT_EQ(Ps_TagValue(plain->GetSolid()), bodyA_);
  EXPECT_TRUE(plain->GetMorph().isIdentity());
  const Ps_InstanceTag* turned = top->GetComponentAt(3);
  EXPECT_TRUE(turned->IsSubAssembly());
  EXPECT_EQ(Ps_TagValue(turned->GetSubAssembly()), sub_);
  EXPECT_TRUE(turned->GetMorph().isEqual(TurnAndShift(0, 200, 0), 1e-12));

  EXPECT_TRUE(top->IsAssembly());
  EXPECT_FALSE(Ps_TagPointer<Ps_BodyTag>(bodyA_)->IsAssembly());
  // The expected answer for tag 0 is true, even though it is not the tag of an assembly made here.
  EXPECT_TRUE(ZILKGenericAssemblyComponentDefinition::IsAssemblyTag(0));

  // An assembly without components gives empty results from the walks, and even index 0 is out of
  // range.
  int empty = 0;
  ASSERT_EQ(ZILKMILCreateEmptyAssembly(&empty), zilkmil::kResultOk);
  EXPECT_EQ(Assembly(empty)->GetNumberOfComponents(), 0);
  EXPECT_EQ(Assembly(empty)->GetComponentAt(0), nullptr);
  EXPECT_EQ(Assembly(empty)->GetDefinitions().Count(), 0);
  ZILKDynamicArray<Ps_BodyTag*> none;
  EXPECT_EQ(Assembly(empty)->GetSolids(none).Count(), 0);
}

// The collectors walk a chain of 20,000 assemblies to its bottom, each level once.
TEST_F(AssemblyTree, CollectorsWalkADeepChainToItsBottom) {
  constexpr int kDepth = 20000;
  int top = 0;
  ASSERT_EQ(ZILKMILCreateEmptyAssembly(&top), zilkmil::kResultOk);
  int above = top;
  // Starts at 1 because top is already the first level. The loop adds 19,999 assemblies below it,
  // and afterwards above names the deepest one, which receives the only body.
  for (int level = 1; level < kDepth; ++level) {
    int sub = 0;
    ASSERT_EQ(ZILKMILCreateEmptyAssembly(&sub), zilkmil::kResultOk);
    Place(above, sub, Shift(1, 0, 0));
    above = sub;
  }
  Place(above, bodyB_, Shift(1, 0, 0));

  // The counts differ by what each collector includes. The two sub-assembly collectors leave out
  // the starting assembly and give 19,999. GetDefinitions adds the body to those, and
  // GetAssemblyTree adds the top itself, so both give 20,000.
  ZILKDynamicArray<Ps_AssemblyTag*> subs;
  Assembly(top)->GetSubAssemblies(subs);
  EXPECT_EQ(subs.Count(), kDepth - 1);
  ZILKDynamicArray<Ps_AssemblyTag*> collected;
  Ps_AssemblyTag::CollectSubAssemblies(top, collected);
  ASSERT_EQ(collected.Count(), kDepth - 1);
  // The last entry is the deepest assembly, so the order of the result is checked as well as its
  // length.
  EXPECT_EQ(Ps_TagValue(collected[kDepth - 2]), above);
  ZILKDynamicArray<Ps_BodyTag*> parts;
  Ps_AssemblyTag::CollectParts(top, parts);
  EXPECT_EQ(Tags(parts), std::vector<int>{bodyB_});
  ZILKDynamicArray<Ps_BodyTag*> solids;
  EXPECT_EQ(Tags(Assembly(top)->GetSolids(solids)), std::vector<int>{bodyB_});
  EXPECT_EQ(Assembly(top)->GetDefinitions().Count(), kDepth);
  ZILKDynamicArray<Ps_AssemblyTag*> tree;
  EXPECT_EQ(Assembly(top)->GetAssemblyTree(tree, Assembly(top)).Count(), kDepth);
  ZILKDynamicArray<int> bodies;
  ASSERT_TRUE(Ps_DocumentTag::CollectAssemblyBodies(top, bodies));
  EXPECT_EQ(std::vector<int>(bodies.begin(), bodies.end()), std::vector<int>{bodyB_});

  // The mirrored rebuild goes down the whole chain too: as many levels, one mirrored box.
  const ZILKMorph3D mirror = MirrorX();
  Ps_AssemblyTag* mirrored = Assembly(top)->ApplyReflection(&mirror);
  ASSERT_NE(mirrored, nullptr);
  ZILKDynamicArray<Ps_AssemblyTag*> rebuilt;
  Ps_AssemblyTag::CollectSubAssemblies(mirrored->GetTag(), rebuilt);
  EXPECT_EQ(rebuilt.Count(), kDepth - 1);
  ZILKDynamicArray<Ps_BodyTag*> copies;
  ASSERT_EQ(mirrored->GetSolids(copies).Count(), 1);
  EXPECT_NE(Ps_TagValue(copies[0]), bodyB_);
  // Deleting the rebuilt tree has to manage the same depth as building it.
  EXPECT_TRUE(Ps_AssemblyTag::DeleteTree(mirrored->GetTag()));
}

TEST_F(AssemblyTree, CollectorsGiveSharedPartsOnceAndRepeatsWhereTheySay) {
  Ps_AssemblyTag* top = Assembly(top_);
  const std::vector<int> both = Sorted({bodyA_, bodyB_});

  ZILKDynamicArray<Ps_BodyTag*> solids;
  EXPECT_EQ(Sorted(Tags(top->GetSolids(solids))), both);
  Ps_AssemblyTag::BodySet solidSet;
  top->GetSolids(solidSet);
  EXPECT_EQ(solidSet.Count(), 2);
  ZILKDynamicArray<Ps_BodyTag*> parts;
  Ps_AssemblyTag::CollectParts(top_, parts);
  // Compared without sorting: A comes first because it is top's first component, while B is only
  // reached through S.
  EXPECT_EQ(Tags(parts), (std::vector<int>{bodyA_, bodyB_}));
  // The list still holds two entries after a call with tag 0, so that call neither clears it nor
  // adds to it.
  Ps_AssemblyTag::CollectParts(0, parts);
  EXPECT_EQ(parts.Count(), 2);

  ZILKDynamicArray<Ps_AssemblyTag*> subs;
  // GetSubAssemblies reports one entry per use, CollectSubAssemblies one per distinct assembly.
  // The deep chain cannot show this difference, because each of its levels is used once.
  top->GetSubAssemblies(subs);
  EXPECT_EQ(Tags(subs), (std::vector<int>{sub_, sub_})) << "a twice-used sub-assembly twice";
  ZILKDynamicArray<Ps_AssemblyTag*> collected;
  Ps_AssemblyTag::CollectSubAssemblies(top_, collected);
  EXPECT_EQ(Tags(collected), (std::vector<int>{sub_}));

  // Definitions are the distinct things placed somewhere below top, so top itself is missing here
  // but present in the assembly tree that follows.
  const ZILKDynamicArray<int> definitions = top->GetDefinitions();
  EXPECT_EQ(Sorted(std::vector<int>(definitions.begin(), definitions.end())),
            Sorted({bodyA_, bodyB_, sub_}));
  ZILKDynamicArray<Ps_AssemblyTag*> tree;
  EXPECT_EQ(Sorted(Tags(top->GetAssemblyTree(tree, top))), Sorted({top_, sub_}));

  // An unrelated assembly collects only its own bodies.
  int other = 0, lone = 0;
  ASSERT_EQ(ZILKMILCreateEmptyAssembly(&other), zilkmil::kResultOk);
  const std::string box = tag_walk::KernelSample("box10.brep");
  ASSERT_EQ(zilkmil::ImportBrepFile(box.c_str(), &lone), zilkmil::kResultOk);
  Place(other, lone, Shift(1, 2, 3));
  ZILKDynamicArray<Ps_BodyTag*> own;
  EXPECT_EQ(Tags(Assembly(other)->GetSolids(own)), (std::vector<int>{lone}));

  // The document fills caches for the part bodies of its assemblies.
  Ps_DocumentTag document(true, false);
  document.SetNativeDocumentCaptive(false);
  // The assembly has to be appended before FillCache, which then reaches B through the nested S.
  // The body lone belongs to an assembly that was not appended, so it gets no cache.
  ASSERT_TRUE(document.AppendAssembly(top));
  document.FillCache();
  EXPECT_NE(ZILKPSBodyCache::Find(bodyA_), nullptr);
  EXPECT_NE(ZILKPSBodyCache::Find(bodyB_), nullptr);
  EXPECT_EQ(ZILKPSBodyCache::Find(lone), nullptr);
}

TEST_F(AssemblyTree, CopyPlacesTheSamePartsTheSameWay) {
  Ps_AssemblyTag* copy = Assembly(top_)->Copy();
  ASSERT_NE(copy, nullptr);
  ASSERT_NE(Ps_TagValue(copy), top_);
  ASSERT_EQ(copy->GetNumberOfComponents(), 4);
  for (int i = 0; i < 4; ++i) {
    // The copy shares parts with the source, including the sub-assembly S, and keeps the component
    // order. Only the instances are new.
    EXPECT_EQ(copy->GetComponentAt(i)->GetPart(), Assembly(top_)->GetComponentAt(i)->GetPart());
    EXPECT_TRUE(copy->GetComponentAt(i)->GetMorph().isEqual(
        Assembly(top_)->GetComponentAt(i)->GetMorph(), 1e-12));
  }
  // The copy's placements are its own: moving the copy leaves the source where it was.
  const ZILKMorph3D move = Shift(0, 0, 7);
  ASSERT_TRUE(copy->Apply(&move).IsSuccess());
  EXPECT_TRUE(Assembly(top_)->GetComponentAt(0)->GetMorph().isIdentity());
}

TEST_F(AssemblyTree, ApplyComposesEveryPlacementWithTheMorph) {
  std::vector<ZILKBox3D> before;
  PlacedBoxes(top_, ZILKMorph3D(), before);
  const ZILKMorph3D move = TurnAndShift(5, 6, 7);
  ASSERT_TRUE(Assembly(top_)->Apply(&move).IsSuccess());
  std::vector<ZILKBox3D> after, expected;
  // Measured from the tree after the move, while the expected boxes come from moving the earlier
  // ones directly. Agreement shows that nested bodies moved exactly once, along with the
  // sub-assembly that holds them.
  PlacedBoxes(top_, ZILKMorph3D(), after);
  for (const ZILKBox3D& box : before) {
    std::vector<ZILKBox3D> one;
    (void)one;
    ZILKBox3D moved;
    // Same corner numbering as in Moved, applied to boxes already in top's coordinates. This stays
    // exact because the morph is a quarter turn plus a shift.
    for (int corner = 0; corner < 8; ++corner) {
      const ZILKPoint3D p((corner & 1) ? box.high()[0] : box.low()[0],
                          (corner & 2) ? box.high()[1] : box.low()[1],
                          (corner & 4) ? box.high()[2] : box.low()[2]);
      const ZILKPoint3D q = move.applyToPoint(p);
      if (corner == 0) {
        (void)moved.Set(q, q);
      } else {
        (void)moved.ExtendTo(q);
      }
    }
    expected.push_back(moved);
  }
  ExpectSameBoxes(after, expected);
  // A typed null pointer selects the pointer form of Apply, which answers with an error code.
  const ZILKMorph3D* none = nullptr;
  EXPECT_EQ(Assembly(top_)->Apply(none).Code(), zilk_result::kNullArgument);
}

// The mirrored rebuild: every body of the result is a copy placed without a transform, lying
// where the source body lies in the top assembly, mirrored.
TEST_F(AssemblyTree, ApplyReflectionBakesPlacementsAndMirrorIntoBodyCopies) {
  std::vector<ZILKBox3D> source;
  PlacedBoxes(top_, ZILKMorph3D(), source);
  int bodiesBefore = 0;
  {
    int partition = 0;
    ASSERT_EQ(ZILKMILSessionGetCurrentPartition(&partition), zilkmil::kResultOk);
    int* bodies = nullptr;
    ASSERT_EQ(ZILKMILPartitionAskBodies(partition, &bodiesBefore, &bodies), zilkmil::kResultOk);
    PS_KERNEL_CALL_QUIET(ZILKMILMemoryRelease, bodies);
  }
  const ZILKMorph3D mirror = MirrorX();
  ZILPResult repair;
  Ps_AssemblyTag* mirrored = Assembly(top_)->ApplyReflection(&mirror, &repair);

  int bodiesAfter = 0;
  {
    int partition = 0;
    ASSERT_EQ(ZILKMILSessionGetCurrentPartition(&partition), zilkmil::kResultOk);
    int* bodies = nullptr;
    ASSERT_EQ(ZILKMILPartitionAskBodies(partition, &bodiesAfter, &bodies), zilkmil::kResultOk);
    PS_KERNEL_CALL_QUIET(ZILKMILMemoryRelease, bodies);
  }
  // The state checks come before FAIL, because FAIL returns from the test at once.
  if (mirrored == nullptr) {
    // A failed rebuild keeps nothing it made and leaves the source tree as it was.
    EXPECT_EQ(bodiesAfter, bodiesBefore);
    std::vector<ZILKBox3D> still;
    PlacedBoxes(top_, ZILKMorph3D(), still);
    ExpectSameBoxes(still, source);
    FAIL() << "the mirrored rebuild failed";
  }
  EXPECT_TRUE(repair.IsSuccess()) << "the healer checked the copies: " << repair.Code();
  // Two direct placements of A plus two bodies under each of the two uses of S make 2 + 2 * 2 = 6
  // copies.
  EXPECT_EQ(bodiesAfter, bodiesBefore + 6) << "one copy per placed body";

  std::vector<ZILKBox3D> expected;
  for (const ZILKBox3D& box : source) {
    // Negating x exchanges its ends, so the new low is the old high negated: a range of 100 to 110
    // becomes -110 to -100. The y and z ranges stay as they are.
    expected.push_back(ZILKBox3D(ZILKPoint3D(-box.high()[0], box.low()[1], box.low()[2]),
                                 ZILKPoint3D(-box.low()[0], box.high()[1], box.high()[2])));
  }
  std::vector<ZILKBox3D> result;
  PlacedBoxes(Ps_TagValue(mirrored), ZILKMorph3D(), result);
  ExpectSameBoxes(result, expected);
  // Every instance of the result is plain, every body a new one.
  ZILKDynamicArray<Ps_BodyTag*> copies;
  const std::vector<int> made = Tags(mirrored->GetSolids(copies));
  // GetSolids lists a shared body once, so six entries mean that no two placements in the result
  // share a copy.
  EXPECT_EQ(made.size(), 6u);
  for (int body : made) EXPECT_TRUE(body != bodyA_ && body != bodyB_);
  // The source tree is untouched.
  std::vector<ZILKBox3D> still;
  PlacedBoxes(top_, ZILKMorph3D(), still);
  ExpectSameBoxes(still, source);
}

// A rebuild or copy that fails part way keeps nothing it made and touches no source body: a
// half-built tree would silently miss bodies.
TEST_F(AssemblyTree, FailedRebuildOrCopyLeavesNothingHalfMade) {
  std::vector<ZILKBox3D> source;
  PlacedBoxes(top_, ZILKMorph3D(), source);
  const int before = PartitionEntities();
  const ZILKMorph3D mirror = MirrorX();
  struct Row {
    const char* function;
    ZILKMILResult result;
  };
  // Each row makes a different kernel call fail: copying an entity, creating an instance, or
  // transforming a body. The cleanup is thus tried with different things already made.
  for (const Row& row : {Row{"ZILKMILCopyEntity", zilkmil::kResultFailure},
                         Row{"ZILKMILInstanceCreate", zilkmil::kResultBadTransform},
                         Row{"ZILKMILBodyTransform", zilkmil::kResultFailure}}) {
    SCOPED_TRACE(row.function);
    zilkmil::test::InjectResult(row.function, row.result, 100);
    EXPECT_EQ(Assembly(top_)->ApplyReflection(&mirror), nullptr);
    // Injections are cleared before counting and before the next row, so that one row's failure
    // cannot affect the following checks.
    zilkmil::test::ClearInjections();
    EXPECT_EQ(PartitionEntities(), before);
  }
  zilkmil::test::InjectResult("ZILKMILCopyEntity", zilkmil::kResultFailure, 100);
  EXPECT_EQ(Assembly(top_)->Copy(), nullptr);
  zilkmil::test::ClearInjections();
  EXPECT_EQ(PartitionEntities(), before);

  std::vector<ZILKBox3D> still;
  PlacedBoxes(top_, ZILKMorph3D(), still);
  ExpectSameBoxes(still, source);
}

TEST_F(AssemblyTree, RemoveDeletesTheWholeTree) {
  ASSERT_TRUE(Assembly(top_)->Remove());
  int type = 0;
  // A is placed by both top and S, and S is placed twice, so the removal meets the same entities
  // repeatedly and must still succeed. Afterwards each tag has to be unknown to the kernel, shared
  // parts included.
  for (int tag : {top_, sub_, bodyA_, bodyB_}) {
    EXPECT_EQ(ZILKMILEntityGetClass(tag, &type), zilkmil::kResultNotAnEntity) << tag;
  }
}

}  // namespace
