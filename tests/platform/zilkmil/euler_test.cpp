// Topological edits: edge collapse, face and loop deletion, reversal, tolerances.
#include <algorithm>

#include "zilktest/session_fixture.h"
#include "zilktest/topology_description.h"

using namespace zilkmil;
using zilkmil::testing::BoxDescription;
using zilkmil::testing::GridDescription;
using zilkmil::testing::TopologyDescription;

// Each test makes a body from a description, runs one kind of edit on it and reads the outcome
// back through tag lists, edge ends or a dump of the whole partition. Tags are kept across an edit
// on purpose: the checks rest on which ones die and which go on naming the same entity.
class ZilkmilEuler : public ZilkmilSession {
 protected:
  // The same description gives a solid or a sheet, by the create type passed. A failed make is
  // reported but does not stop the test, so the body returned is then not fit for use.
  int Make(TopologyDescription d, bool solid = true) {
    int body = 0;
    EXPECT_EQ(
        d.Make(solid ? ZILKMILCreateSolidTplgy : ZILKMILCreateSheetTplgy, &body, nullptr, nullptr),
        kResultOk);
    return body;
  }
  // The pair keeps the edge's own direction, start first, which is what the reversal and etching
  // tests compare. A forward coedge runs from first to second.
  static std::pair<int, int> Ends(int edge) {
    int v[2] = {0, 0};
    EXPECT_EQ(ZILKMILEdgeGetVertices(edge, v), kResultOk);
    return {v[0], v[1]};
  }
  // Asks about a tag that may be dead already: the call itself must succeed either way, and only
  // the logical tells the two apart.
  static bool Alive(int tag) {
    ZILKMILLogical alive = 0;
    EXPECT_EQ(ZILKMILIsEntity(tag, &alive), kResultOk);
    return alive != 0;
  }
};

// A box has 12 edges and 8 vertices, so one collapse leaves 11 and 7, and the two faces that met
// at the edge go from four edges to three.
TEST_F(ZilkmilEuler, MergeRemovesTheVertexPassedAndKeepsTheOther) {
  const int body = Make(BoxDescription());
  const int edge = TagList(ZILKMILBodyGetEdges, body)[0];
  const auto [gone, kept] = Ends(edge);
  // The faces and the edges at the vertex are read before the merge, since afterwards both tags
  // asked here are dead.
  const std::vector<int> faces = TagList(ZILKMILEdgeGetFaces, edge);
  // The lambda fits the four-argument call to the count-and-array form TagList takes, and passes
  // null for the orientations.
  const std::vector<int> moving = TagList(
      [](int v, int* n, int** e) { return ZILKMILVertexGetOrientedEdges(v, n, e, nullptr); }, gone);

  ASSERT_EQ(ZILKMILEdgeEulerMergeVertices(edge, gone), kResultOk);
  EXPECT_FALSE(Alive(edge));
  EXPECT_FALSE(Alive(gone));
  EXPECT_TRUE(Alive(kept));
  EXPECT_EQ(TagList(ZILKMILBodyGetEdges, body).size(), 11u);
  EXPECT_EQ(TagList(ZILKMILBodyGetVertices, body).size(), 7u);
  for (int face : faces) EXPECT_EQ(TagList(ZILKMILFaceGetEdges, face).size(), 3u);
  for (int e : moving) {
    // The collapsed edge is among those at its vertex, and being dead it has no ends to read.
    if (e == edge) continue;
    const auto [a, b] = Ends(e);
    EXPECT_TRUE(a == kept || b == kept) << "edge " << e << " moved to the kept vertex";
  }
  // Loops still join end to end.
  for (int face : faces) {
    const std::vector<int> coedges =
        TagList(ZILKMILLoopGetCoedges, TagList(ZILKMILFaceGetLoops, face)[0]);
    // The modulo pairs the last coedge with the first, so the closing joint of the loop is checked
    // too.
    for (size_t i = 0; i < coedges.size(); ++i) {
      ZILKMILLogical f = 0, g = 0;
      ASSERT_EQ(ZILKMILCoedgeIsForward(coedges[i], &f), kResultOk);
      ASSERT_EQ(ZILKMILCoedgeIsForward(coedges[(i + 1) % coedges.size()], &g), kResultOk);
      const auto e1 = Ends(OneTag(ZILKMILCoedgeGetEdge, coedges[i]));
      const auto e2 = Ends(OneTag(ZILKMILCoedgeGetEdge, coedges[(i + 1) % coedges.size()]));
      // A coedge leaves by its edge's second vertex if forward and by the first if not, and the
      // next one enters by the opposite rule; both must name the same vertex.
      EXPECT_EQ(f ? e1.second : e1.first, g ? e2.first : e2.second);
    }
  }
}

TEST_F(ZilkmilEuler, RefusedMergesChangeNothing) {
  const int body = Make(BoxDescription());
  const std::vector<int> edges = TagList(ZILKMILBodyGetEdges, body);
  const auto [a, b] = Ends(edges[0]);
  int foreign = 0;
  // Finds a live vertex of the same body that is not an end of the first edge, so that the refusal
  // is about the edge and not about a bad tag.
  for (int e : edges) {
    const auto [c, d] = Ends(e);
    for (int v : {c, d})
      if (v != a && v != b) foreign = v;
  }
  // One dump covers all three refusals below: a write by any one of them would show in the
  // comparison.
  const std::string before = test::DumpPartition(partition_);
  EXPECT_EQ(ZILKMILEdgeEulerMergeVertices(edges[0], foreign), kResultVertexNotOfEdge);
  EXPECT_EQ(ZILKMILEdgeEulerMergeVertices(edges[0], body), kResultWrongEntityType);
  EXPECT_EQ(ZILKMILEdgeEulerMergeVertices(999999, a), kResultNotAnEntity);
  EXPECT_EQ(test::DumpPartition(partition_), before);

  // Collapse a triangle's edges until an edge closes on one vertex.
  const int tri = Make(zilkmil::testing::FacesDescription({{0, 1, 2}}), false);
  // The edges are listed anew after each merge, as the collapsed one is gone: three, then two,
  // then one. The last has the same vertex at both ends, which leaves no other vertex to merge
  // into.
  std::vector<int> tri_edges = TagList(ZILKMILBodyGetEdges, tri);
  ASSERT_EQ(ZILKMILEdgeEulerMergeVertices(tri_edges[0], Ends(tri_edges[0]).first), kResultOk);
  tri_edges = TagList(ZILKMILBodyGetEdges, tri);
  ASSERT_EQ(tri_edges.size(), 2u);
  ASSERT_EQ(ZILKMILEdgeEulerMergeVertices(tri_edges[0], Ends(tri_edges[0]).first), kResultOk);
  tri_edges = TagList(ZILKMILBodyGetEdges, tri);
  ASSERT_EQ(tri_edges.size(), 1u);
  EXPECT_EQ(ZILKMILEdgeEulerMergeVertices(tri_edges[0], Ends(tri_edges[0]).first),
            kResultEdgeIsClosed);
  ZILKMILEdgeTypeDef type;
  ASSERT_EQ(ZILKMILEdgeGetType(tri_edges[0], &type), kResultOk);
  EXPECT_EQ(type.kind, kEdgeKindClosed);
}

TEST_F(ZilkmilEuler, DeletingASheetFaceTakesItsLooseEdgesAndVertices) {
  const int sheet = Make(GridDescription(2, 2), false);
  ASSERT_EQ(TagList(ZILKMILBodyGetEdges, sheet).size(), 12u);
  ASSERT_EQ(TagList(ZILKMILBodyGetVertices, sheet).size(), 9u);
  // Every face of a 2 by 2 grid is a corner one. Two of its edges and one vertex belong to no
  // other face, so 12 edges become 10 and 9 vertices become 8.
  const int corner = TagList(ZILKMILBodyGetFaces, sheet)[0];
  ASSERT_EQ(ZILKMILFaceDeleteFromSheetBody(corner), kResultOk);
  EXPECT_FALSE(Alive(corner));
  EXPECT_EQ(TagList(ZILKMILBodyGetFaces, sheet).size(), 3u);
  EXPECT_EQ(TagList(ZILKMILBodyGetEdges, sheet).size(), 10u);
  EXPECT_EQ(TagList(ZILKMILBodyGetVertices, sheet).size(), 8u);

  // A solid's faces go only once its solid region is made void.
  const int box = Make(BoxDescription());
  const int face = TagList(ZILKMILBodyGetFaces, box)[0];
  EXPECT_EQ(ZILKMILFaceDeleteFromSheetBody(face), kResultWrongEntityType);
  const std::vector<int> lumps = TagList(ZILKMILBodyGetLumps, box);
  // The first lump is the exterior and the second the box's inside, so the next call must name the
  // second.
  EXPECT_EQ(ZILKMILRegionMakeSolid(lumps[0]), kResultBadState) << "the exterior stays void";
  ASSERT_EQ(ZILKMILRegionMakeVoid(lumps[1]), kResultOk);
  ASSERT_EQ(ZILKMILFaceDeleteFromSheetBody(face), kResultOk);
  EXPECT_EQ(TagList(ZILKMILBodyGetFaces, box).size(), 5u);
  // Each box edge lies between two faces, so losing one face leaves none of them loose.
  EXPECT_EQ(TagList(ZILKMILBodyGetEdges, box).size(), 12u) << "every edge still bounds a face";

  // Deleting every face leaves an empty body.
  for (int f : TagList(ZILKMILBodyGetFaces, sheet))
    ASSERT_EQ(ZILKMILFaceDeleteFromSheetBody(f), kResultOk);
  EXPECT_EQ(OneTag(ZILKMILBodyGetType, sheet), kBodyTypeEmpty);
  EXPECT_EQ(TagList(ZILKMILBodyGetVertices, sheet).size(), 0u);
}

TEST_F(ZilkmilEuler, ReversingTwiceGivesTheBodyBack) {
  const int body = Make(BoxDescription());
  const std::string before = test::DumpPartition(partition_);
  ASSERT_EQ(ZILKMILReverseBodyOrientation(body), kResultOk);
  EXPECT_NE(test::DumpPartition(partition_), before);
  const int face = TagList(ZILKMILBodyGetFaces, body)[0];
  // Both start at values other than those expected, so the zeros below must come from the call.
  // The box's faces carry no surface.
  int surface = -1;
  ZILKMILLogical sense = 1;
  ASSERT_EQ(ZILKMILFaceGetOrientedSurface(face, &surface, &sense), kResultOk);
  EXPECT_EQ(sense, 0);
  EXPECT_EQ(surface, 0);
  ASSERT_EQ(ZILKMILReverseBodyOrientation(body), kResultOk);
  EXPECT_EQ(test::DumpPartition(partition_), before);
  const int edge = TagList(ZILKMILBodyGetEdges, body)[0];
  const auto ends = Ends(edge);
  ASSERT_EQ(ZILKMILReverseEdge(edge), kResultOk);
  EXPECT_EQ(Ends(edge), std::make_pair(ends.second, ends.first));
}

TEST_F(ZilkmilEuler, TolerancesOfEdgesAndVertices) {
  const int body = Make(BoxDescription());
  const int edge = TagList(ZILKMILBodyGetEdges, body)[0];
  int n = 0;
  int* raised = nullptr;
  // The call hands back an array of the vertices it raised, which the caller must release.
  ASSERT_EQ(ZILKMILEdgeSetTolerance(edge, 1e-4, &n, &raised), kResultOk);
  EXPECT_EQ(n, 2) << "both vertices were raised to the edge's tolerance";
  EXPECT_EQ(ZILKMILMemoryRelease(raised), kResultOk);
  double t = 0;
  ASSERT_EQ(ZILKMILEdgeGetTolerance(edge, &t), kResultOk);
  EXPECT_EQ(t, 1e-4);
  const int vertex = Ends(edge).first;
  ASSERT_EQ(ZILKMILVertexGetTolerance(vertex, &t), kResultOk);
  EXPECT_EQ(t, 1e-4);
  EXPECT_EQ(ZILKMILVertexSetTolerance(vertex, 1e-6), kResultBadArgument)
      << "a vertex cannot be tighter than its edges";
  EXPECT_EQ(ZILKMILVertexSetTolerance(vertex, -1.0), kResultBadArgument);
  // Raising the vertex above its edge's 1e-4 is allowed; only the 1e-6 below it was refused.
  ASSERT_EQ(ZILKMILVertexSetTolerance(vertex, 1e-3), kResultOk);
  EXPECT_EQ(ZILKMILTplgyDeleteGeom(edge), kResultOk) << "an edge without a curve stays as it is";
  EXPECT_EQ(ZILKMILTplgyDeleteGeom(body), kResultWrongEntityType);
  const int loop = TagList(ZILKMILBodyGetLoops, body)[0];
  // The loop of a box face has edges, so it does not count as isolated.
  EXPECT_EQ(ZILKMILLoopDeleteIsolated(loop), kResultWrongEntityType);
}

namespace {
// Accepts whatever it is given, so etching a curved edge can go ahead.
ZILKMILResult OnCurve(int, int, double) {
  return kResultOk;
}

// Every loop of the faces joins end to end.
void ExpectClosedLoops(const std::vector<int>& faces) {
  // A failed ASSERT leaves only this function, and the calling test carries on. A loop of one
  // coedge is compared with itself, so it passes only if its edge is closed.
  for (int face : faces)
    for (int loop : TagList(ZILKMILFaceGetLoops, face)) {
      const std::vector<int> coedges = TagList(ZILKMILLoopGetCoedges, loop);
      for (size_t i = 0; i < coedges.size(); ++i) {
        const int a = coedges[i], b = coedges[(i + 1) % coedges.size()];
        ZILKMILLogical fa = 0, fb = 0;
        ASSERT_EQ(ZILKMILCoedgeIsForward(a, &fa), kResultOk);
        ASSERT_EQ(ZILKMILCoedgeIsForward(b, &fb), kResultOk);
        int va[2], vb[2];
        ASSERT_EQ(ZILKMILEdgeGetVertices(OneTag(ZILKMILCoedgeGetEdge, a), va), kResultOk);
        ASSERT_EQ(ZILKMILEdgeGetVertices(OneTag(ZILKMILCoedgeGetEdge, b), vb), kResultOk);
        EXPECT_EQ(fa ? va[1] : va[0], fb ? vb[0] : vb[1]) << "loop " << loop;
      }
    }
}
}  // namespace

TEST_F(ZilkmilEuler, EtchingSplitsTheEdgeInEveryLoop) {
  const int body = Make(BoxDescription());
  const int edge = TagList(ZILKMILBodyGetEdges, body)[0];
  const auto [start, end] = Ends(edge);
  const std::vector<int> faces = TagList(ZILKMILEdgeGetFaces, edge);
  const int point = test::CreateBarePoint(0.5, 0, 0);
  int vertex = 0, new_edge = 0;
  ASSERT_EQ(ZILKMILEdgeEtchPoint(edge, point, &vertex, &new_edge), kResultOk);
  EXPECT_EQ(OneTag(ZILKMILVertexGetPoint, vertex), point);
  // The old edge keeps its tag and its start, and the new one takes the rest up to the old end.
  // With one edge and one vertex more, the counts are 13 and 9, and each face at the edge has five
  // edges.
  EXPECT_EQ(Ends(edge), std::make_pair(start, vertex));
  EXPECT_EQ(Ends(new_edge), std::make_pair(vertex, end));
  EXPECT_EQ(TagList(ZILKMILBodyGetEdges, body).size(), 13u);
  EXPECT_EQ(TagList(ZILKMILBodyGetVertices, body).size(), 9u);
  for (int face : faces) EXPECT_EQ(TagList(ZILKMILFaceGetEdges, face).size(), 5u);
  ExpectClosedLoops(faces);
  int other = 0, other_edge = 0;
  EXPECT_EQ(ZILKMILEdgeEtchPoint(new_edge, point, &other, &other_edge), kResultEntityInUse)
      << "a point already carried by a vertex";
  // Collapsing the new edge into the old vertex gives the box back.
  ASSERT_EQ(ZILKMILEdgeEulerMergeVertices(new_edge, vertex), kResultOk);
  EXPECT_EQ(TagList(ZILKMILBodyGetEdges, body).size(), 12u);
  // The merge removed the etched vertex and kept the far end, so the old edge reaches its first
  // end again.
  EXPECT_EQ(Ends(edge), std::make_pair(start, end));
  ExpectClosedLoops(faces);
}

TEST_F(ZilkmilEuler, EtchingACurvedEdgeNeedsThePointOnCurveTest) {
  const int body = Make(BoxDescription());
  const int edge = TagList(ZILKMILBodyGetEdges, body)[0];
  // The box's edges start without curves, and it is the attached line that brings the point test
  // into play.
  const int line = test::CreateBareGeometry(kClassLine);
  ASSERT_EQ(ZILKMILEdgeAttachCurves(1, &edge, &line), kResultOk);
  const int point = test::CreateBarePoint(0.5, 0, 0);
  // The -1 shows that the refused call leaves the vertex output untouched.
  int vertex = -1, new_edge = -1;
  EXPECT_EQ(ZILKMILEdgeEtchPoint(edge, point, &vertex, &new_edge), kResultNotImplemented);
  EXPECT_EQ(vertex, -1);
  test::SetPointOnCurveCheck(OnCurve);
  ASSERT_EQ(ZILKMILEdgeEtchPoint(edge, point, &vertex, &new_edge), kResultOk);
  // Cleared once the etch is done, so that the check does not stay in force for later calls.
  test::SetPointOnCurveCheck(nullptr);
  // The split gives the new edge a curve of its own: another tag than the line's, but the same
  // class.
  const int copy = OneTag(ZILKMILEdgeGetCurve, new_edge);
  EXPECT_NE(copy, 0);
  EXPECT_NE(copy, line) << "each edge holds its own curve";
  int cls = 0;
  ASSERT_EQ(ZILKMILEntityGetClass(copy, &cls), kResultOk);
  EXPECT_EQ(cls, kClassLine);
}
