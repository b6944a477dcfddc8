// Definition records to geometry and back, with the conventions that differ from the engine's.
#include "occt/convert/geom_records.h"

#include <gtest/gtest.h>

#include <Geom2d_BSplineCurve.hxx>
#include <Geom2d_TrimmedCurve.hxx>
#include <Geom_BSplineCurve.hxx>
#include <Geom_ConicalSurface.hxx>
#include <Geom_TrimmedCurve.hxx>
#include <TColStd_Array1OfInteger.hxx>
#include <TColStd_Array1OfReal.hxx>
#include <TColgp_Array1OfPnt.hxx>
#include <TColgp_Array1OfPnt2d.hxx>
#include <cmath>

#include "occt/convert/curve_geom.h"
#include "occt/convert/pcurve_geom.h"
#include "occt/convert/surface_geom.h"
#include "record/result_codes.h"

namespace zilkmil {
namespace occt {
namespace {

// Stores the three vectors exactly as given, neither normalised nor made orthogonal, so a test can
// hand the conversion an axis of length 2 or a slanted reference and see what it makes of them.
ZILKMILDualAxisDef Basis(ZILKMILVector at, ZILKMILVector axis, ZILKMILVector ref) {
  ZILKMILDualAxisDef b;
  b.location = at;
  b.axis = axis;
  b.ref_direction = ref;
  return b;
}

double Dist(const gp_Pnt& p, double x, double y, double z) {
  return p.Distance(gp_Pnt(x, y, z));
}

// Builds a cone from a record, checks two of its points, then reads the record back. The axis has
// length 2 and the reference (1, 0, 1) leans towards it; taking away its part along z leaves (1,
// 0, 0), which is the reference expected at the end.
TEST(GeomRecords, ConeWidensAlongItsAxisFromTheBasisRadius) {
  ZILKMILConeDef def;
  def.basis = Basis({0, 0, 0}, {0, 0, 2}, {1, 0, 1});  // reference not orthogonal: made so
  def.radius = 2.0;
  def.half_angle = M_PI / 4;
  SurfaceRef cone;
  ASSERT_EQ(MakeCone(def, cone), Status::kOk);
  EXPECT_EQ(SurfaceClass(*cone), kClassCone);
  // At the basis plane the radius is 2; one unit up the axis it is 3.
  EXPECT_LT(Dist(cone->Surface()->Value(0.0, 0.0), 2, 0, 0), 1e-12);
  // The surface's v runs along the slanted line, not along the axis. At 45 degrees v = sqrt(2)
  // climbs sqrt(2) * cos = 1 and widens by sqrt(2) * sin = 1, hence the point (3, 0, 1).
  const double v_up = std::sqrt(2.0);  // along the generatrix
  EXPECT_LT(Dist(cone->Surface()->Value(0.0, v_up), 3, 0, 1), 1e-12);
  ZILKMILConeDef back;
  ASSERT_EQ(GetCone(*cone, back), Status::kOk);
  EXPECT_DOUBLE_EQ(back.radius, 2.0);
  EXPECT_DOUBLE_EQ(back.half_angle, M_PI / 4);
  EXPECT_NEAR(back.basis.ref_direction.x, 1.0, 1e-15);
  EXPECT_NEAR(back.basis.ref_direction.z, 0.0, 1e-15);
}

TEST(GeomRecords, EngineConeNarrowingAlongItsAxisReadsWithTheAxisTurned) {
  // A negative semi-angle makes the radius shrink as z grows: at v = 2 it is 5 - 2 * sin(0.3),
  // about 4.41. The record expresses the same cone with a positive angle and the axis pointing
  // down.
  Handle(Geom_ConicalSurface) engine = new Geom_ConicalSurface(gp_Ax3(gp::XOY()), -0.3, 5.0);
  ZILKMILConeDef def;
  ASSERT_EQ(GetCone(SurfaceGeom(engine), def), Status::kOk);
  EXPECT_GT(def.half_angle, 0.0);
  EXPECT_LT(def.basis.axis.z, 0.0);
  SurfaceRef rebuilt;
  ASSERT_EQ(MakeCone(def, rebuilt), Status::kOk);
  // Same point set: a point of the engine cone lies on the rebuilt one.
  const gp_Pnt p = engine->Value(1.0, 2.0);
  // A negative v gives a point below the basis plane, where the radius is above 5, so the formula
  // is tried on both sides of it.
  const gp_Pnt q = engine->Value(4.0, -3.0);
  // Both cones: radius 5 at z = 0 shrinking with z at tan(0.3).
  for (const gp_Pnt& x : {p, q}) {
    EXPECT_NEAR(std::hypot(x.X(), x.Y()), 5.0 - x.Z() * std::tan(0.3), 1e-9);
  }
  // Turning the axis changes what u and v mean, so equal parameters need not give equal points on
  // the two cones. The rebuilt point is therefore held against the cone's equation instead of
  // against an engine point.
  EXPECT_NEAR(
      std::hypot(rebuilt->Surface()->Value(0.5, 1.0).X(), rebuilt->Surface()->Value(0.5, 1.0).Y()),
      5.0 - rebuilt->Surface()->Value(0.5, 1.0).Z() * std::tan(0.3), 1e-9);
}

TEST(GeomRecords, RationalVerticesAreHomogeneous) {
  // A quarter circle of radius 1: (1,0), (1,1) with weight sqrt(2)/2, (0,1).
  const double w = std::sqrt(2.0) / 2;
  // Each vertex is (x*w, y*w, z*w, w), so the middle pole (1, 1, 0) is written as (w, w, 0, w).
  double vertex[] = {1, 0, 0, 1, w, w, 0, w, 0, 1, 0, 1};
  double knot[] = {0, 1};
  // Degree 2 plus one at each end clamps the curve to its first and last vertex. The sum, 6, must
  // equal vertices + degree + 1 = 3 + 2 + 1.
  int mult[] = {3, 3};
  ZILKMILBSplCrvDef def;
  def.degree = 2;
  def.n_vertices = 3;
  def.vertex_dim = 4;
  def.is_rational = 1;
  def.vertex = vertex;
  def.n_knots = 2;
  def.knot = knot;
  def.knot_mult = mult;
  CurveRef curve;
  ASSERT_EQ(MakeBSplineCurve(def, curve), Status::kOk);
  // The midpoint tells the two conventions apart. Homogeneous vertices give x = y = (0.25 + 0.5w)
  // / (0.5 + 0.5w), about 0.707, which is on the unit circle; multiplying by the weight a second
  // time would give about 0.586 and a distance of 0.83.
  const gp_Pnt mid = curve->Curve()->Value(0.5);
  EXPECT_NEAR(std::hypot(mid.X(), mid.Y()), 1.0, 1e-12);
  BSplineCurveData back;
  ASSERT_EQ(GetBSplineCurve(*curve, back), Status::kOk);
  // Three vertices of four numbers each. This has to stop the test on a mismatch, because the loop
  // below indexes all twelve.
  ASSERT_EQ(back.vertex.size(), 12u);
  for (size_t i = 0; i < 12; ++i) EXPECT_NEAR(back.vertex[i], vertex[i], 1e-15);
  EXPECT_EQ(back.knot_mult, std::vector<int>({3, 3}));
}

TEST(GeomRecords, FullKnotVectorBecomesKnotsWithMultiplicities) {
  double vertex[] = {0, 0, 0, 1, 2, 0, 3, 2, 0, 4, 0, 0};
  // Eight entries are 4 vertices + degree 3 + 1. Each run of equal values folds into one knot
  // whose multiplicity is the run's length: 0 four times and 1 four times become two knots of
  // multiplicity 4.
  double knots[] = {0, 0, 0, 0, 1, 1, 1, 1};
  CurveRef curve;
  ASSERT_EQ(MakeBSplineCurveFromKnotVector(3, 4, 4, vertex, knots, false, curve), Status::kOk);
  Handle(Geom_BSplineCurve) c = Handle(Geom_BSplineCurve)::DownCast(curve->Curve());
  // DownCast yields a null handle when the curve is of another type, so this guards the calls
  // below.
  ASSERT_FALSE(c.IsNull());
  EXPECT_EQ(c->NbKnots(), 2);
  EXPECT_EQ(c->Multiplicity(1), 4);
  EXPECT_LT(Dist(c->Value(1.0), 4, 0, 0), 1e-15);
}

// With multiplicity 4 at both ends a cubic starts at its first vertex, (0, 0, 0), and stops at its
// last, (4, 0, 0). The ends are 4 apart, so the curve cannot close, and the output reference must
// still be null after the refusal.
TEST(GeomRecords, PeriodicDefinitionWhoseEndsDoNotMeetIsRefused) {
  double vertex[] = {0, 0, 0, 1, 2, 0, 3, 2, 0, 4, 0, 0};
  double knot[] = {0, 1};
  int mult[] = {4, 4};
  ZILKMILBSplCrvDef def;
  def.degree = 3;
  def.n_vertices = 4;
  def.vertex = vertex;
  def.n_knots = 2;
  def.knot = knot;
  def.knot_mult = mult;
  def.is_periodic = 1;
  CurveRef curve;
  EXPECT_EQ(MakeBSplineCurve(def, curve), Status::kBadPeriodicity);
  EXPECT_EQ(ToResult(Status::kBadPeriodicity), kResultBadPeriodicity);
  EXPECT_EQ(curve, nullptr);
}

// One refused record: the builder to run and the status it must return. The name becomes part of
// the test's name, so it must be unique and free of spaces and punctuation.
struct BadRecordCase {
  const char* name;
  // A plain function pointer, so the lambdas below cannot capture and each sets up its whole
  // record itself. It runs in the test body, not when the cases are registered.
  Status (*make)();
  Status expected;
};

class GeomRecordsBad : public ::testing::TestWithParam<BadRecordCase> {};

TEST_P(GeomRecordsBad, AnswerACodeAndMakeNothing) {
  EXPECT_EQ(GetParam().make(), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(Cases, GeomRecordsBad,
                         ::testing::Values(BadRecordCase{"ZeroLineDirection",
                                                         [] {
                                                           ZILKMILLineDef d;
                                                           d.direction = {0, 0, 0};
                                                           CurveRef c;
                                                           return MakeLine(d, c);
                                                         },
                                                         Status::kDegenerate},
                                           BadRecordCase{
                                               "ReferenceAlongAxis",
                                               [] {
                                                 ZILKMILPlaneDef d;
                                                 // The reference is parallel to the axis: without its
                                                 // part along z nothing is left of (0, 0, 5), so no x
                                                 // direction can be derived. The slanted reference of
                                                 // the cone test still leaves one.
                                                 d.basis = Basis({0, 0, 0}, {0, 0, 1}, {0, 0, 5});
                                                 SurfaceRef s;
                                                 return MakePlane(d, s);
                                               },
                                               Status::kDegenerate},
                                           BadRecordCase{"ZeroRadiusCylinder",
                                                         [] {
                                                           // Neither radius nor basis is filled in, so this
                                                           // case rests on the defaults of a fresh record.
                                                           ZILKMILCylinderDef d;
                                                           SurfaceRef s;
                                                           return MakeCylinder(d, s);
                                                         },
                                                         Status::kDegenerate},
                                           BadRecordCase{"NegativeMajorTorus",
                                                         [] {
                                                           ZILKMILTorusDef d;
                                                           // A circle of radius 2 centred 1 beyond the axis
                                                           // still reaches 1 past it, so these radii do
                                                           // describe a shape; the answer is kUnsupported, not
                                                           // kDegenerate.
                                                           d.major_radius = -1;
                                                           d.minor_radius = 2;
                                                           SurfaceRef s;
                                                           return MakeTorus(d, s);
                                                         },
                                                         Status::kUnsupported},
                                           BadRecordCase{"DescendingKnots",
                                                         [] {
                                                           double v[] = {0, 0, 0, 1, 0, 0};
                                                           // Only the order of the knots is wrong here: the
                                                           // multiplicities add up to 4 = 2 vertices + degree 1
                                                           // + 1 and the vertices differ, so no other rule
                                                           // explains the refusal.
                                                           double k[] = {1, 0};
                                                           int m[] = {2, 2};
                                                           ZILKMILBSplCrvDef d;
                                                           d.degree = 1;
                                                           d.n_vertices = 2;
                                                           d.vertex = v;
                                                           d.n_knots = 2;
                                                           d.knot = k;
                                                           d.knot_mult = m;
                                                           CurveRef c;
                                                           return MakeBSplineCurve(d, c);
                                                         },
                                                         Status::kBadArgument}),
                         [](const auto& info) { return std::string(info.param.name); });

// The engine lets a trimmed curve reach past a B-spline basis' knot range by its parametric
// confusion. What is read from such a curve (and so saved) is clamped to the knot range; what is
// made from a record (and so read from a file) may reach past it by the shared tolerance, no
// further: the two agree, so a part saved with such curves reads back.
TEST(GeomRecords, TrimmedCurvesPastTheirBasisDomainAreClampedAndReadWithinTheTolerance) {
  TColgp_Array1OfPnt poles(1, 3);
  TColgp_Array1OfPnt2d poles_2d(1, 3);
  for (int i = 1; i <= 3; ++i) {
    poles(i) = gp_Pnt(i, i * i, 0.0);
    poles_2d(i) = gp_Pnt2d(i, i * i);
  }
  TColStd_Array1OfReal knots(1, 2);
  TColStd_Array1OfInteger mults(1, 2);
  knots(1) = 0.0;
  knots(2) = 1.0;
  mults(1) = mults(2) = 3;
  // Half the tolerance is enough overshoot to need clamping on reading, yet little enough to be
  // accepted on making. It must also stay within what the Geom_TrimmedCurve constructor allows,
  // which raises an exception beyond that.
  const double past = 0.5 * kTrimDomainTolerance;
  const CurveRef curve = CurveGeom::Make(
      new Geom_TrimmedCurve(new Geom_BSplineCurve(poles, knots, mults, 2), -past, 1.0 + past));
  // Only the upper end overshoots; the lower one, 0.25, lies inside the knot range and must come
  // through unchanged.
  const PCurveRef pcurve = PCurveGeom::Make(new Geom2d_TrimmedCurve(
      new Geom2d_BSplineCurve(poles_2d, knots, mults, 2), 0.25, 1.0 + past));
  CurveRef basis;
  ZILKMILTrimCurveDef def;
  ASSERT_EQ(GetTrimCurve(*curve, basis, def), Status::kOk);
  // Compared exactly: a clamped end is the knot value itself, not merely close to it.
  EXPECT_EQ(def.parm_1, 0.0);
  EXPECT_EQ(def.parm_2, 1.0);
  PCurveForm form;
  ASSERT_EQ(GetPCurveForm(*pcurve, form), Status::kOk);
  EXPECT_EQ(form.low, 0.25);
  EXPECT_EQ(form.high, 1.0);
  CurveRef made;
  // The basis read from the trimmed curve above is trimmed again with the original overshooting
  // ends, which closes the round trip.
  EXPECT_EQ(MakeTrimCurve(basis, -past, 1.0 + past, made), Status::kOk);
  EXPECT_EQ(MakeTrimCurve(basis, 0.0, 1.0 + 2.0 * kTrimDomainTolerance, made),
            Status::kOutOfDomain);
  PCurveRef made_2d;
  EXPECT_EQ(MakeTrimPCurve(form.basis, 0.25, 1.0 + past, made_2d), Status::kOk);
  // The 3D refusal above overshoots at the upper end, this one at the lower, so both ends of the
  // check are exercised between them.
  EXPECT_EQ(MakeTrimPCurve(form.basis, -2.0 * kTrimDomainTolerance, 1.0, made_2d),
            Status::kOutOfDomain);
}

// The fault's own entity is the vertex (11) and its context the edge (22), but the public record
// lists the context first.
TEST(ResultCodes, VertexOffItsEdgeNamesTheEdgeFirst) {
  Fault f;
  f.kind = FaultKind::kVertexNotOnGeometry;
  f.entity = EntityKind::kVertex;
  f.tag = 11;
  f.context = EntityKind::kEdge;
  f.context_tag = 22;
  f.position = {1, 2, 3};
  const ZILKMILCheckError e = ToCheckError(f);
  EXPECT_EQ(e.entity, 22);
  EXPECT_EQ(e.entity_2, 11);
  EXPECT_EQ(e.code, kFaultVertexNotOnCurve);
  EXPECT_EQ(e.state, kFaultStateLocal);
  EXPECT_EQ(e.position.y, 2.0);
  // Only the context changes: the same fault kind gives the curve code for an edge and the surface
  // code for a face.
  f.context = EntityKind::kFace;
  EXPECT_EQ(ToCheckError(f).code, kFaultVertexNotOnSurface);
  // For this kind the state changes as well, from local to reversed, although entity, context and
  // tags are left as they were.
  f.kind = FaultKind::kInsideOut;
  EXPECT_EQ(ToCheckError(f).state, kFaultStateReversed);
  EXPECT_EQ(ToCheckError(f).code, kFaultBodyInsideOut);
}

}  // namespace
}  // namespace occt
}  // namespace zilkmil
