// Faces whose wires cross themselves or cannot be oriented: the kernel's check reports each face
// the engine's topology analyzer rejects for it, with the loop fault codes the healers act on, and
// passes the same faces built soundly.
#include <gtest/gtest.h>

#include <BRepBuilderAPI_MakeEdge.hxx>
#include <BRepBuilderAPI_MakeFace.hxx>
#include <BRepBuilderAPI_MakePolygon.hxx>
#include <BRepBuilderAPI_MakeWire.hxx>
#include <BRepBuilderAPI_Transform.hxx>
#include <BRepCheck_Analyzer.hxx>
#include <BRepCheck_ListOfStatus.hxx>
#include <BRepCheck_Result.hxx>
#include <BRepTools.hxx>
#include <BRep_Builder.hxx>
#include <BRep_Tool.hxx>
#include <Geom2d_BSplineCurve.hxx>
#include <Geom_Plane.hxx>
#include <TopExp.hxx>
#include <TopExp_Explorer.hxx>
#include <TopTools_IndexedMapOfShape.hxx>
#include <TopoDS.hxx>
#include <TopoDS_Edge.hxx>
#include <TopoDS_Face.hxx>
#include <TopoDS_Wire.hxx>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "kernel_round_trip.h"
#include "zilktest/sound_sweep.h"

namespace zilkmil {
namespace {

// Every status the analyzer finds on the shape or any of its parts, in any context.
std::set<BRepCheck_Status> AnalyzerStatuses(const TopoDS_Shape& shape) {
  std::set<BRepCheck_Status> found;
  const BRepCheck_Analyzer analyzer(shape);
  const TopAbs_ShapeEnum kinds[] = {TopAbs_VERTEX, TopAbs_EDGE, TopAbs_WIRE, TopAbs_FACE};
  for (TopAbs_ShapeEnum kind : kinds) {
    TopTools_IndexedMapOfShape parts;
    TopExp::MapShapes(shape, kind, parts);
    for (int i = 1; i <= parts.Extent(); ++i) {
      const Handle(BRepCheck_Result)& result = analyzer.Result(parts(i));
      if (result.IsNull()) continue;
      for (BRepCheck_ListIteratorOfListOfStatus it(result->Status()); it.More(); it.Next())
        found.insert(it.Value());
      for (result->InitContextIterator(); result->MoreShapeInContext();
           result->NextShapeInContext())
        for (BRepCheck_ListIteratorOfListOfStatus it(result->StatusOnShape()); it.More(); it.Next())
          found.insert(it.Value());
    }
  }
  found.erase(BRepCheck_NoError);
  return found;
}

TopoDS_Face PlanarFace(const TopoDS_Wire& outer, const std::vector<TopoDS_Wire>& inner = {}) {
  BRepBuilderAPI_MakeFace make(new Geom_Plane(gp::XOY()), outer, Standard_True);
  for (const TopoDS_Wire& hole : inner) make.Add(hole);
  return make.Face();
}

TopoDS_Wire Polygon(const std::vector<gp_Pnt>& corners) {
  BRepBuilderAPI_MakePolygon polygon;
  for (const gp_Pnt& p : corners) polygon.Add(p);
  polygon.Close();
  return polygon.Wire();
}

// A square `size` across from (x0, y0); `clockwise` runs it clockwise, seen from the plane's
// normal.
TopoDS_Wire Square(double x0, double y0, double size, bool clockwise) {
  std::vector<gp_Pnt> corners = {gp_Pnt(x0, y0, 0), gp_Pnt(x0 + size, y0, 0),
                                 gp_Pnt(x0 + size, y0 + size, 0), gp_Pnt(x0, y0 + size, 0)};
  if (clockwise) std::swap(corners[1], corners[3]);
  return Polygon(corners);
}

// A bow tie: the loop's second and fourth sides cross at the square's centre.
TopoDS_Shape FigureEight() {
  return PlanarFace(
      Polygon({gp_Pnt(0, 0, 0), gp_Pnt(10, 10, 0), gp_Pnt(10, 0, 0), gp_Pnt(0, 10, 0)}));
}

// A square whose hole runs the same way round as its outer loop.
TopoDS_Shape HoleWoundLikeTheOuterLoop() {
  TopoDS_Face face = PlanarFace(Square(0, 0, 10, false));
  BRep_Builder builder;
  builder.Add(face, Square(3, 3, 4, false));
  return face;
}

// A square with one coedge's sense turned: its loop runs that side against the others.
TopoDS_Shape CoedgeSenseTurned() {
  const TopoDS_Face square = PlanarFace(Square(0, 0, 10, false));
  TopoDS_Wire wire;
  BRep_Builder builder;
  builder.MakeWire(wire);
  bool turned = false;
  for (TopExp_Explorer ex(BRepTools::OuterWire(square), TopAbs_EDGE); ex.More(); ex.Next()) {
    builder.Add(wire, turned ? ex.Current() : ex.Current().Reversed());
    turned = true;
  }
  TopoDS_Face face = TopoDS::Face(square.EmptyCopied());
  builder.Add(face, wire);
  return face;
}

// The sound square with a square hole: both checks pass it.
TopoDS_Shape SquareWithAHole() {
  return PlanarFace(Square(0, 0, 10, false), {Square(3, 3, 4, true)});
}

// A value as a .brep file writes it (15 significant digits).
double AsWritten(double x) {
  char text[64];
  std::snprintf(text, sizeof text, "%.15g", x);
  return std::atof(text);
}

// Top.brep's face 225: a plane one of whose B-spline edges runs round a loop of its own, 7e-5 mm
// across, 0.006 mm before its end (its 2D curve crosses itself at (39.0033, 37.7828) of the
// plane). The analyzer rejects the face as the file holds it, in millimetres.
TopoDS_Face LoopFaceOfTop() {
  TopoDS_Shape top;
  BRep_Builder builder;
  if (!BRepTools::Read(top, (testing::SampleRoot() + "/occ/Top.brep").c_str(), builder))
    return TopoDS_Face();
  TopTools_IndexedMapOfShape faces;
  TopExp::MapShapes(top, TopAbs_FACE, faces);
  return faces.Extent() < 225 ? TopoDS_Face() : TopoDS::Face(faces(225));
}

// The same face as an import brings it in: in metres, with its B-spline edges running over their
// 2D curves' whole ranges (the end knots rounded as a file writes them, so that a file keeps
// the range and the curve's ends equal). The analyzer's search for a loop inside one edge steps
// over this one then: it passes the face.
TopoDS_Shape LoopFaceOfTopInMetres() {
  const TopoDS_Face source = LoopFaceOfTop();
  if (source.IsNull()) return source;
  gp_Trsf metres;
  metres.SetScale(gp::Origin(), 1.0e-3);
  const TopoDS_Face face =
      TopoDS::Face(BRepBuilderAPI_Transform(source, metres, Standard_True).Shape());
  BRep_Builder builder;
  for (TopExp_Explorer ex(face, TopAbs_EDGE); ex.More(); ex.Next()) {
    const TopoDS_Edge& edge = TopoDS::Edge(ex.Current());
    double first = 0.0, last = 0.0;
    Handle(Geom2d_BSplineCurve) spline =
        Handle(Geom2d_BSplineCurve)::DownCast(BRep_Tool::CurveOnSurface(edge, face, first, last));
    if (spline.IsNull()) continue;
    spline = Handle(Geom2d_BSplineCurve)::DownCast(spline->Copy());
    const double low = AsWritten(spline->FirstParameter());
    const double high = AsWritten(spline->LastParameter());
    spline->SetKnot(1, low);
    spline->SetKnot(spline->NbKnots(), high);
    builder.UpdateEdge(edge, spline, face, BRep_Tool::Tolerance(edge));
    builder.Range(edge, low, high);
  }
  return face;
}

struct WireCase {
  const char* name;
  std::function<TopoDS_Shape()> shape;
  // The shape the analyzer judges, when not the one the kernel takes in.
  std::function<TopoDS_Shape()> judged;
  std::set<BRepCheck_Status> statuses;  // the analyzer finds these (all of them)
  std::set<int> codes;                  // the kernel's check reports these, and only these
};

void PrintTo(const WireCase& c, std::ostream* out) {
  *out << c.name;
}

class WireFaultsCheck : public testing::KernelSession,
                        public ::testing::WithParamInterface<WireCase> {};

TEST_P(WireFaultsCheck, KernelReportsWhatTheAnalyzerRejects) {
  const WireCase& c = GetParam();
  const TopoDS_Shape shape = c.shape();
  ASSERT_FALSE(shape.IsNull());
  const TopoDS_Shape judged = c.judged ? c.judged() : shape;
  ASSERT_FALSE(judged.IsNull());
  const std::set<BRepCheck_Status> statuses = AnalyzerStatuses(judged);
  for (BRepCheck_Status status : c.statuses)
    EXPECT_EQ(statuses.count(status), 1u) << "the analyzer does not find status " << status;
  EXPECT_EQ(statuses.empty(), c.statuses.empty());
  // A face taken in as the analyzer does not judge it: the analyzer passes what the kernel
  // takes in, and the kernel's check must find the fault on its own.
  if (c.judged) {
    EXPECT_TRUE(BRepCheck_Analyzer(shape).IsValid());
  }

  const int body = Import(shape);
  ASSERT_NE(body, 0);
  ZILKMILBodyCheckOpt options;
  options.check_face_face = 0;
  int n = -1;
  ZILKMILCheckError* faults = nullptr;
  ASSERT_EQ(ZILKMILCheckBody(body, &options, &n, &faults), kResultOk);
  std::set<int> codes;
  for (int i = 0; i < n; ++i) {
    codes.insert(faults[i].code);
    // The faults name the face, or the loop that does not chain.
    int cls = 0;
    EXPECT_EQ(ZILKMILEntityGetClass(faults[i].entity, &cls), kResultOk);
    EXPECT_TRUE(cls == kClassFace || cls == kClassLoop) << "fault " << faults[i].code;
  }
  if (faults) {
    EXPECT_EQ(ZILKMILArrayDelete(faults), kResultOk);
  }
  EXPECT_EQ(codes, c.codes) << testing::KernelFaultCodes(body);
}

const WireCase kWireCases[] = {
    {"SquareWithAHole", SquareWithAHole, nullptr, {}, {}},
    {"FigureEight",
     FigureEight,
     nullptr,
     {BRepCheck_SelfIntersectingWire, BRepCheck_UnorientableShape},
     {kFaultFaceSelfIntersects, kFaultBadLoops}},
    {"LoopInsideOneEdge",
     LoopFaceOfTopInMetres,
     LoopFaceOfTop,
     {BRepCheck_SelfIntersectingWire, BRepCheck_UnorientableShape},
     {kFaultFaceSelfIntersects}},
    {"HoleWoundLikeTheOuterLoop",
     HoleWoundLikeTheOuterLoop,
     nullptr,
     {BRepCheck_BadOrientationOfSubshape},
     {kFaultBadLoops}},
    {"CoedgeSenseTurned",
     CoedgeSenseTurned,
     nullptr,
     {BRepCheck_BadOrientationOfSubshape},
     {kFaultBadLoops, kFaultLoopVertexTwice}},
};

INSTANTIATE_TEST_SUITE_P(Faces, WireFaultsCheck, ::testing::ValuesIn(kWireCases),
                         [](const ::testing::TestParamInfo<WireCase>& info) {
                           return std::string(info.param.name);
                         });

}  // namespace
}  // namespace zilkmil
