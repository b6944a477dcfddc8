// Lump, shell and instance tags on made bodies: shells of a region, indices outside the lists,
// the unhooking of a shell and an instance's placement.
#include "tplgy/tags/ps_lumptag.h"

#include "ProtectedInterfaces/ps_kernelcall.h"
#include "ProtectedInterfaces/ps_tag.h"
#include "connector_fixture.h"
#include "tplgy/tag_walk.h"
#include "tplgy/tags/ps_assemblytag.h"
#include "tplgy/tags/ps_bodytag.h"
#include "tplgy/tags/ps_instancetag.h"
#include "tplgy/tags/ps_shelltag.h"
#include "util/ps_morph.h"
#include "zilkmil/zilkmil_brep.h"
#include "zilktest/file_test_support.h"
#include "zilktest/topology_description.h"

namespace {

using RegionTags = ConnectorSession;

// Checks lump, shell and instance tags on a made box, on imported sample bodies and on a small
// assembly. Each test turns a kernel tag into its Ps_ object and walks on from there: from body to
// lump to shell and back, or from an instance to its placement and part. The unhook tests cover a
// whole shell, a shell without faces and an injected kernel refusal; the last two both answer 0.
TEST_F(RegionTags, LumpShellsAndTheShellsRegion) {
  const int box = zilkmil::testing::MakeBox();
  ASSERT_NE(box, 0);
  const Ps_LumpTag* lump = Ps_TagPointer<Ps_BodyTag>(box)->GetLumpAt(0);
  ASSERT_NE(lump, nullptr);
  EXPECT_TRUE(lump->IsSolid());
  ASSERT_EQ(lump->GetNumberOfShells(), 1);
  EXPECT_EQ(lump->GetShells().Count(), 1);
  // These are the neighbours of the only valid index, 0, one on either side.
  for (int index : {-1, 1}) EXPECT_EQ(lump->GetShellAt(index), nullptr);
  const Ps_ShellTag* shell = lump->GetShellAt(0);
  ASSERT_NE(shell, nullptr);
  EXPECT_EQ(shell->GetLump(), lump);
  EXPECT_EQ(shell->GetNumberOfFaces(), 6);

  // The exterior region is not solid.
  int n = 0;
  int* regions = nullptr;
  ASSERT_EQ(ZILKMILBodyGetLumps(box, &n, &regions), zilkmil::kResultOk);
  // GetLumpAt(0) gave a solid lump above, while the kernel's region 0 is not solid. The two index
  // spaces differ, so an index from one must not be used in the other.
  EXPECT_FALSE(Ps_TagPointer<Ps_LumpTag>(regions[0])->IsSolid());
  PS_KERNEL_CALL_QUIET(ZILKMILMemoryRelease, regions);
}

// A solid's whole shell lifted: the closed shell stays a solid, which is the body answered.
TEST_F(RegionTags, UnhookingAWholeShellAnswersTheSolidItMakes) {
  int box = 0;
  const std::string path = tag_walk::KernelSample("box10.brep");
  ASSERT_EQ(zilkmil::ImportBrepFile(path.c_str(), &box), zilkmil::kResultOk);
  Ps_ShellTag* shell = Ps_TagPointer<Ps_BodyTag>(box)->GetLumpAt(0)->GetShellAt(0);
  ASSERT_NE(shell, nullptr);
  const int made = shell->UnhookFacesToBody();
  // The answer is the tag of the body that went in, so a caller must not take it for a second
  // body.
  ASSERT_EQ(made, box);
  EXPECT_EQ(Ps_TagPointer<Ps_BodyTag>(made)->GetBodyType(), zilkmil::kBodyTypeSolid);
  EXPECT_EQ(Ps_TagPointer<Ps_BodyTag>(made)->GetNumberOfFaces(), 6);

  // A shell without faces lifts nothing.
  int wire = 0;
  const std::string edge = tag_walk::OcctSample("edge.brep");
  ASSERT_EQ(zilkmil::ImportBrepFile(edge.c_str(), &wire), zilkmil::kResultOk);
  int n = 0;
  int* shells = nullptr;
  ASSERT_EQ(ZILKMILBodyGetShells(wire, &n, &shells), zilkmil::kResultOk);
  // Guards the index n - 1 below, which would be -1 for an empty list.
  ASSERT_GT(n, 0);
  // The tag is copied out before the array that holds it is released.
  const int wireShell = shells[n - 1];
  PS_KERNEL_CALL_QUIET(ZILKMILMemoryRelease, shells);
  EXPECT_EQ(Ps_TagPointer<Ps_ShellTag>(wireShell)->UnhookFacesToBody(), 0);

  // With a count of 0 the array is not needed: null passes, since no state fails.
  EXPECT_TRUE(Ps_ShellTag::AllLocalChecksPass(nullptr, 0));
  // States 0 and 2 pass and 1 fails. With a count of 3 the failing last entry is read; with a
  // count of 2 it lies outside the range and the answer is true.
  const int states[] = {0, 2, 1};
  EXPECT_FALSE(Ps_ShellTag::AllLocalChecksPass(states, 3));
  EXPECT_TRUE(Ps_ShellTag::AllLocalChecksPass(states, 2));
}

TEST_F(RegionTags, RefusedUnhookAnswersNoBodyAndLeavesTheBody) {
  int box = 0;
  const std::string path = tag_walk::KernelSample("box10.brep");
  ASSERT_EQ(zilkmil::ImportBrepFile(path.c_str(), &box), zilkmil::kResultOk);
  Ps_ShellTag* shell = Ps_TagPointer<Ps_BodyTag>(box)->GetLumpAt(0)->GetShellAt(0);
  // Only the unhook call is made to fail. The 6 faces counted afterwards show that the refusal
  // left the box as it was.
  zilkmil::test::InjectResult("ZILKMILBodyUnhookFaces", zilkmil::kResultFailure);
  EXPECT_EQ(shell->UnhookFacesToBody(), 0) << "a refused unhook answers no body";
  EXPECT_EQ(Ps_TagPointer<Ps_BodyTag>(box)->GetNumberOfFaces(), 6);
}

TEST_F(RegionTags, InstancePlacementAndName) {
  const int box = zilkmil::testing::MakeBox();
  int assembly = 0;
  ASSERT_EQ(ZILKMILCreateEmptyAssembly(&assembly), zilkmil::kResultOk);
  const ZILKMorph3D shift(ZILKAffine3D(), ZILKPoint3D(1.5, -2.0, 3.0));
  const ZILKMILMorphDef matrix = Ps_Morph(shift);
  // The plain definition keeps its default transform, and its instance has to answer the identity.
  // Both instances share one assembly and one part.
  ZILKMILInstanceDef plain, moved;
  plain.assembly = moved.assembly = assembly;
  plain.part = moved.part = box;
  ASSERT_EQ(ZILKMILCreateTransform(&matrix, &moved.transform), zilkmil::kResultOk);
  int first = 0, second = 0;
  ASSERT_EQ(ZILKMILInstanceCreate(&plain, &first), zilkmil::kResultOk);
  ASSERT_EQ(ZILKMILInstanceCreate(&moved, &second), zilkmil::kResultOk);

  const Ps_InstanceTag* a = Ps_TagPointer<Ps_InstanceTag>(first);
  const Ps_InstanceTag* b = Ps_TagPointer<Ps_InstanceTag>(second);
  EXPECT_TRUE(a->GetMorph().isIdentity());
  EXPECT_TRUE(b->GetMorph().isEqual(shift, 1e-12));
  // Reset just before the call, so that the count read after it belongs to IsSubAssembly alone.
  Gk_ErrMgr::resetCounters();
  EXPECT_FALSE(b->IsSubAssembly());
  EXPECT_EQ(Gk_ErrMgr::assertionCount(), 0) << "a body part is no fault";
  EXPECT_EQ(Ps_TagValue(b->GetSolid()), box);
  // The instance was given no name or id, so both getters must leave the caller's string as it is.
  ZILKString name("kept");
  b->GetName(name);
  b->GetId(name);
  EXPECT_EQ(name, ZILKString("kept"));
}

}  // namespace
