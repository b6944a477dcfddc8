// A vertex's tolerance made to cover where its edge puts it, with room for a written file: a
// circular edge whose end vertex lies a little off the circle's end, its tolerance set by the
// engine's update to that very distance, written to a .brep file and read back.
#include "peer_vertex_tolerance.h"

#include <gtest/gtest.h>

#include <BRepCheck_Analyzer.hxx>
#include <BRepLib.hxx>
#include <BRepTools.hxx>
#include <BRep_Builder.hxx>
#include <BRep_Tool.hxx>
#include <Geom_Circle.hxx>
#include <TopExp.hxx>
#include <TopoDS_Edge.hxx>
#include <TopoDS_Shape.hxx>
#include <TopoDS_Vertex.hxx>
#include <cmath>
#include <sstream>

namespace {

// A circle of radius 10 about an axis far from the origin (its points need many digits), the
// edge over its last sixth, the end vertex `off` from the circle's end.
struct VtCase {
  const char* what;
  double off;
  bool raised;  // the vertex's tolerance is raised
};

const VtCase kVtCases[] = {
    {"on the curve's end", 0.0, false},
    {"off by a few nanometres", 2.2649255981833098e-06, true},
    {"off by a micrometre", 1.234567890123e-03, true},
    {"off by less than the tolerance", 3e-8, false},
};

TopoDS_Edge VtEdge(double off) {
  const gp_Ax2 axis(gp_Pnt(-84.5303587984093, -113.171305515548, 52.4814977760803), gp::DY());
  const Handle(Geom_Circle) circle = new Geom_Circle(axis, 10.0);
  const double first = 5.2195655091228499, last = 2 * M_PI;
  BRep_Builder builder;
  TopoDS_Edge edge;
  builder.MakeEdge(edge, circle, 1e-7);
  TopoDS_Vertex start, end;
  builder.MakeVertex(start, circle->Value(first), 1e-7);
  const gp_Pnt away = circle->Value(last).Translated(
      gp_Vec(off / std::sqrt(3.0), off / std::sqrt(3.0), -off / std::sqrt(3.0)));
  builder.MakeVertex(end, away, 1e-7);
  builder.Add(edge, start.Oriented(TopAbs_FORWARD));
  builder.Add(edge, end.Oriented(TopAbs_REVERSED));
  builder.Range(edge, first, last);
  return edge;
}

TopoDS_Shape VtWrittenAndRead(const TopoDS_Shape& shape) {
  std::stringstream file;
  BRepTools::Write(shape, file);
  TopoDS_Shape read;
  BRep_Builder builder;
  BRepTools::Read(read, file, builder);
  return read;
}

TEST(PeerVertexTolerance, TheVertexOfAWrittenEdgeStaysOnIt) {
  for (const VtCase& c : kVtCases) {
    SCOPED_TRACE(c.what);
    const TopoDS_Edge edge = VtEdge(c.off);
    const TopoDS_Vertex end = TopExp::LastVertex(edge);
    BRepLib::UpdateTolerances(edge, Standard_False);
    EXPECT_NEAR(PeerVertexDistance(end, edge), c.off, 1e-12);
    const double before = BRep_Tool::Tolerance(end);
    BRep_Builder builder;
    EXPECT_EQ(PeerCoverVertexDistances(builder, edge), c.raised ? 1 : 0);
    const double after = BRep_Tool::Tolerance(end);
    if (c.raised) {
      EXPECT_GT(after, c.off);
      EXPECT_LE(after, 1.1 * c.off);
      // Covered once, the vertex needs nothing more.
      EXPECT_EQ(PeerCoverVertexDistances(builder, edge), 0);
    } else {
      EXPECT_EQ(after, before);
    }
    EXPECT_TRUE(BRepCheck_Analyzer(edge).IsValid());
    EXPECT_TRUE(BRepCheck_Analyzer(VtWrittenAndRead(edge)).IsValid())
        << "the vertex read back lies off its edge";
  }
}

}  // namespace
