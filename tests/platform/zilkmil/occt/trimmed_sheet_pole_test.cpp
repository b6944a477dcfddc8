// Trimmed sheets whose loop curves meet on a pole of the surface at different places in its
// parameters (meridians of a sphere at its pole): the sheet gets the pole's edge between them and
// is valid as made, by the kernel check and by the engine's analyzer, with the patch's area. Small
// spheres at a tolerance near their radius are the corners of fillets in models read in metres.
#include <gtest/gtest.h>

#include <BRepCheck_Analyzer.hxx>
#include <BRepGProp.hxx>
#include <BRep_Tool.hxx>
#include <GProp_GProps.hxx>
#include <Geom2d_Line.hxx>
#include <Geom_SphericalSurface.hxx>
#include <TopExp_Explorer.hxx>
#include <TopoDS.hxx>
#include <array>
#include <cmath>
#include <vector>

#include "occt/body_algorithms.h"
#include "occt/convert/pcurve_geom.h"
#include "occt/convert/shape_convert.h"
#include "occt/convert/surface_geom.h"

namespace zilkmil {
namespace occt {
namespace {

constexpr double kPi = 3.14159265358979323846;

struct PoleCase {
  const char* what;
  double radius;
  double tolerance;
  std::vector<std::array<double, 4>> sides;  // (u, v) to (u, v), v the latitude
  double area;                               // on the unit sphere
  int poles;                                 // degenerate edges the sheet needs
};

TEST(TrimmedSheetPoles, CurvesMeetingOnAPoleApartInTheParametersGetThePolesEdge) {
  const double h = 0.5 * kPi;
  const PoleCase cases[] = {
      // Two meridians meeting at both poles: a lune a third of a turn wide.
      {"a lune", 5.0, 1e-6, {{{0.6 * kPi, -h, 0.6 * kPi, h}}, {{0.0, h, 0.0, -h}}}, 1.2 * kPi, 2},
      // An eighth of a sphere, as a fillet's corner: the equator and two meridians meeting at the
      // top pole; in metres (radius 1 mm) at a tolerance a tenth of the radius and at a finer one.
      {"an octant",
       5.0,
       1e-6,
       {{{0.0, 0.0, h, 0.0}}, {{h, 0.0, h, h}}, {{0.0, h, 0.0, 0.0}}},
       0.5 * kPi,
       1},
      {"an octant of 1 mm at 1e-7",
       1e-3,
       1e-7,
       {{{0.0, 0.0, h, 0.0}}, {{h, 0.0, h, h}}, {{0.0, h, 0.0, 0.0}}},
       0.5 * kPi,
       1},
      {"an octant of 1 mm at 1e-4",
       1e-3,
       1e-4,
       {{{0.0, 0.0, h, 0.0}}, {{h, 0.0, h, h}}, {{0.0, h, 0.0, 0.0}}},
       0.5 * kPi,
       1},
  };
  for (const PoleCase& c : cases) {
    SCOPED_TRACE(c.what);
    const SurfaceRef sphere = SurfaceGeom::Make(new Geom_SphericalSurface(gp::XOY(), c.radius));
    std::vector<TrimCurve> curves;
    for (const auto& s : c.sides) {
      const gp_Pnt2d from(s[0], s[1]), to(s[2], s[3]);
      TrimCurve t;
      t.pcurve = PCurveGeom::Make(new Geom2d_Line(from, gp_Dir2d(gp_Vec2d(from, to))));
      t.low = 0.0;
      t.high = from.Distance(to);
      t.loop = 1;
      t.set = 1;
      curves.push_back(t);
    }
    TrimmedSheetOptions options;
    options.tolerance = c.tolerance;
    options.check_loops = true;
    options.correct_orientation = true;
    BodyResult made;
    TrimCheck check = TrimCheck::kToleranceNotMet;
    ASSERT_EQ(MakeTrimmedSheet(sphere, curves, options, made, check), Status::kOk);
    EXPECT_EQ(check, TrimCheck::kValid);
    ASSERT_EQ(made.body.faces.size(), 1u);
    std::vector<Fault> faults;
    ASSERT_EQ(CheckBody(made.body, JudgeOptions(false, false), faults), Status::kOk);
    for (const Fault& f : faults) ADD_FAILURE() << FaultKindName(f.kind) << " on tag " << f.tag;
    TopoDS_Shape shape;
    ShapeTagMap tags;
    ASSERT_EQ(BodyToShape(made.body, shape, tags), Status::kOk);
    EXPECT_TRUE(BRepCheck_Analyzer(shape).IsValid());
    int poles = 0;
    for (TopExp_Explorer ex(shape, TopAbs_EDGE); ex.More(); ex.Next())
      poles += BRep_Tool::Degenerated(TopoDS::Edge(ex.Current())) ? 1 : 0;
    EXPECT_EQ(poles, c.poles);
    GProp_GProps props;
    BRepGProp::SurfaceProperties(shape, props, 1e-9);
    const double area = c.area * c.radius * c.radius;
    EXPECT_NEAR(props.Mass(), area, 1e-6 * area);
  }
}

}  // namespace
}  // namespace occt
}  // namespace zilkmil
