// The shared kernel queries: tag 0 is answered without asking the kernel, a tag that is gone is an
// answer and not a reported fault, and the lists of a live body are its kernel lists.
#include "ProtectedInterfaces/ps_kernelqueries.h"

#include <algorithm>

#include "connector_fixture.h"
#include "gk/gk_errmgr.h"
#include "zilktest/body_pieces.h"
#include "zilktest/heal_catalogue.h"
#include "zilktest/kernel_queries.h"

namespace {

using KernelQueries = ConnectorSession;

// A cube, and the same cube deleted: a live tag and a dead one.
struct LiveAndDead {
  int body = 0;
  int dead = 0;
};
// Builds two separate cubes and deletes the second, so dead holds a tag that once named a real
// body while body names a cube the deletion did not touch.
LiveAndDead MakeLiveAndDead() {
  LiveAndDead tags;
  tags.body = zilkmil::testing::VertexOffEdges(true);
  tags.dead = zilkmil::testing::VertexOffEdges(true);
  EXPECT_EQ(ZILKMILDeleteEntity(1, &tags.dead), zilkmil::kResultOk);
  return tags;
}

TEST_F(KernelQueries, TagZeroIsAnsweredWithoutTheKernel) {
  zilkmil::test::ClearInjections();
  Gk_ErrMgr::resetCounters();
  EXPECT_FALSE(Ps_IsAlive(0));
  EXPECT_FALSE(Ps_IsAliveInCleanUp(0));
  EXPECT_EQ(Ps_ClassOf(0), zilkmil::kClassNone);
  EXPECT_EQ(Ps_ClassOfInCleanUp(0), zilkmil::kClassNone);
  EXPECT_FALSE(Ps_IsSurface(0));
  EXPECT_FALSE(Ps_IsCurve(0));
  // The answers alone cannot show whether the kernel was asked, since a kernel that refused tag 0
  // could lead to the same false or kClassNone. The counts settle it.
  EXPECT_EQ(zilkmil::test::CallCount("ZILKMILIsEntity"), 0);
  EXPECT_EQ(zilkmil::test::CallCount("ZILKMILEntityGetClass"), 0);
  EXPECT_EQ(zilkmil::test::CallCount("ZILKMILEntityIsSurface"), 0);
  EXPECT_EQ(zilkmil::test::CallCount("ZILKMILEntityIsCurve"), 0);
  EXPECT_EQ(Gk_ErrMgr::assertionCount(), 0);
}

TEST_F(KernelQueries, ATagThatIsGoneIsAnAnswerNotAFault) {
  const LiveAndDead tags = MakeLiveAndDead();
  // Both tags must be non-zero: tag 0 is answered on its own path, and a zero in dead would let
  // the checks below pass without trying a deleted tag.
  ASSERT_NE(tags.body, 0);
  ASSERT_NE(tags.dead, 0);
  // Reset after the cubes are made and one is deleted, so the count at the end covers the queries
  // alone.
  Gk_ErrMgr::resetCounters();
  EXPECT_TRUE(Ps_IsAlive(tags.body));
  EXPECT_TRUE(Ps_IsAliveInCleanUp(tags.body));
  EXPECT_EQ(Ps_ClassOf(tags.body), zilkmil::kClassBody);
  EXPECT_EQ(Ps_ClassOfInCleanUp(tags.body), zilkmil::kClassBody);
  EXPECT_FALSE(Ps_IsAlive(tags.dead));
  EXPECT_FALSE(Ps_IsAliveInCleanUp(tags.dead));
  EXPECT_EQ(Ps_ClassOf(tags.dead), zilkmil::kClassNone);
  EXPECT_EQ(Ps_ClassOfInCleanUp(tags.dead), zilkmil::kClassNone);
  EXPECT_FALSE(Ps_IsSurface(tags.dead));
  EXPECT_FALSE(Ps_IsCurve(tags.dead));
  EXPECT_TRUE(Ps_EdgeFaces(tags.dead).empty());
  ZILKDynamicArray<int> instances;
  EXPECT_FALSE(Ps_ReferringInstances(tags.dead, instances));
  EXPECT_TRUE(instances.IsEmpty());
  EXPECT_EQ(Gk_ErrMgr::assertionCount(), 0) << "an expected answer is not reported";
}

TEST_F(KernelQueries, ASurfaceACurveAndTheListsOfABody) {
  const int body = zilkmil::testing::VertexOffEdges(true);
  ASSERT_NE(body, 0);
  const std::vector<int> faces = Ps_BodyFaces(body);
  const std::vector<int> edges = Ps_BodyEdges(body);
  // Vector equality compares order as well as content, so a list with the right faces in another
  // order fails here.
  EXPECT_EQ(faces, zilktest::FacesOfBody(body));
  EXPECT_EQ(edges, zilktest::EdgesOfBody(body));
  EXPECT_EQ(Ps_BodyVertices(body), zilktest::VerticesOfBody(body));
  // The fixed counts of a cube back up the comparisons above, which two empty lists would also
  // pass.
  EXPECT_EQ(faces.size(), 6u);
  EXPECT_EQ(edges.size(), 12u);

  const int face = faces[0];
  const int surface = zilkmil::testing::SurfaceOf(face);
  EXPECT_TRUE(Ps_IsSurface(surface));
  EXPECT_FALSE(Ps_IsCurve(surface));
  EXPECT_FALSE(Ps_IsSurface(face));
  const int edge = edges[0];
  const int curve = Ps_EdgeCurve(edge);
  ASSERT_NE(curve, 0);
  EXPECT_TRUE(Ps_IsCurve(curve));
  EXPECT_FALSE(Ps_IsSurface(curve));
  int read = 0;
  ZILKMILDomain interval;
  // read starts at 0 and curve is known to be non-zero, so equality shows that the combined query
  // filled it in with the curve Ps_EdgeCurve gave.
  EXPECT_EQ(Ps_EdgeCurveAndInterval(edge, read, interval), zilkmil::kResultOk);
  EXPECT_EQ(read, curve);
  EXPECT_LT(interval.low, interval.high);
  // A cube's edge bounds two of its faces; three edges meet at each corner.
  const std::vector<int> bounded = Ps_EdgeFaces(edge);
  EXPECT_EQ(bounded.size(), 2u);
  for (const int f : bounded) EXPECT_NE(std::find(faces.begin(), faces.end(), f), faces.end());
  EXPECT_EQ(Ps_VertexEdgeCount(Ps_BodyVertices(body)[0]), 3);
}

TEST_F(KernelQueries, DeleteIfAliveLeavesDeadTagsAlone) {
  const LiveAndDead tags = MakeLiveAndDead();
  Gk_ErrMgr::resetCounters();
  // The dead tag and 0 go first while the other cube still lives, so the check after them shows
  // that neither call deleted it. The last call then has a live tag to delete.
  Ps_DeleteIfAlive(tags.dead);
  Ps_DeleteIfAlive(0);
  EXPECT_TRUE(zilkmil::testing::Alive(tags.body));
  Ps_DeleteIfAlive(tags.body);
  EXPECT_FALSE(zilkmil::testing::Alive(tags.body));
  EXPECT_EQ(Gk_ErrMgr::assertionCount(), 0);
}

}  // namespace
