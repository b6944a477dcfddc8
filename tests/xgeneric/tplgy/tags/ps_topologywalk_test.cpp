// Real models walked through the tag classes: faces, loops, coedges, edges and vertices reached
// from face to loop to coedge to edge to vertex are as many as Open CASCADE's own explorer finds
// in the same file.
#include <BRepTools.hxx>
#include <BRep_Builder.hxx>
#include <TopAbs_ShapeEnum.hxx>
#include <TopExp.hxx>
#include <TopExp_Explorer.hxx>
#include <TopTools_IndexedMapOfShape.hxx>
#include <TopoDS.hxx>
#include <TopoDS_Shape.hxx>
#include <cctype>
#include <set>
#include <string>

#include "ProtectedInterfaces/ps_tag.h"
#include "tplgy/tags/ps_coedgetag.h"
#include "tplgy/tags/ps_edgetag.h"
#include "tplgy/tags/ps_facetag.h"
#include "tplgy/tags/ps_looptag.h"
#include "tplgy/tags/ps_vertextag.h"
#include "tplgy/topology_fixture.h"

namespace {

struct EntityCounts {
  int faces = 0, loops = 0, coedges = 0, edges = 0, vertices = 0;
};

// What Open CASCADE finds: distinct faces, wires, edges and vertices, and one coedge per edge use
// in a face (a seam edge counts twice in its face).
EntityCounts EngineCounts(const std::string& path) {
  TopoDS_Shape shape;
  BRep_Builder builder;
  EXPECT_TRUE(BRepTools::Read(shape, path.c_str(), builder)) << path;
  EntityCounts c;
  TopTools_IndexedMapOfShape faces, wires, edges, vertices;
  TopExp::MapShapes(shape, TopAbs_FACE, faces);
  TopExp::MapShapes(shape, TopAbs_WIRE, wires);
  TopExp::MapShapes(shape, TopAbs_EDGE, edges);
  TopExp::MapShapes(shape, TopAbs_VERTEX, vertices);
  c.faces = faces.Extent();
  c.loops = wires.Extent();
  c.edges = edges.Extent();
  c.vertices = vertices.Extent();
  for (int i = 1; i <= faces.Extent(); ++i)
    for (TopExp_Explorer e(faces(i), TopAbs_EDGE); e.More(); e.Next()) ++c.coedges;
  return c;
}

class TopologyWalkTest : public TopologySession, public ::testing::WithParamInterface<const char*> {
 protected:
  // Walks down from the body's faces, and through the body's wire edges, with the tag classes.
  EntityCounts Walk(int body) {
    EntityCounts c;
    std::set<int> edges, vertices;
    auto addEdge = [&](const Ps_EdgeTag* edge) {
      ASSERT_NE(edge, nullptr);
      edges.insert(edge->GetTag());
      for (const Ps_VertexTag* v : {edge->GetStartVertex(), edge->GetEndVertex()})
        if (v != nullptr) vertices.insert(v->GetTag());
    };
    for (int f : List(ZILKMILBodyGetFaces, body)) {
      const Ps_FaceTag* face = Ps_TagPointer<Ps_FaceTag>(f);
      ++c.faces;
      ZILKDynamicArray<Ps_LoopTag*> loops = face->GetLoops();
      EXPECT_EQ(loops.Count(), face->GetNumberOfLoops());
      for (const Ps_LoopTag* loop : loops) {
        EXPECT_EQ(loop->GetFace(), face);
        ++c.loops;
        if (const Ps_VertexTag* lone = loop->GetVertex()) vertices.insert(lone->GetTag());
        ZILKDynamicArray<Ps_CoedgeTag*> coedges = loop->GetCoedges();
        EXPECT_EQ(coedges.Count(), loop->GetNumberOfCoedges());
        for (const Ps_CoedgeTag* coedge : coedges) {
          ++c.coedges;
          EXPECT_EQ(coedge->GetLoop(), loop);
          EXPECT_EQ(coedge->GetFace(), face);
          addEdge(coedge->GetEdge());
        }
      }
    }
    for (int e : List(ZILKMILBodyGetEdges, body)) {
      const Ps_EdgeTag* edge = Ps_TagPointer<Ps_EdgeTag>(e);
      if (edge->IsWireEdge()) addEdge(edge);
    }
    c.edges = static_cast<int>(edges.size());
    c.vertices = static_cast<int>(vertices.size());
    return c;
  }
};

TEST_P(TopologyWalkTest, CountsMatchTheEngine) {
  const std::string path = std::string(ZILK_OCCT_DATA_DIR) + "/" + GetParam();
  const EntityCounts expected = EngineCounts(path);
  const int body = Import(path);
  ASSERT_NE(body, 0);
  const EntityCounts walked = Walk(body);
  EXPECT_EQ(walked.faces, expected.faces);
  EXPECT_EQ(walked.loops, expected.loops);
  EXPECT_EQ(walked.coedges, expected.coedges);
  EXPECT_EQ(walked.edges, expected.edges);
  EXPECT_EQ(walked.vertices, expected.vertices);
  EXPECT_EQ(Gk_ErrMgr::assertionCount(), 0) << "no kernel query of the walk was refused";
}

INSTANTIATE_TEST_SUITE_P(SampleModels, TopologyWalkTest,
                         ::testing::Values("Bottom.brep", "Motor-c.brep", "shell1.brep",
                                           "edge.brep"),
                         [](const ::testing::TestParamInfo<const char*>& info) {
                           std::string name;
                           for (const char* p = info.param; *p != '.' && *p != 0; ++p)
                             if (std::isalnum(static_cast<unsigned char>(*p))) name += *p;
                           return name;
                         });

}  // namespace
