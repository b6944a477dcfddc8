// Pcurves the conversion projects for coedges without one are remembered: a body converted again
// gets the very pcurves, ranges and tolerances a fresh projection gave it, seams, poles and apexes
// included, and is valid each time; what the projection reads changing (an edge's tolerance) or a
// new surface makes it project again, to the same valid shape.
#include <gtest/gtest.h>

#include <BRepCheck_Analyzer.hxx>
#include <BRepGProp.hxx>
#include <BRep_Tool.hxx>
#include <GProp_GProps.hxx>
#include <Geom2d_Curve.hxx>
#include <Geom_Surface.hxx>
#include <TopExp.hxx>
#include <TopExp_Explorer.hxx>
#include <TopTools_IndexedMapOfShape.hxx>
#include <TopoDS.hxx>
#include <cctype>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "occt/convert/shape_convert.h"
#include "occt/convert/surface_geom.h"
#include "occt_fixtures.h"
#include "record/body_data.h"
#include "zilktest/test_models.h"

namespace zilkmil {
namespace occt {
namespace {

using zilktest::KernelModel;

// The record of a sample model with every coedge's pcurve taken off: each is projected.
BodyData WithoutPCurves(const char* file) {
  TopoDS_Shape shape;
  EXPECT_EQ(LoadBrepShape(KernelModel(file), shape), Status::kOk);
  int next_tag = 1;
  BodyData body = testing_fixtures::Tagged(shape, next_tag);
  for (FaceData& face : body.faces)
    for (LoopData& loop : face.loops)
      for (CoedgeData& c : loop.coedges) {
        c.pcurve = nullptr;
        c.has_params = false;
      }
  return body;
}

double Volume(const TopoDS_Shape& shape) {
  GProp_GProps props;
  BRepGProp::VolumeProperties(shape, props);
  return props.Mass();
}

// Every edge's pcurves on every face (sampled), its range there and its tolerance, in the order
// the shape's maps give them.
struct Laid {
  std::vector<double> values;
};

Laid LaidOn(const TopoDS_Shape& shape) {
  Laid laid;
  for (TopExp_Explorer f(shape, TopAbs_FACE); f.More(); f.Next()) {
    const TopoDS_Face face = TopoDS::Face(f.Current());
    for (TopExp_Explorer e(face, TopAbs_EDGE); e.More(); e.Next()) {
      const TopoDS_Edge edge = TopoDS::Edge(e.Current());
      laid.values.push_back(BRep_Tool::Tolerance(edge));
      double first = 0.0, last = 0.0;
      const Handle(Geom2d_Curve) pcurve = BRep_Tool::CurveOnSurface(edge, face, first, last);
      if (pcurve.IsNull()) {
        laid.values.push_back(-1.0);
        continue;
      }
      laid.values.push_back(first);
      laid.values.push_back(last);
      for (int i = 0; i <= 8; ++i) {
        const gp_Pnt2d uv = pcurve->Value(first + (last - first) * i / 8.0);
        laid.values.push_back(uv.X());
        laid.values.push_back(uv.Y());
      }
    }
  }
  return laid;
}

int Count(const TopoDS_Shape& shape, TopAbs_ShapeEnum kind) {
  TopTools_IndexedMapOfShape map;
  TopExp::MapShapes(shape, kind, map);
  return map.Extent();
}

struct ModelCase {
  const char* file;
  const char* what;
};

class AddedPCurves : public ::testing::TestWithParam<ModelCase> {};

TEST_P(AddedPCurves, ConvertedAgainLayTheSameValidPCurves) {
  const BodyData body = WithoutPCurves(GetParam().file);
  TopoDS_Shape original;
  ASSERT_EQ(LoadBrepShape(KernelModel(GetParam().file), original), Status::kOk);
  const double volume = Volume(original);

  TopoDS_Shape first, again;
  ShapeTagMap tags_first, tags_again;
  ASSERT_EQ(BodyToShape(body, first, tags_first), Status::kOk);
  ASSERT_EQ(BodyToShape(body, again, tags_again), Status::kOk);
  for (const TopoDS_Shape* shape : {&first, &again}) {
    EXPECT_TRUE(BRepCheck_Analyzer(*shape).IsValid());
    EXPECT_EQ(Count(*shape, TopAbs_FACE), Count(original, TopAbs_FACE));
    EXPECT_EQ(Count(*shape, TopAbs_EDGE), Count(original, TopAbs_EDGE));
    // Projected pcurves on a B-spline surface bound its faces a little differently from the
    // source's own.
    EXPECT_NEAR(Volume(*shape), volume, 1e-3 * std::abs(volume));
  }
  // Remembered, not approximately re-made: the same numbers.
  EXPECT_EQ(LaidOn(again).values, LaidOn(first).values);
  EXPECT_EQ(Volume(again), Volume(first));
}

TEST_P(AddedPCurves, ChangedToleranceOrSurfaceProjectsAgain) {
  BodyData body = WithoutPCurves(GetParam().file);
  TopoDS_Shape first;
  ShapeTagMap tags;
  ASSERT_EQ(BodyToShape(body, first, tags), Status::kOk);

  // Wider edge tolerances: what the engine reads changes, so it projects again; the shape stays
  // valid and its edges take the new tolerance.
  for (EdgeData& e : body.edges) e.tolerance = 1e-5;
  for (VertexData& v : body.vertices) v.tolerance = 1e-5;
  TopoDS_Shape wider;
  ShapeTagMap wider_tags;
  ASSERT_EQ(BodyToShape(body, wider, wider_tags), Status::kOk);
  EXPECT_TRUE(BRepCheck_Analyzer(wider).IsValid());
  for (TopExp_Explorer e(wider, TopAbs_EDGE); e.More(); e.Next()) {
    const TopoDS_Edge edge = TopoDS::Edge(e.Current());
    if (!BRep_Tool::Degenerated(edge)) {
      EXPECT_GE(BRep_Tool::Tolerance(edge), 1e-5);
    }
  }

  // A copy of each surface in new holders: nothing remembered applies to them.
  for (FaceData& face : body.faces) {
    face.surface = std::make_shared<const SurfaceGeom>(
        Handle(Geom_Surface)::DownCast(face.surface->Surface()->Copy()));
  }
  TopoDS_Shape copied;
  ShapeTagMap copied_tags;
  ASSERT_EQ(BodyToShape(body, copied, copied_tags), Status::kOk);
  EXPECT_TRUE(BRepCheck_Analyzer(copied).IsValid());
  EXPECT_EQ(LaidOn(copied).values, LaidOn(wider).values);
}

INSTANTIATE_TEST_SUITE_P(
    Models, AddedPCurves,
    ::testing::Values(ModelCase{"cylinder_r3_h20.brep", "seam"},
                      ModelCase{"cylinder_r3_h20_nurbs.brep", "B-spline with seam"},
                      ModelCase{"sphere_r5.brep", "poles"}, ModelCase{"cone_r4_h10.brep", "apex"},
                      ModelCase{"torus_r10_r3.brep", "two seams"}),
    [](const ::testing::TestParamInfo<ModelCase>& info) {
      std::string name = info.param.file;
      for (char& ch : name)
        if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
      return name;
    });

}  // namespace
}  // namespace occt
}  // namespace zilkmil
