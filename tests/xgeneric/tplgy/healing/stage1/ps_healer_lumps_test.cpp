// The healer's disjoin of a body whose lumps clash, with and without re-instancing under a new
// assembly, and its replacement of a body by an empty assembly: the pieces keep the body's volume,
// and on any failure every instance refers to the live body it referred to before.
#include <algorithm>
#include <cmath>
#include <vector>

#include "ProtectedInterfaces/ps_kernelarray.h"
#include "ProtectedInterfaces/ps_tag.h"
#include "gk/gk_option.h"
#include "tplgy/healing/stage1/ps_healer.h"
#include "tplgy/topology_fixture.h"
#include "util/ps_optiondoc.h"
#include "zilkmil/zilkmil.h"
#include "zilktest/heal_catalogue.h"
#include "zilktest/kernel_script.h"
#include "zilktest/model_checks.h"
#include "zilktest/partition_state.h"

namespace {

std::vector<int> TlList(ZILKMILResult (*query)(int, int*, int**), int entity) {
  Ps_KernelArray<int> tags;
  EXPECT_EQ(query(entity, tags.count(), tags.out()), zilkmil::kResultOk);
  return std::vector<int>(tags.Data(), tags.Data() + tags.Count());
}

std::vector<int> TlTags(const ZILKDynamicArray<Ps_BodyTag*>& pieces) {
  std::vector<int> tags;
  for (int i = 0; i < pieces.Count(); ++i) tags.push_back(Ps_TagValue(pieces[i]));
  return tags;
}

// The part each instance refers to, in the order of the instances.
std::vector<int> TlPartsOf(const std::vector<int>& instances) {
  std::vector<int> parts;
  for (int instance : instances) {
    ZILKMILInstanceDef def;
    EXPECT_EQ(ZILKMILInstanceGetData(instance, &def), zilkmil::kResultOk);
    parts.push_back(def.part);
  }
  return parts;
}

bool TlIsLive(int entity) {
  ZILKMILLogical live = 0;
  return ZILKMILIsEntity(entity, &live) == zilkmil::kResultOk && live != 0;
}

// An assembly placing the body twice; the instances in the order they were made.
std::vector<int> TlPlaceTwice(int body, int* assembly) {
  EXPECT_EQ(ZILKMILCreateEmptyAssembly(assembly), zilkmil::kResultOk);
  std::vector<int> instances;
  for (int i = 0; i < 2; ++i) {
    ZILKMILInstanceDef placed;
    placed.part = body;
    placed.assembly = *assembly;
    int instance = 0;
    EXPECT_EQ(ZILKMILInstanceCreate(&placed, &instance), zilkmil::kResultOk);
    instances.push_back(instance);
  }
  return instances;
}

// The two-lump clashing solid with a third cube, (-5, -5, -5) to (5, 5, 5), clashing with its
// first lump.
int TlThreeClashingLumps() {
  const int body = zilkmil::testing::OverlappingLumps();
  const int cube = zilkmil::testing::VertexOffEdges(true);
  ZILKMILMorphDef shift;
  for (int k = 0; k < 3; ++k) shift.matrix[k][3] = -5.0;
  int transform = 0;
  EXPECT_EQ(ZILKMILCreateTransform(&shift, &transform), zilkmil::kResultOk);
  EXPECT_EQ(ZILKMILBodyTransform(cube, transform, 1e-6), zilkmil::kResultOk);
  const std::vector<int> regions = TlList(ZILKMILBodyGetLumps, body);
  EXPECT_EQ(ZILKMILRegionCombineBodies(regions.at(0), cube), zilkmil::kResultOk);
  return body;
}

class HealerLumpsTest : public TopologySession {};

// The two-lump clashing solid comes apart into two bodies, the second piece first and the body
// last; their volumes add up to the body's. Without re-instancing no assembly is made.
TEST_F(HealerLumpsTest, ClashingLumpsDisjoinIntoPiecesOfTheSameVolume) {
  const int body = zilkmil::testing::OverlappingLumps();
  ASSERT_NE(body, 0);
  const double volume = zilkmil::testing::Amount(body);
  const std::vector<int> assemblies = TlList(ZILKMILPartitionAskAssemblies, partition_);

  const ZILKDynamicArray<Ps_BodyTag*> pieces = Ps_Healer::DisjoinInconsistentLumps(body, false);

  const std::vector<int> tags = TlTags(pieces);
  ASSERT_EQ(tags.size(), 2u);
  EXPECT_NE(tags[0], body);
  EXPECT_EQ(tags[1], body);
  double sum = 0.0;
  for (int piece : tags) {
    EXPECT_EQ(TlList(ZILKMILBodyGetLumps, piece).size(), 2u);
    EXPECT_TRUE(zilkmil::testing::CheckRecords(piece).empty());
    sum += zilkmil::testing::Amount(piece);
  }
  EXPECT_NEAR(sum, volume, 1e-9 * volume);
  EXPECT_EQ(TlList(ZILKMILPartitionAskAssemblies, partition_), assemblies);
}

// Three clashing lumps: the pieces come second, third, then the body with the first.
TEST_F(HealerLumpsTest, ThreePiecesListedSecondThirdFirst) {
  const int body = TlThreeClashingLumps();
  ASSERT_EQ(TlList(ZILKMILBodyGetLumps, body).size(), 4u);
  const double volume = zilkmil::testing::Amount(body);

  const std::vector<int> pieces = TlTags(Ps_Healer::DisjoinInconsistentLumps(body, false));

  ASSERT_EQ(pieces.size(), 3u);
  EXPECT_LT(pieces[0], pieces[1]);
  EXPECT_EQ(pieces[2], body);
  double sum = 0.0;
  for (int piece : pieces) sum += zilkmil::testing::Amount(piece);
  EXPECT_NEAR(sum, volume, 1e-9 * volume);
}

// Bodies with nothing to disjoin, and the option that forbids any healing, give an empty list
// and leave the partition as it was; under the option the kernel is not even asked.
TEST_F(HealerLumpsTest, NothingToDisjoinGivesAnEmptyList) {
  const struct {
    const char* what;
    int (*build)();
    bool noHealing;
  } cases[] = {
      {"lumps apart", [] { return zilkmil::testing::OverlappingLumps(true); }, false},
      {"one cube", [] { return zilkmil::testing::VertexOffEdges(true); }, false},
      {"a sheet", [] { return zilkmil::testing::DuplicatedVertex(true); }, false},
      {"clashing lumps, no healing at all", [] { return zilkmil::testing::OverlappingLumps(); },
       true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const int body = c.build();
    ASSERT_NE(body, 0);
    int assembly = 0;
    TlPlaceTwice(body, &assembly);
    ASSERT_TRUE(Ps_OptionDoc::AbsolutelyNoHealing->SetValue(c.noHealing).IsSuccess());
    const zilktest::PartitionState state(partition_);
    zilktest::KernelScript script;
    EXPECT_TRUE(Ps_Healer::DisjoinInconsistentLumps(body, true).IsEmpty());
    EXPECT_TRUE(state.ExactlyAsItWas());
    if (c.noHealing) {
      EXPECT_EQ(script.Calls("ZILKMILBodyGetLumps"), 0);
      EXPECT_EQ(script.Calls("ZILKMILCheckBody"), 0);
    }
    ASSERT_TRUE(Ps_OptionDoc::AbsolutelyNoHealing->SetValue(false).IsSuccess());
  }
}

// Re-instanced: both instances of the assembly refer to one new assembly that holds one instance
// of each piece, the body's own among them.
TEST_F(HealerLumpsTest, ReinstancedPiecesReplaceTheBodyInEveryInstance) {
  const int body = zilkmil::testing::OverlappingLumps();
  ASSERT_NE(body, 0);
  int assembly = 0;
  const std::vector<int> instances = TlPlaceTwice(body, &assembly);

  const std::vector<int> pieces = TlTags(Ps_Healer::DisjoinInconsistentLumps(body, true));
  ASSERT_EQ(pieces.size(), 2u);

  const std::vector<int> parts = TlPartsOf(instances);
  ASSERT_EQ(parts.size(), 2u);
  EXPECT_EQ(parts[0], parts[1]);
  int made = parts[0];
  int madeClass = 0;
  ASSERT_EQ(ZILKMILEntityGetClass(made, &madeClass), zilkmil::kResultOk);
  EXPECT_EQ(madeClass, zilkmil::kClassAssembly);
  EXPECT_EQ(TlList(ZILKMILAssemblyGetParts, made), pieces);
  // The new assembly's instance of the body still places the body.
  const std::vector<int> own = TlList(ZILKMILPartGetReferringInstances, body);
  ASSERT_EQ(own.size(), 1u);
  ZILKMILInstanceDef def;
  ASSERT_EQ(ZILKMILInstanceGetData(own[0], &def), zilkmil::kResultOk);
  EXPECT_EQ(def.assembly, made);
  EXPECT_EQ(TlList(ZILKMILAssemblyGetParts, assembly), std::vector<int>{made});
}

// A failure anywhere in the re-instancing leaves the pieces and every instance referring to the
// live body, as before; the new assembly and its instances are gone.
TEST_F(HealerLumpsTest, FailedReinstancingLeavesTheInstancesOnTheBody) {
  for (const char* refused :
       {"ZILKMILCreateEmptyAssembly", "ZILKMILInstanceCreate", "ZILKMILInstanceReplacePart"}) {
    SCOPED_TRACE(refused);
    const int body = zilkmil::testing::OverlappingLumps();
    ASSERT_NE(body, 0);
    int assembly = 0;
    const std::vector<int> instances = TlPlaceTwice(body, &assembly);
    const std::vector<int> assemblies = TlList(ZILKMILPartitionAskAssemblies, partition_);

    zilktest::KernelScript script;
    script.Answer(refused, zilkmil::kResultFailure);
    const std::vector<int> pieces = TlTags(Ps_Healer::DisjoinInconsistentLumps(body, true));

    EXPECT_EQ(pieces.size(), 2u);
    EXPECT_EQ(TlPartsOf(instances), std::vector<int>(2, body));
    EXPECT_TRUE(TlIsLive(body));
    EXPECT_EQ(TlList(ZILKMILPartitionAskAssemblies, partition_), assemblies);
    EXPECT_EQ(TlList(ZILKMILPartGetReferringInstances, body), instances);
    for (int piece : pieces) {
      if (piece == body) continue;
      EXPECT_TRUE(TlList(ZILKMILPartGetReferringInstances, piece).empty());
    }
  }
}

// The body's second instance lies in an assembly of another partition, where the new assembly
// cannot be placed: the first instance, already re-pointed, goes back to the body with the rest.
TEST_F(HealerLumpsTest, ReinstancingFailingAfterTheFirstInstanceUndoesIt) {
  const int body = zilkmil::testing::OverlappingLumps();
  ASSERT_NE(body, 0);
  int here = 0;
  ASSERT_EQ(ZILKMILCreateEmptyAssembly(&here), zilkmil::kResultOk);
  ZILKMILInstanceDef placed;
  placed.part = body;
  placed.assembly = here;
  int first = 0;
  ASSERT_EQ(ZILKMILInstanceCreate(&placed, &first), zilkmil::kResultOk);
  // The body visits another partition to be placed there, and comes back.
  int other = 0;
  ASSERT_EQ(ZILKMILPartitionCreateEmpty(&other), zilkmil::kResultOk);
  ASSERT_EQ(ZILKMILBodyChangePartition(body, other), zilkmil::kResultOk);
  ASSERT_EQ(ZILKMILPartitionSetCurrent(other), zilkmil::kResultOk);
  int there = 0;
  ASSERT_EQ(ZILKMILCreateEmptyAssembly(&there), zilkmil::kResultOk);
  placed.assembly = there;
  int second = 0;
  ASSERT_EQ(ZILKMILInstanceCreate(&placed, &second), zilkmil::kResultOk);
  ASSERT_EQ(ZILKMILBodyChangePartition(body, partition_), zilkmil::kResultOk);
  ASSERT_EQ(ZILKMILPartitionSetCurrent(partition_), zilkmil::kResultOk);
  ASSERT_EQ(TlList(ZILKMILPartGetReferringInstances, body), (std::vector<int>{first, second}));
  const std::vector<int> assemblies = TlList(ZILKMILPartitionAskAssemblies, partition_);

  zilktest::KernelScript script;
  const std::vector<int> pieces = TlTags(Ps_Healer::DisjoinInconsistentLumps(body, true));

  EXPECT_EQ(pieces.size(), 2u);
  EXPECT_EQ(script.Calls("ZILKMILInstanceReplacePart"), 2);
  EXPECT_EQ(TlPartsOf({first, second}), std::vector<int>(2, body));
  EXPECT_EQ(TlList(ZILKMILPartitionAskAssemblies, partition_), assemblies);
}

// Replaced by an assembly: every instance refers to one new empty assembly and the body is gone.
// A body nothing instances is deleted too.
TEST_F(HealerLumpsTest, BodyReplacedByAnEmptyAssemblyInEveryInstance) {
  int assembly = 0;
  const int cube = zilkmil::testing::InstancedTwice(false, &assembly);
  ASSERT_NE(cube, 0);
  const std::vector<int> instances = TlList(ZILKMILPartGetReferringInstances, cube);
  ASSERT_EQ(instances.size(), 2u);

  Ps_Healer healer(cube);
  EXPECT_TRUE(healer.ReplacePartByAssembly());

  EXPECT_FALSE(TlIsLive(cube));
  const std::vector<int> parts = TlPartsOf(instances);
  EXPECT_EQ(parts[0], parts[1]);
  EXPECT_NE(parts[0], cube);
  EXPECT_TRUE(TlList(ZILKMILAssemblyGetParts, parts[0]).empty());

  const int alone = zilkmil::testing::VertexOffEdges(true);
  Ps_Healer other(alone);
  EXPECT_TRUE(other.ReplacePartByAssembly());
  EXPECT_FALSE(TlIsLive(alone));
}

// All or nothing: whichever step fails, after both instances were re-pointed or before, the
// partition is exactly as it was and both instances refer to the live body.
TEST_F(HealerLumpsTest, FailedReplacementLeavesEverythingAsItWas) {
  for (const char* refused :
       {"ZILKMILCreateEmptyAssembly", "ZILKMILInstanceReplacePart", "ZILKMILDeleteEntity"}) {
    SCOPED_TRACE(refused);
    int assembly = 0;
    const int cube = zilkmil::testing::InstancedTwice(false, &assembly);
    ASSERT_NE(cube, 0);
    const std::vector<int> instances = TlList(ZILKMILPartGetReferringInstances, cube);
    const zilktest::PartitionState state(partition_);

    Ps_Healer healer(cube);
    zilktest::KernelScript script;
    script.Answer(refused, zilkmil::kResultFailure);
    EXPECT_FALSE(healer.ReplacePartByAssembly());

    EXPECT_TRUE(state.ExactlyAsItWas());
    EXPECT_TRUE(TlIsLive(cube));
    EXPECT_EQ(TlPartsOf(instances), std::vector<int>(2, cube));
  }
}

// With rollback off no milestone takes the work back: the instances already re-pointed are put
// back by hand and the new assembly goes, so that the partition ends as it was all the same.
TEST_F(HealerLumpsTest, WithRollbackOffTheInstancesArePutBackByHand) {
  {
    SCOPED_TRACE("replaced by an assembly, the body's deletion refused");
    int assembly = 0;
    const int cube = zilkmil::testing::InstancedTwice(false, &assembly);
    ASSERT_NE(cube, 0);
    const std::vector<int> instances = TlList(ZILKMILPartGetReferringInstances, cube);
    const zilktest::PartitionState state(partition_);
    Ps_Healer healer(cube);
    zilktest::KernelScript script;
    script.Answer("ZILKMILSessionGetRollbackStatus", zilkmil::kResultFailure, 100);
    script.Answer("ZILKMILDeleteEntity", zilkmil::kResultFailure);
    EXPECT_FALSE(healer.ReplacePartByAssembly());
    EXPECT_EQ(script.Calls("ZILKMILPartitionMakeMilestone"), 0);
    EXPECT_EQ(script.Calls("ZILKMILInstanceReplacePart"), 4);
    EXPECT_TRUE(state.ExactlyAsItWas());
    EXPECT_EQ(TlPartsOf(instances), std::vector<int>(2, cube));
  }
  {
    SCOPED_TRACE("re-instanced pieces, an instance of a piece refused");
    const int body = zilkmil::testing::OverlappingLumps();
    ASSERT_NE(body, 0);
    int assembly = 0;
    const std::vector<int> instances = TlPlaceTwice(body, &assembly);
    const std::vector<int> assemblies = TlList(ZILKMILPartitionAskAssemblies, partition_);
    zilktest::KernelScript script;
    script.Answer("ZILKMILSessionGetRollbackStatus", zilkmil::kResultFailure, 100);
    script.Answer("ZILKMILInstanceCreate", zilkmil::kResultFailure);
    EXPECT_EQ(Ps_Healer::DisjoinInconsistentLumps(body, true).Count(), 2);
    EXPECT_EQ(TlPartsOf(instances), std::vector<int>(2, body));
    EXPECT_EQ(TlList(ZILKMILPartitionAskAssemblies, partition_), assemblies);
  }
}

}  // namespace
