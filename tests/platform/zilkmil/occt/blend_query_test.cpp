// Queries answered on our own blends: each served from the stored approximation and settled on
// the exact evaluator, any stated precision carrying the approximation's error.
#include <gtest/gtest.h>

#include <Geom2d_Curve.hxx>
#include <GeomAPI_ExtremaCurveSurface.hxx>
#include <Geom_Circle.hxx>
#include <Geom_CylindricalSurface.hxx>
#include <Geom_Line.hxx>
#include <Geom_Plane.hxx>
#include <algorithm>
#include <cmath>
#include <string>

#include "occt/convert/curve_geom.h"
#include "occt/convert/geom_records.h"
#include "occt/convert/pcurve_geom.h"
#include "occt/convert/surface_geom.h"
#include "occt/geometry/blend_surface.h"
#include "occt/geometry/geometry_check.h"
#include "occt/geometry/geometry_eval.h"
#include "occt/geometry/geometry_query.h"

namespace zilkmil {
namespace occt {
namespace {

struct BlendCase {
  std::string name;
  SurfaceRef blend;
};

// Two real blends: a ball of radius 1 rolling between the planes x = 0 and y = 0 (a quarter
// cylinder about x = y = 1), and one rolling around the foot of a cylinder of radius 5 standing
// on the plane z = 0 (a piece of torus about the circle of radius 6 at height 1).
std::vector<BlendCase> Blends() {
  std::vector<BlendCase> cases;
  ZILKMILBlendSurfDef def;
  def.radius_1 = 1.0;
  def.radius_2 = 1.0;
  def.range_1 = 0.0;
  def.range_2 = 10.0;
  SurfaceRef planes;
  EXPECT_EQ(MakeBlend(def, SurfaceGeom::Make(new Geom_Plane(gp_Pnt(0, 0, 0), gp::DX())),
                      SurfaceGeom::Make(new Geom_Plane(gp_Pnt(0, 0, 0), gp::DY())),
                      CurveGeom::Make(new Geom_Line(gp_Pnt(1, 1, 0), gp::DZ())), planes),
            Status::kOk);
  cases.push_back({"two planes", planes});
  def.range_2 = 3.0;
  SurfaceRef foot;
  EXPECT_EQ(
      MakeBlend(def, SurfaceGeom::Make(new Geom_CylindricalSurface(gp_Ax3(gp::XOY()), 5.0)),
                SurfaceGeom::Make(new Geom_Plane(gp_Pnt(0, 0, 0), gp::DZ())),
                CurveGeom::Make(new Geom_Circle(gp_Ax2(gp_Pnt(0, 0, 1), gp::DZ()), 6.0)), foot),
      Status::kOk);
  cases.push_back({"plane and cylinder", foot});
  return cases;
}

Point3 Exact(const SurfaceRef& blend, double u, double v) {
  Point3 p;
  EXPECT_EQ(EvaluateBlend(*blend->Blend(), u, v, p), Status::kOk);
  return p;
}
gp_Pnt G(const Point3& p) {
  return gp_Pnt(p.x, p.y, p.z);
}
// The blend's unit normal and a unit tangent along u at (u, v), from the exact evaluator.
void Frame(const SurfaceRef& blend, double u, double v, gp_Dir& normal, gp_Dir& along) {
  std::vector<Point3> d;
  ASSERT_EQ(EvaluateSurface(*blend, u, v, 1, 1, false, d), Status::kOk);
  const gp_Vec su(d[1].x, d[1].y, d[1].z), sv(d[2].x, d[2].y, d[2].z);
  normal = gp_Dir(su.Crossed(sv));
  along = gp_Dir(su);
}

TEST(BlendQueries, InversionReturnsTheParametersOfEvaluatedPoints) {
  for (const BlendCase& c : Blends()) {
    SCOPED_TRACE(c.name);
    const BlendRecord& b = *c.blend->Blend();
    for (double fu : {0.05, 0.4, 0.93}) {
      for (double v : {0.0, 0.2, 0.5, 0.85, 1.0}) {
        const double u = b.u_low + fu * (b.u_high - b.u_low);
        double iu = 0.0, iv = 0.0;
        ASSERT_EQ(InvertOnSurface(*c.blend, Exact(c.blend, u, v), iu, iv), Status::kOk);
        EXPECT_NEAR(iu, u, 1e-7);
        EXPECT_NEAR(iv, v, 1e-7);
      }
    }
  }
}

// A line crossing the blend meets it at distance 0 where the exact evaluator puts the point; a
// line passing at height h over it along its tangent is nearest at h. Both agree with the
// engine's answer on the approximation to within the approximation's error.
TEST(BlendQueries, DistanceToALineIsTheBlendsOwn) {
  for (const BlendCase& c : Blends()) {
    SCOPED_TRACE(c.name);
    const BlendRecord& b = *c.blend->Blend();
    const double error = c.blend->ApproximationError();
    for (double fu : {0.3, 0.7}) {
      for (double v : {0.3, 0.6}) {
        const double u = b.u_low + fu * (b.u_high - b.u_low);
        const gp_Pnt on = G(Exact(c.blend, u, v));
        gp_Dir normal, along;
        Frame(c.blend, u, v, normal, along);
        // Crossing: a line through the point, tilted off the normal.
        const gp_Dir tilted(gp_Vec(normal) + 0.3 * gp_Vec(along));
        const CurveRef crossing =
            CurveGeom::Make(new Geom_Line(on.Translated(gp_Vec(tilted) * -0.2), tilted));
        DistanceReport d;
        ASSERT_EQ(CurveToSurfaceDistance(*crossing, *c.blend, d), Status::kOk);
        EXPECT_LT(d.distance, 1e-9);
        EXPECT_NEAR(d.end[1].parameter[0], u, 1e-6);
        EXPECT_NEAR(d.end[1].parameter[1], v, 1e-6);
        EXPECT_LT(G(Exact(c.blend, d.end[1].parameter[0], d.end[1].parameter[1]))
                      .Distance(G(d.end[1].position)),
                  1e-12);
        // Passing over: tangent to the blend along u, lifted by h along the normal.
        const double h = 0.05;
        const gp_Pnt lifted = on.Translated(gp_Vec(normal) * h);
        const CurveRef over = CurveGeom::Make(new Geom_Line(lifted, along));
        ASSERT_EQ(CurveToSurfaceDistance(*over, *c.blend, d), Status::kOk);
        const gp_Pnt foot = G(Exact(c.blend, d.end[1].parameter[0], d.end[1].parameter[1]));
        EXPECT_NEAR(foot.Distance(G(d.end[0].position)), d.distance, 1e-12);
        EXPECT_LE(d.distance, h + 1e-9);
        if (c.name == "two planes") {
          EXPECT_NEAR(d.distance, h, 1e-9);  // a cylinder: exactly h
        }
        // The nearest point of the line to the blend is its own foot: inverting it gives it back.
        DistanceReport back;
        ASSERT_EQ(PointToSurfaceDistance(d.end[0].position, *c.blend, back), Status::kOk);
        EXPECT_NEAR(back.distance, d.distance, 1e-9);
        GeomAPI_ExtremaCurveSurface on_approximation(over->Curve(), c.blend->Surface());
        ASSERT_GT(on_approximation.NbExtrema(), 0);
        EXPECT_NEAR(on_approximation.LowerDistance(), d.distance, error + 1e-9);
      }
    }
  }
}

// A line through a sheet made of the whole blend meets the face where it meets the blend
// itself, not the face's approximating shape.
TEST(BlendQueries, LineMeetsABlendFaceOnTheBlend) {
  for (const BlendCase& c : Blends()) {
    SCOPED_TRACE(c.name);
    BodyData sheet;
    sheet.type = BodyType::kSheet;
    FaceData face;
    face.surface = c.blend;
    sheet.faces.push_back(face);
    RegionData outside;
    ShellData shell;
    shell.faces.push_back(0);
    outside.shells.push_back(shell);
    sheet.regions.push_back(outside);
    const BlendRecord& b = *c.blend->Blend();
    const double u = b.u_low + 0.45 * (b.u_high - b.u_low);
    const double v = 0.4;
    const gp_Pnt on = G(Exact(c.blend, u, v));
    gp_Dir normal, along;
    Frame(c.blend, u, v, normal, along);
    const gp_Dir tilted(gp_Vec(normal) + 0.5 * gp_Vec(along));
    // Parameter 0.25 of the line is the point on the blend.
    const CurveRef line =
        CurveGeom::Make(new Geom_Line(on.Translated(gp_Vec(tilted) * -0.25), tilted));
    std::vector<CurvePointHit> hits;
    ASSERT_EQ(IntersectFaceWithCurve(sheet, 0, *line, -1.0, 1.0, hits), Status::kOk);
    ASSERT_EQ(hits.size(), 1u);
    EXPECT_NEAR(hits[0].parameter_1, 0.25, 1e-9);
    EXPECT_LT(G(hits[0].position).Distance(on), 1e-9);
  }
}

TEST(BlendQueries, CurvatureOfTheQuarterCylinder) {
  const BlendCase c = Blends().front();
  for (double v : {0.1, 0.5, 0.9}) {
    SurfaceCurvature k;
    ASSERT_EQ(EvaluateSurfaceCurvature(*c.blend, 4.0, v, k), Status::kOk);
    // Radius 1 across the arc, straight along the spine; the sign follows the normal's side.
    EXPECT_NEAR(std::max(std::abs(k.curvature_1), std::abs(k.curvature_2)), 1.0, 1e-4);
    EXPECT_NEAR(std::min(std::abs(k.curvature_1), std::abs(k.curvature_2)), 0.0, 1e-4);
    const gp_Dir curved = std::abs(k.curvature_1) > std::abs(k.curvature_2)
                              ? gp_Dir(k.direction_1.x, k.direction_1.y, k.direction_1.z)
                              : gp_Dir(k.direction_2.x, k.direction_2.y, k.direction_2.z);
    EXPECT_NEAR(curved.Z(), 0.0, 1e-6);  // the arc lies across the spine (the z axis)
  }
}

// A pcurve on a blend is fitted on the approximation: its stated precision is never finer than
// the approximation's error, and the 3D curve is that close to the blend itself.
TEST(BlendQueries, PCurveCarriesTheApproximationError) {
  const BlendCase c = Blends().front();
  // The contact line with the plane x = 0: x = 0, y = 1, z = t (v = 0).
  const CurveRef contact = CurveGeom::Make(new Geom_Line(gp_Pnt(0, 1, 0), gp::DZ()));
  PCurveRef pcurve;
  double achieved = 0.0;
  ASSERT_EQ(PCurveFromCurve(*contact, 1.0, 9.0, *c.blend, 1e-4, pcurve, achieved), Status::kOk);
  ASSERT_GT(c.blend->ApproximationError(), 0.0);
  EXPECT_GE(achieved, c.blend->ApproximationError());
  EXPECT_LE(achieved, 1e-4);
  for (double t = 1.0; t <= 9.0; t += 0.5) {
    const gp_Pnt2d uv = pcurve->Curve()->Value(t);
    EXPECT_LE(G(Exact(c.blend, uv.X(), std::clamp(uv.Y(), 0.0, 1.0))).Distance(gp_Pnt(0, 1, t)),
              achieved);
  }
}

TEST(BlendQueries, CheckRunsOnTheApproximationAndFindsNoFault) {
  for (const BlendCase& c : Blends()) {
    SCOPED_TRACE(c.name);
    std::vector<Fault> faults;
    GeometryCheckOptions options;
    options.self_intersection = true;
    ASSERT_EQ(CheckSurface(*c.blend, options, faults), Status::kOk);
    EXPECT_TRUE(faults.empty());
  }
}

// What stays refused, with its code: answers that would come from the approximation while
// claiming to be the blend's.
TEST(BlendQueries, AnswersThatWouldOverstatePrecisionAreRefused) {
  const BlendCase c = Blends().front();
  std::vector<Point3> d;
  EXPECT_EQ(EvaluateSurface(*c.blend, 4.0, 0.5, 3, 0, false, d), Status::kNotImplemented);
  CurveRef iso;
  EXPECT_EQ(IsoCurve(*c.blend, true, 4.0, iso), Status::kNotImplemented);
  SurfaceHits hits;
  const SurfaceRef plane = SurfaceGeom::Make(new Geom_Plane(gp_Pnt(0, 0, 5), gp::DZ()));
  EXPECT_EQ(IntersectSurfaces(*c.blend, *plane, 1e-7, hits), Status::kNotImplemented);
}

}  // namespace
}  // namespace occt
}  // namespace zilkmil
