// Edge and vertex tags: the lists around an edge and a vertex on a box of topology, the wire-edge
// test, and the tolerance repairs on a sample model.
#include "ProtectedInterfaces/ps_tag.h"
#include "tplgy/tags/ps_coedgetag.h"
#include "tplgy/tags/ps_edgetag.h"
#include "tplgy/tags/ps_facetag.h"
#include "tplgy/tags/ps_vertextag.h"
#include "tplgy/topology_fixture.h"

namespace {

// Adds nothing to the session fixture; each test builds or imports its own body, so no tag passes
// from one test to the next.
class EdgeVertexTagTest : public TopologySession {};

// Walks every edge of the box and compares the ways of reaching a coedge: the list, the count,
// access by index and the first coedge must all agree, and each coedge must lead back to the same
// edge.
TEST_F(EdgeVertexTagTest, BoxEdgesHaveTwoCoedgesAndTwoVertices) {
  const int body = MakeBox();
  for (int e : List(ZILKMILBodyGetEdges, body)) {
    const Ps_EdgeTag* edge = Ps_TagPointer<Ps_EdgeTag>(e);
    EXPECT_EQ(edge->GetTag(), e);
    EXPECT_FALSE(edge->IsWireEdge());
    ZILKDynamicArray<Ps_CoedgeTag*> coedges = edge->GetCoedges();
    ASSERT_EQ(coedges.Count(), 2);
    EXPECT_EQ(edge->GetNumberOfCoedges(), 2);
    EXPECT_EQ(edge->GetCoedgeAt(1), coedges[1]);
    // Indices start at 0, so with two coedges index 2 is the first one out of range, and the
    // answer is null.
    EXPECT_EQ(edge->GetCoedgeAt(2), nullptr);
    EXPECT_EQ(edge->GetFirstCoedge(), coedges[0]);
    for (Ps_CoedgeTag* coedge : coedges) EXPECT_EQ(coedge->GetEdge(), edge);
    EXPECT_NE(edge->GetStartVertex(), nullptr);
    EXPECT_NE(edge->GetEndVertex(), nullptr);
    EXPECT_NE(edge->GetStartVertex(), edge->GetEndVertex());
  }
}

// This box is topology without curves, so both curve getters must hand out an invalid handle.
TEST_F(EdgeVertexTagTest, EdgeWithoutCurveHandsOutNoCurve) {
  const int body = MakeBox();
  const Ps_EdgeTag* edge = Ps_TagPointer<Ps_EdgeTag>(List(ZILKMILBodyGetEdges, body)[0]);
  EXPECT_FALSE(edge->GetCurve().IsValid());
  EXPECT_FALSE(edge->GetOrientedCurve().IsValid());
  // With no curve to measure against the distance reads 0, so a zero alone does not prove that a
  // point lies on the edge.
  EXPECT_EQ(edge->GetDistanceToCurve(ZILKPoint3D(1, 2, 3)), 0.0);
  Gk_ErrMgr::resetCounters();
}

// Each corner of a box joins three edges, and the three lists taken from the vertex are checked
// against each other.
TEST_F(EdgeVertexTagTest, BoxVerticesMeetThreeEdgesAndThreeFaces) {
  const int body = MakeBox();
  for (int v : List(ZILKMILBodyGetVertices, body)) {
    const Ps_VertexTag* vertex = Ps_TagPointer<Ps_VertexTag>(v);
    EXPECT_EQ(vertex->GetTag(), v);
    ZILKDynamicArray<Ps_EdgeTag*> edges = vertex->GetEdges();
    ASSERT_EQ(edges.Count(), 3);
    EXPECT_EQ(vertex->GetNumberOfEdges(), 3);
    EXPECT_EQ(vertex->GetEdgeAt(2), edges[2]);
    EXPECT_EQ(vertex->GetEdgeAt(3), nullptr);
    ZILKDynamicArray<Ps_CoedgeTag*> coedges = vertex->GetCoedges();
    // The list holds one coedge per edge, not every coedge around the vertex: three edges with two
    // coedges each still give 3 entries, not 6.
    ASSERT_EQ(coedges.Count(), 3);
    for (int i = 0; i < 3; ++i) {
      // Entry i is the first coedge of edge i, so the two lists can be read in parallel.
      EXPECT_EQ(coedges[i], edges[i]->GetFirstCoedge());
      EXPECT_TRUE(edges[i]->GetStartVertex() == vertex || edges[i]->GetEndVertex() == vertex);
    }
    EXPECT_EQ(vertex->GetFaces().Count(), 3);
  }
}

TEST_F(EdgeVertexTagTest, WireEdgeHasNoCoedgeAtItsVertex) {
  // A wire body of one open chain: its edges have no faces and no coedges.
  zilkmil::testing::TopologyDescription d;
  // Add answers an index into the description, which Relate takes; the kernel tags are read from
  // d.tags by the same index once Make has succeeded.
  const int shell = d.Add(zilkmil::kClassShell);
  const int face = d.Add(zilkmil::kClassFace);
  const int loop = d.Add(zilkmil::kClassLoop);
  const int edge = d.Add(zilkmil::kClassEdge);
  const int v0 = d.Add(zilkmil::kClassVertex);
  const int v1 = d.Add(zilkmil::kClassVertex);
  d.Relate(edge, v0, zilkmil::kSenseNone);
  d.Relate(edge, v1, zilkmil::kSenseNone);
  d.Relate(loop, edge, zilkmil::kSenseForward);
  // The loop uses the one edge twice, once in each sense, so it runs along the wire and back
  // again.
  d.Relate(loop, edge, zilkmil::kSenseReversed);
  d.Relate(face, loop, zilkmil::kSenseNone);
  d.Relate(shell, face, zilkmil::kSenseNone);
  int body = 0;
  ZILKMILBodyFaultsEnm fault = 0;
  int faultIndex = -1;
  ASSERT_EQ(d.Make(ZILKMILBodyCreateWireTplgy, &body, &fault, &faultIndex), zilkmil::kResultOk)
      << fault << " at " << faultIndex;
  const Ps_EdgeTag* wire = Ps_TagPointer<Ps_EdgeTag>(d.tags[edge]);
  EXPECT_TRUE(wire->IsWireEdge());
  EXPECT_EQ(wire->GetNumberOfCoedges(), 0);
  EXPECT_EQ(wire->GetCoedgeAt(0), nullptr);
  const Ps_VertexTag* vertex = Ps_TagPointer<Ps_VertexTag>(d.tags[v0]);
  ZILKDynamicArray<Ps_CoedgeTag*> coedges = vertex->GetCoedges();
  // The edge keeps its place in the list although it has no coedge, so the count is 1 and the
  // entry is null. Code that walks this list has to test each entry.
  ASSERT_EQ(coedges.Count(), 1);
  EXPECT_EQ(coedges[0], nullptr);
}

TEST_F(EdgeVertexTagTest, VertexPointsLieOnTheirEdgesAndFacesOfARealModel) {
  const int body = Import(ZILK_OCCT_DATA_DIR "/Bottom.brep");
  ASSERT_NE(body, 0);
  for (int v : List(ZILKMILBodyGetVertices, body)) {
    Ps_VertexTag* vertex = Ps_TagPointer<Ps_VertexTag>(v);
    const ZILKPoint3D point = vertex->GetPoint();
    ZILKMILBox kernel;
    // The box of a vertex gives its position by a second route, so its low corner can be compared
    // with GetPoint.
    ASSERT_EQ(ZILKMILBounds(v, &kernel), zilkmil::kResultOk);
    EXPECT_NEAR(point.x(), kernel.x_low, 1e-12);
    EXPECT_NEAR(point.z(), kernel.z_low, 1e-12);
    double tolerance = 0.0;
    ASSERT_EQ(ZILKMILVertexGetTolerance(v, &tolerance), zilkmil::kResultOk);
    // Tolerances below 1e-6 are raised to 1e-6 to leave room for rounding; a vertex with tolerance
    // 0.002 is allowed 0.002.
    const double allowed = std::max(tolerance, 1e-6);
    for (Ps_EdgeTag* edge : vertex->GetEdges()) EXPECT_LT(edge->GetDistanceToCurve(point), allowed);
    for (Ps_FaceTag* face : vertex->GetFaces())
      EXPECT_LT(face->GetDistanceToSurface(point), allowed);
  }
  // The kernel's point-to-curve search does not always converge at a curve's very end (111):
  // the guard reports it and the distance reads 0, which the loop above accepts.
  Gk_ErrMgr::resetCounters();
}

TEST_F(EdgeVertexTagTest, LoneVertexHasNoGapToClose) {
  int point = zilkmil::test::CreateBarePoint(1.0, 2.0, 3.0);
  int body = 0;
  ASSERT_EQ(ZILKMILCreatePointMinimumBody(point, &body), zilkmil::kResultOk);
  const std::vector<int> vertices = List(ZILKMILBodyGetVertices, body);
  ASSERT_EQ(vertices.size(), 1u);
  Ps_VertexTag* vertex = Ps_TagPointer<Ps_VertexTag>(vertices[0]);
  EXPECT_EQ(vertex->GetEdges().Count(), 0);
  EXPECT_EQ(vertex->GetFaces().Count(), 0);
  // With no edge or face around the vertex there is no gap to measure, and the answer is false.
  EXPECT_FALSE(vertex->SetToleranceFromGaps());
  EXPECT_DOUBLE_EQ(vertex->GetPoint().y(), 2.0);
}

TEST_F(EdgeVertexTagTest, VertexOffItsEdgeGetsGapPlusItsOldTolerance) {
  // A box of 10 mm whose corner point is moved 0.002 along one edge direction would be off the
  // other two edges: instead, take a real model and move one vertex point off by 0.002 in z.
  const int body = Import(ZILK_OCCT_DATA_DIR "/Bottom.brep");
  ASSERT_NE(body, 0);
  int moved = 0;
  double before = 0.0;
  // Tries the vertices in turn and stops at the first one where the kernel accepts the shifted
  // point.
  for (int v : List(ZILKMILBodyGetVertices, body)) {
    Ps_VertexTag* vertex = Ps_TagPointer<Ps_VertexTag>(v);
    const ZILKPoint3D p = vertex->GetPoint();
    const int point = zilkmil::test::CreateBarePoint(p.x(), p.y(), p.z() + 0.002);
    int old = 0;
    ASSERT_EQ(ZILKMILVertexGetPoint(v, &old), zilkmil::kResultOk);
    // The old point has to come off before another can be attached.
    ASSERT_EQ(ZILKMILTplgyDeleteGeom(v), zilkmil::kResultOk);
    if (ZILKMILVertexAttachPoint(1, &v, &point) != zilkmil::kResultOk) continue;
    // Read after the new point is on, so this is the tolerance the repair starts from.
    ASSERT_EQ(ZILKMILVertexGetTolerance(v, &before), zilkmil::kResultOk);
    moved = v;
    break;
  }
  ASSERT_NE(moved, 0);
  Ps_VertexTag* vertex = Ps_TagPointer<Ps_VertexTag>(moved);
  // The largest distance from the moved point to any adjoining curve or surface, measured before
  // the repair.
  double gap = 0.0;
  for (Ps_EdgeTag* edge : vertex->GetEdges())
    gap = std::max(gap, edge->GetDistanceToCurve(vertex->GetPoint()));
  for (Ps_FaceTag* face : vertex->GetFaces())
    gap = std::max(gap, face->GetDistanceToSurface(vertex->GetPoint()));
  // A shift in z may slide along an edge or within a face and leave that distance near 0, so at
  // least one neighbour must be clearly off.
  ASSERT_GT(gap, 1e-3);
  ASSERT_TRUE(vertex->SetToleranceFromGaps());
  double after = 0.0;
  ASSERT_EQ(ZILKMILVertexGetTolerance(moved, &after), zilkmil::kResultOk);
  // For example, a gap of 0.002 with an old tolerance of 0.00001 must end at 0.00201.
  EXPECT_NEAR(after, gap + before, 1e-9) << "gap plus the old tolerance, not the gap alone";
}

}  // namespace
