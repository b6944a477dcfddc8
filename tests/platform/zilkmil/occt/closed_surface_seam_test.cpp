// The seams of faces on B-spline surfaces closed without being periodic (the first and last rows of
// poles the same, as a swept or revolved B-spline often comes): the seam's curve projects onto the
// surface, its projection lies on the seam's line, and each of the seam's two 2D curves is put on
// its own side of the surface's range. The faces are those of a real model whose seams run along
// U at both ends of a closed V range.
#include <gtest/gtest.h>

#include <BRepBuilderAPI_Transform.hxx>
#include <BRepCheck_Analyzer.hxx>
#include <BRepTools.hxx>
#include <BRep_Builder.hxx>
#include <BRep_Tool.hxx>
#include <Geom2d_Curve.hxx>
#include <Geom_BSplineSurface.hxx>
#include <Geom_Curve.hxx>
#include <Geom_Surface.hxx>
#include <Precision.hxx>
#include <ShapeFix_Edge.hxx>
#include <TopExp_Explorer.hxx>
#include <TopoDS.hxx>
#include <TopoDS_Edge.hxx>
#include <TopoDS_Face.hxx>
#include <TopoDS_Shape.hxx>
#include <cmath>
#include <gp_Trsf.hxx>
#include <string>
#include <utility>
#include <vector>

#include "occt/convert/curve_geom.h"
#include "occt/convert/pcurve_geom.h"
#include "occt/convert/shape_convert_period.h"
#include "occt/convert/surface_geom.h"
#include "occt/geometry/geometry_query.h"

namespace zilkmil {
namespace occt {
namespace {

// One use of a seam edge of a face on a closed, not periodic surface, as the source holds it.
struct SeamUse {
  TopoDS_Face face;
  TopoDS_Edge edge;  // oriented as the face's wire uses it
  Handle(Geom_Curve) curve;
  double first = 0.0, last = 0.0;
  Handle(Geom2d_Curve) pcurve;  // this use's, running with the edge's curve
  Handle(Geom2d_Curve) other;   // the other use's, running with the edge's curve
};

// The model of the data folder's "occ" folder.
std::vector<SeamUse> ClosedSurfaceSeams(const std::string& model) {
  std::vector<SeamUse> uses;
  TopoDS_Shape shape;
  BRep_Builder builder;
  const std::string path = std::string(ZILK_OCCT_DATA_DIR) + "/" + model;
  EXPECT_TRUE(BRepTools::Read(shape, path.c_str(), builder)) << path;
  for (TopExp_Explorer f(shape, TopAbs_FACE); f.More(); f.Next()) {
    const TopoDS_Face face = TopoDS::Face(f.Current());
    const Handle(Geom_Surface) surface = BRep_Tool::Surface(face);
    const bool closedOnly = (surface->IsUClosed() && !surface->IsUPeriodic()) ||
                            (surface->IsVClosed() && !surface->IsVPeriodic());
    if (!closedOnly) continue;
    for (TopExp_Explorer e(face, TopAbs_EDGE); e.More(); e.Next()) {
      SeamUse use;
      use.face = face;
      use.edge = TopoDS::Edge(e.Current());
      if (!BRep_Tool::IsClosed(use.edge, face)) continue;
      use.curve = BRep_Tool::Curve(use.edge, use.first, use.last);
      double a = 0.0, b = 0.0;
      use.pcurve = BRep_Tool::CurveOnSurface(use.edge, face, a, b);
      use.other = BRep_Tool::CurveOnSurface(TopoDS::Edge(use.edge.Reversed()), face, a, b);
      uses.push_back(use);
    }
  }
  return uses;
}

// The distance in the surface's parameters between the middles of two 2D curves over the range.
double MiddleApart(const Handle(Geom2d_Curve) & a, const Handle(Geom2d_Curve) & b, double first,
                   double last) {
  const double middle = 0.5 * (first + last);
  return a->Value(middle).Distance(b->Value(middle));
}

constexpr const char* kModel = "Pump_TopCover.brep";

// The seam's curve, lying on the surface within the source's tolerance, projects onto it although
// the surface's point projector finds no foot of it inside the range (it lies on the range's
// boundary); the 2D curve keeps to one of the seam's two lines.
TEST(ClosedSurfaceSeam, TheSeamsCurveProjectsOntoTheSeamsLine) {
  const std::vector<SeamUse> uses = ClosedSurfaceSeams(kModel);
  ASSERT_EQ(uses.size(), 4u) << "two faces with a seam each, used twice";
  // In metres, as the part file holds the model, and to the kernel's precision.
  gp_Trsf toMetres;
  toMetres.SetScale(gp_Pnt(0, 0, 0), 1e-3);
  constexpr double kTolerance = 1e-8;
  for (const SeamUse& use : uses) {
    const SurfaceGeom surface(
        Handle(Geom_Surface)::DownCast(BRep_Tool::Surface(use.face)->Transformed(toMetres)));
    const CurveGeom curve(Handle(Geom_Curve)::DownCast(use.curve->Transformed(toMetres)));
    PCurveRef made;
    double achieved = 0.0;
    ASSERT_EQ(PCurveFromCurve(curve, use.first, use.last, surface, kTolerance, made, achieved),
              Status::kOk);
    EXPECT_LE(achieved, kTolerance);
    // On one of the seam's two lines all along.
    const double toThis = MiddleApart(made->Curve(), use.pcurve, use.first, use.last);
    const double toOther = MiddleApart(made->Curve(), use.other, use.first, use.last);
    const Handle(Geom2d_Curve)& line = toThis < toOther ? use.pcurve : use.other;
    for (int i = 0; i <= 8; ++i) {
      const double t = use.first + (use.last - use.first) * i / 8;
      EXPECT_LT(made->Curve()->Value(t).Distance(line->Value(t)), 1e-6 * (use.last - use.first))
          << "at " << t;
    }
  }
}

// Each use's 2D curve, put on its side from the other use's (running the way the use runs, the
// face on its left on a face running with its surface), comes where the source has it.
TEST(ClosedSurfaceSeam, EachUseIsPutOnItsOwnSide) {
  const std::vector<SeamUse> uses = ClosedSurfaceSeams(kModel);
  ASSERT_EQ(uses.size(), 4u);
  for (const SeamUse& use : uses) {
    const bool alongUse = use.edge.Orientation() == TopAbs_FORWARD;
    const bool faceOnLeft = use.face.Orientation() == TopAbs_FORWARD;
    Handle(Geom2d_Curve) from = use.other, want = use.pcurve;
    double first = use.first, last = use.last;
    if (!alongUse) {
      from = from->Reversed();
      want = want->Reversed();
      first = want->ReversedParameter(use.last), last = want->ReversedParameter(use.first);
    }
    ASSERT_GT(MiddleApart(from, want, first, last), 1.0) << "the two sides lie a range apart";
    PCurveRef placed;
    ASSERT_EQ(PlaceSeamPCurve(PCurveGeom::Make(from), SurfaceGeom(BRep_Tool::Surface(use.face)),
                              faceOnLeft, placed),
              Status::kOk);
    EXPECT_LT(MiddleApart(placed->Curve(), want, first, last), 1e-7)
        << (alongUse ? "forward" : "reversed") << " use, face "
        << (faceOnLeft ? "forward" : "reversed");
    // Already on its side, it stays.
    ASSERT_EQ(PlaceSeamPCurve(PCurveGeom::Make(want), SurfaceGeom(BRep_Tool::Surface(use.face)),
                              faceOnLeft, placed),
              Status::kOk);
    EXPECT_LT(MiddleApart(placed->Curve(), want, first, last), 1e-7);
  }
}

// Where the engine projects a seam's curve onto such a surface (when the store holds no 2D curve
// for it) depends on the rounding of the coordinates: onto the range's lower or upper end, with
// the other side a range further, past the surface's end when it took the upper one. The
// converter's placing of the sides puts them on the range's two ends wherever the face lies:
// Bottom's two rims in metres, at the origin and moved by 1 to 400 m along each axis, come out
// valid with one side at each end.
TEST(ClosedSurfaceSeam, TheSidesLieOnTheRangesTwoEndsWhereverTheFaceLies) {
  const std::vector<SeamUse> uses = ClosedSurfaceSeams("Bottom.brep");
  ASSERT_EQ(uses.size(), 4u) << "two rims with a seam each, used twice";
  const double distances[] = {0.0, 1.0, 10.0, 100.0, 400.0};
  for (size_t u = 0; u < uses.size(); u += 2) {
    for (int axis = 1; axis <= 3; ++axis) {
      for (double distance : distances) {
        SCOPED_TRACE("rim " + std::to_string(u / 2) + ", " + std::to_string(distance) +
                     " m along axis " + std::to_string(axis));
        gp_Trsf toMetres, moved;
        toMetres.SetScale(gp_Pnt(0, 0, 0), 1e-3);
        gp_Vec by(0, 0, 0);
        by.SetCoord(axis, distance);
        moved.SetTranslation(by);
        const TopoDS_Face face =
            TopoDS::Face(BRepBuilderAPI_Transform(uses[u].face, moved * toMetres, true).Shape());
        TopoDS_Edge seam;
        for (TopExp_Explorer e(face, TopAbs_EDGE); e.More() && seam.IsNull(); e.Next())
          if (BRep_Tool::IsClosed(TopoDS::Edge(e.Current()), face))
            seam = TopoDS::Edge(e.Current());
        ASSERT_FALSE(seam.IsNull());
        // Without its 2D curves, as the store may hold it, then made as the converter makes them.
        BRep_Builder builder;
        builder.UpdateEdge(seam, Handle(Geom2d_Curve)(), Handle(Geom2d_Curve)(), face,
                           BRep_Tool::Tolerance(seam));
        ASSERT_TRUE(ShapeFix_Edge().FixAddPCurve(seam, face, true, Precision::Confusion()));
        PutSeamSidesByMaterial(face, seam);

        const Handle(Geom_Surface) surface = BRep_Tool::Surface(face);
        double u0 = 0.0, u1 = 0.0, v0 = 0.0, v1 = 0.0;
        surface->Bounds(u0, u1, v0, v1);
        ASSERT_TRUE(surface->IsVClosed() && !surface->IsVPeriodic());
        double first = 0.0, last = 0.0;
        BRep_Tool::Range(seam, first, last);
        const double middle = 0.5 * (first + last);
        const TopoDS_Edge sides[] = {TopoDS::Edge(seam.Oriented(TopAbs_FORWARD)),
                                     TopoDS::Edge(seam.Oriented(TopAbs_REVERSED))};
        double low = 0.0, high = 0.0;
        for (int i = 0; i < 2; ++i) {
          const Handle(Geom2d_Curve) side = BRep_Tool::CurveOnSurface(sides[i], face, first, last);
          ASSERT_FALSE(side.IsNull());
          const double v = side->Value(middle).Y();
          (i == 0 ? low : high) = v;
        }
        if (low > high) std::swap(low, high);
        EXPECT_NEAR(low, v0, 1e-9 * (v1 - v0));
        EXPECT_NEAR(high, v1, 1e-9 * (v1 - v0));
        EXPECT_TRUE(BRepCheck_Analyzer(face).IsValid());
      }
    }
  }
}

}  // namespace
}  // namespace occt
}  // namespace zilkmil
