// Geometry answers the peer must not trust blindly: each is refused with a result code, never
// with a crash, an endless walk or a leaked array; and answers within the conventions that the
// toolkit's own exporter never gives (an ellipse with its larger radius second, a 2D curve with
// a parameter map of its own) still come out as the same geometry.
#include <gtest/gtest.h>

#include <Geom2d_BSplineCurve.hxx>
#include <Geom_BSplineCurve.hxx>
#include <Geom_BSplineSurface.hxx>
#include <cmath>
#include <string>
#include <vector>

#include "dravo/zilk_gk_geometry_exporter.h"
#include "geometry/zilk_peer_parametrisation_geometry.h"
#include "gk/gk_surfaces3.h"
#include "gk/zilkbsplinenetdef3d.h"
#include "gk/zilkcurves3d.h"

namespace {

// An exporter answering one curve, one 2D curve and one surface as set up by the test, counting
// the arrays it hands out and gets back.
class PfStubExporter : public ZILKGeometryExporter {
 public:
  // The defaults describe a usable line, curve map and plane, so a case that changes one or two
  // fields is refused for that change and nothing else.
  int curveKind = ZILKCurveLine;
  double curveScale = 1.0, curveShift = 0.0;
  // These three vectors serve several kinds at once: `point` is a line's root, an ellipse's centre
  // or a surface's origin, `direction` the line's direction, normal or axis, and `reference` the X
  // direction. Changing one therefore affects whichever kind the test selects.
  double point[3] = {1, 2, 3}, direction[3] = {0, 0, 1}, reference[3] = {1, 0, 0};
  // The cone reads `radius1` as its radius too; `radius2` matters to the ellipse alone.
  double radius1 = 2.0, radius2 = 1.0;
  // A NURBS curve or 2D curve: degree 2, knots and multiplicities as set, `points` control points.
  int points = 3;
  // Distinct knot values, with their multiplicities in the parallel array below. A degree 2 curve
  // needs multiplicities adding up to points + degree + 1, here 3 + 2 + 1 = 6 = 3 + 3. Both
  // vectors must keep the same length, because Nurbs copies them in one loop.
  std::vector<double> knots{0.0, 1.0};
  std::vector<int> multiplicities{3, 3};
  // The 2D curve's own map from the native parameter to that of its data: s = scale * t + shift.
  double pcurveScale = 1.0, pcurveShift = 0.0;
  int surfaceKind = ZILKSurfacePlane;
  double semiAngle = 0.3, coneIndicator = 1.0;
  // Both count arrays, not calls, so they agree once whatever was handed out has come back, and a
  // partial release shows as a difference.
  int handedOut = 0, givenBack = 0;

  ZILPResult GetCurveType(const ZILKIdentifier&, int& kind) override {
    kind = curveKind;
    return zilk_result::kSuccess;
  }
  ZILPResult GetCurveParameterization(const ZILKIdentifier&, double& scale, double& shift,
                                      bool& forward) override {
    scale = curveScale, shift = curveShift, forward = true;
    return zilk_result::kSuccess;
  }
  ZILPResult GetLinearCurveData(const ZILKIdentifier&, double* p, double* d) override {
    Copy(point, p), Copy(direction, d);
    return zilk_result::kSuccess;
  }
  ZILPResult GetEllipticalCurveData(const ZILKIdentifier&, double& r1, double& r2, double* c,
                                    double* x, double* n) override {
    r1 = radius1, r2 = radius2;
    Copy(point, c), Copy(reference, x), Copy(direction, n);
    return zilk_result::kSuccess;
  }
  ZILPResult GetNurbsCurveData(const ZILKIdentifier&, int& degree, int& n, double*& p, int& k,
                               double*& kv, int*& m, double*& w, int& closure) override {
    // Three coordinates per control point here and two for the 2D curve below; the rest of the
    // data is built the same way for both.
    return Nurbs(3, degree, n, p, k, kv, m, w, closure);
  }
  ZILPResult DeleteNurbsCurveData(double*& p, double*& k, int*& m, double*& w) override {
    return Free(p, k, m, w);
  }
  ZILPResult GetPCurveType(const ZILKIdentifier&, int& kind) override {
    kind = ZILKPCurveBSpline;
    return zilk_result::kSuccess;
  }
  ZILPResult GetPCurveParameterization(const ZILKIdentifier&, double& scale, double& shift,
                                       bool& forward) override {
    scale = pcurveScale, shift = pcurveShift, forward = true;
    return zilk_result::kSuccess;
  }
  ZILPResult GetNurbsPCurveData(const ZILKIdentifier&, int& degree, int& n, double*& p, int& k,
                                double*& kv, int*& m, double*& w, int& closure) override {
    return Nurbs(2, degree, n, p, k, kv, m, w, closure);
  }
  ZILPResult DeleteNurbsPCurveData(double*& p, double*& k, int*& m, double*& w) override {
    return Free(p, k, m, w);
  }
  ZILPResult GetSurfaceType(const ZILKIdentifier&, int& kind) override {
    kind = surfaceKind;
    return zilk_result::kSuccess;
  }
  ZILPResult GetSurfaceParameterization(const ZILKIdentifier&, double* c, bool& forward) override {
    // Two rows of three: the first gives the new u as c[0] u + c[1] v + c[2], the second the new v
    // in the same way. These values leave both parameters as they are.
    const double identity[6] = {1, 0, 0, 0, 1, 0};
    for (int i = 0; i < 6; ++i) c[i] = identity[i];
    forward = true;
    return zilk_result::kSuccess;
  }
  ZILPResult GetPlanarSurfaceData(const ZILKIdentifier&, double* o, double* x, double* n) override {
    Copy(point, o), Copy(reference, x), Copy(direction, n);
    return zilk_result::kSuccess;
  }
  ZILPResult GetConicalSurfaceData(const ZILKIdentifier&, double& r, double& angle,
                                   double& indicator, double* o, double* x, double* v) override {
    r = radius1, angle = semiAngle, indicator = coneIndicator;
    Copy(point, o), Copy(reference, x), Copy(direction, v);
    return zilk_result::kSuccess;
  }
  // The offset's base is the offset itself: a chain without end.
  ZILPResult GetOffsetSurfaceData(const ZILKIdentifier& surface, double& distance,
                                  ZILKIdentifier& base) override {
    // Since the kind answered for the base is again an offset, following the chain gets the same
    // answer at each step. The test comes to an end only if the peer itself stops the walk.
    distance = 0.5;
    base = surface;
    return zilk_result::kSuccess;
  }

 private:
  static void Copy(const double* from, double* to) {
    for (int i = 0; i < 3; ++i) to[i] = from[i];
  }
  // Allocates new arrays on each call and passes their ownership to the caller, who has to return
  // them through the matching Delete method, which ends in Free.
  ZILPResult Nurbs(int dimension, int& degree, int& n, double*& p, int& k, double*& kv, int*& m,
                   double*& w, int& closure) {
    degree = 2, n = points, k = static_cast<int>(knots.size()), closure = ZILKClosureOpen;
    p = new double[static_cast<size_t>(dimension * n)];
    // Coordinates follow from the flat index: i itself for the first coordinate of a point, i * i
    // / 2 for the others. In 2D, i = 2 gives 2 and i = 3 gives 4.5, hence the point (2, 4.5). The
    // points do not lie on one line, so a wrong order or a wrong map changes the curve.
    for (int i = 0; i < dimension * n; ++i) p[i] = (i % dimension == 0) ? i : 0.5 * i * i;
    kv = new double[knots.size()];
    m = new int[multiplicities.size()];
    for (size_t i = 0; i < knots.size(); ++i) kv[i] = knots[i], m[i] = multiplicities[i];
    // Null weights make the curve non-rational. That leaves three arrays handed out, which is what
    // the count below adds and what Free will find non-null.
    w = nullptr;
    handedOut += 3;
    return zilk_result::kSuccess;
  }
  ZILPResult Free(double*& p, double*& k, int*& m, double*& w) {
    // Has to come before the deletes and resets, as it counts the pointers that are still set. A
    // null weight array adds nothing, which matches the three counted in Nurbs.
    givenBack += (p != nullptr) + (k != nullptr) + (m != nullptr) + (w != nullptr);
    delete[] p, delete[] k, delete[] m, delete[] w;
    // The caller's pointers are cleared through the references, so a second call with them would
    // delete nulls and count nothing.
    p = k = w = nullptr;
    m = nullptr;
    return zilk_result::kSuccess;
  }
};

TEST(PeerParametrisationFaults, UnusableAnswersAreRefusedCleanly) {
  struct Case {
    const char* name;
    // A plain function pointer is enough because the lambdas capture nothing; each gets the
    // exporter of its own case to modify.
    void (*setUp)(PfStubExporter&);
    bool surface;  // made as a surface, else as a curve
    uint32_t expected;
  };
  const Case cases[] = {
      {"line of zero direction", [](PfStubExporter& e) { e.direction[2] = 0.0; }, false,
       zilk_result::kInvalidValue},
      {"ellipse of zero radius",
       [](PfStubExporter& e) {
         e.curveKind = ZILKGeometryExporter::ZILKCurveEllipse, e.radius2 = 0;
       },
       false, zilk_result::kInvalidValue},
      {"NURBS whose knots do not fit its points",
       [](PfStubExporter& e) {
         // Four points of degree 2 need multiplicities adding up to 4 + 2 + 1 = 7, but the default
         // ones still add up to 6.
         e.curveKind = ZILKGeometryExporter::ZILKCurveBSpline, e.points = 4;
       },
       false, zilk_result::kInvalidValue},
      {"NURBS with knots that do not increase",
       [](PfStubExporter& e) {
         // The number of knots still fits the points, so the counts agree and the refusal has to
         // come from the values: 1 followed by 1 leaves a range of length zero.
         e.curveKind = ZILKGeometryExporter::ZILKCurveBSpline, e.knots = {1.0, 1.0};
       },
       false, zilk_result::kInvalidValue},
      {"plane whose normal is its direction",
       [](PfStubExporter& e) { e.reference[0] = 0, e.reference[2] = 1; }, true,
       zilk_result::kFailure},
      {"cone opened flat",
       [](PfStubExporter& e) {
         // acos(0) is a quarter turn: at that half angle the cone's side is perpendicular to its
         // axis and the cone degenerates into a flat disc.
         e.surfaceKind = ZILKGeometryExporter::ZILKSurfaceCone, e.semiAngle = std::acos(0.0);
       },
       true, zilk_result::kFailure},
      {"offset that is its own base",
       [](PfStubExporter& e) { e.surfaceKind = ZILKGeometryExporter::ZILKSurfaceOffset; }, true,
       zilk_result::kInvalidValue},
  };
  // The stub does not look inside the identifier; it merely hands it back as the base of an
  // offset. The value 7 therefore has no meaning and must not be read as an address.
  const ZILKIdentifier id(reinterpret_cast<const void*>(uintptr_t(7)), "any", nullptr, "");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A new exporter for each case keeps the changes and counts of one case out of the next.
    PfStubExporter exporter;
    c.setUp(exporter);
    if (c.surface) {
      ZILKPeerSurface kept;
      EXPECT_EQ(ZILKPeerMakeSurface(exporter, id, kept).Code(), c.expected);
      EXPECT_TRUE(kept.surface.IsNull());  // nothing written on failure
    } else {
      ZILKPeerCurve kept;
      EXPECT_EQ(ZILKPeerMakeCurve(exporter, id, kept).Code(), c.expected);
      EXPECT_TRUE(kept.curve.IsNull());
    }
    // The two NURBS cases are the ones that matter here: their three arrays are already handed out
    // when the data turns out to be unusable, so an early return without the Delete call would
    // leave 0 against 3.
    EXPECT_EQ(exporter.givenBack, exporter.handedOut);  // arrays handed back on every path
  }
}

// An Open CASCADE ellipse requires its major radius to be at least its minor one, so radii 1 and 3
// cannot be passed on in this order. With Y = N x X, cos s X + 3 sin s Y equals 3 cos(s - pi/2) Y
// + sin(s - pi/2) (-X): exchanging the axes keeps the points if the parameter shifts by a quarter
// turn.
TEST(PeerParametrisationFaults, EllipseWithTheLargerRadiusSecondKeepsItsPoints) {
  // Data form: centre + r1 cos s X + r2 sin s (N x X), read at s = 0.5 t - 1.
  PfStubExporter exporter;
  exporter.curveKind = ZILKGeometryExporter::ZILKCurveEllipse;
  exporter.radius1 = 1.0, exporter.radius2 = 3.0;
  // A scale and shift other than 1 and 0 show whether the exporter's map and the change of axes
  // are combined in the right order.
  exporter.curveScale = 0.5, exporter.curveShift = -1.0;
  const ZILKIdentifier id(reinterpret_cast<const void*>(uintptr_t(7)), "any", nullptr, "");
  ZILKPeerCurve peer;
  ASSERT_TRUE(ZILKPeerMakeCurve(exporter, id, peer).IsSuccess());
  // Over these nine samples s runs from -4.5 to 2.5, which is more than a full turn, so each
  // quadrant of the ellipse is visited.
  for (double t = -7.0; t <= 7.0; t += 1.75) {
    const double s = 0.5 * t - 1.0;
    // X = (1, 0, 0), N = (0, 0, 1), N x X = (0, 1, 0), centre (1, 2, 3).
    const gp_Pnt expected(1.0 + std::cos(s), 2.0 + 3.0 * std::sin(s), 3.0);
    // The peer's own parameter may differ from t, so the curve has to be read through
    // nativeToPeer; reading it at t directly would compare different points.
    EXPECT_LE(peer.curve->Value(peer.nativeToPeer.Apply(t)).Distance(expected), 1e-12) << t;
  }
}

TEST(PeerParametrisationFaults, PCurveWithItsOwnParameterMapComesInItsEdgesParameter) {
  // Knots 0..1 in the data parameter s = -2 t + 1: native t runs over [0, 0.5], reversed; then
  // on by the edge's map to the peer edge's parameter.
  struct Case {
    const char* name;
    ZILKPeerMap1 edge;
  };
  // The second map is U = -3 t + 2, which takes the native range [0, 0.5] to [0.5, 2] and reverses
  // it. Together with the curve's own negative scale, this makes the data run forwards again.
  const Case cases[] = {{"native", {1.0, 0.0}}, {"edge read backwards", {-3.0, 2.0}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    PfStubExporter exporter;
    exporter.pcurveScale = -2.0, exporter.pcurveShift = 1.0;
    ZILKPeerMap2 toPeer;
    // Takes (u, v) to (2 v, u + 4). Exchanging the two parameters makes a mix-up of the map's rows
    // or columns visible. c[2] keeps its default, and the expectations below hold for a shift of 0
    // there.
    toPeer.c[0] = 0.0, toPeer.c[1] = 2.0, toPeer.c[3] = 1.0, toPeer.c[4] = 0.0, toPeer.c[5] = 4.0;
    const ZILKIdentifier id(reinterpret_cast<const void*>(uintptr_t(7)), "any", nullptr, "");
    Handle(Geom2d_BSplineCurve) moved;
    ASSERT_TRUE(ZILKPeerMakePCurve(exporter, id, toPeer, moved, c.edge).IsSuccess());
    EXPECT_EQ(exporter.givenBack, exporter.handedOut);
    // MoveInterval puts the lower end first even when the edge's map reverses, as needed for
    // comparison with a curve whose knots increase.
    const ZILKPeerInterval range = ZILKPeerParametrisation::MoveInterval(c.edge, 0.0, 0.5);
    EXPECT_NEAR(moved->FirstParameter(), range.low, 1e-15);
    EXPECT_NEAR(moved->LastParameter(), range.high, 1e-15);
    // The data's control points (0, 0.5), (2, 4.5), (4, 12.5) as a quadratic Bezier in s.
    for (double t = 0.0; t <= 0.5; t += 0.125) {
      const double s = -2.0 * t + 1.0;
      // The three Bernstein weights of degree 2, computed here independently of the code under
      // test. At t = 0.125, s is 0.75 and the weights are 0.0625, 0.375 and 0.5625, giving u = 3
      // and v = 8.75, so the moved curve must pass through (17.5, 7).
      const double b0 = (1 - s) * (1 - s), b1 = 2 * s * (1 - s), b2 = s * s;
      const double u = b1 * 2.0 + b2 * 4.0, v = b0 * 0.5 + b1 * 4.5 + b2 * 12.5;
      const gp_Pnt2d got = moved->Value(c.edge.Apply(t));
      EXPECT_NEAR(got.X(), 2.0 * v, 1e-12) << t;
      EXPECT_NEAR(got.Y(), u + 4.0, 1e-12) << t;
    }
  }
}

// ---- Periodic B-splines -----------------------------------------------------------------------

ZILKIdentifier PfCurveId(const ZILKCurve3DHandle& c) {
  // The persistent number is carried in the form of a pointer; it is not an address and must not
  // be dereferenced.
  return ZILKIdentifier(reinterpret_cast<const void*>(uintptr_t(c->GetPersistentIdentifier())),
                        ZILKGeometryExporter::ZILKGeometryTypeCurve, nullptr, "ZILKCurve3D");
}

TEST(PeerParametrisationFaults, PeriodicBSplineCurveWrapsAsTheSourceDoes) {
  // Degree 2, four distinct control points held unrolled (six, the last two repeating the first
  // two) over the uniform knots 0..8: one period is [2, 6].
  const ZILKPoint3D square[] = {ZILKPoint3D(0, 0, 0), ZILKPoint3D(2, 0, 1), ZILKPoint3D(2, 2, 0),
                                ZILKPoint3D(0, 2, 1)};
  ZILKPolygonWeight3D poles;
  // The index modulo 4 makes poles 4 and 5 repeat poles 0 and 1, which closes the curve smoothly
  // when the poles are held unrolled.
  for (int i = 0; i < 6; ++i) poles.append(ZILKWeightPoint3D(square[i % 4], 1.0));
  std::vector<double> values;
  std::vector<int> mults;
  // Nine simple knots match six poles of degree 2: 6 + 2 + 1 = 9. The curve is fully defined from
  // the third knot, 2, to the third from the end, 6.
  for (int i = 0; i <= 8; ++i) values.push_back(i), mults.push_back(1);
  const ZILKCurve3DHandle curve = ZILKCurve3D::Create(new ZILKBSCurve3D(
      ZILKBSplineDef3D(Gk_Partition(2, values.data(), 9, mults.data(), 9, false), poles, true)));
  ASSERT_TRUE(curve);
  ZILKGkGeometryExporter exporter(nullptr);
  ZILKPeerCurve peer;
  ASSERT_TRUE(ZILKPeerMakeCurve(exporter, PfCurveId(curve), peer).IsSuccess());
  EXPECT_TRUE(peer.curve->IsPeriodic());
  // The real exporter keeps its own count of arrays still out, so zero here plays the part of the
  // stub's two equal counters.
  EXPECT_EQ(exporter.GetNumberOfLiveArrays(), 0);
  for (double t = -1.0; t <= 9.0; t += 0.625) {  // one period and a half either side
    // The period is 4, so t = -1 has to give the point of t = 3, and t = 9 that of t = 5. An
    // unrolled curve that was merely extended beyond its ends would fail here.
    const ZILKPoint3D expected = curve->eval(t);
    const gp_Pnt got = peer.curve->Value(peer.nativeToPeer.Apply(t));
    EXPECT_LE(got.Distance(gp_Pnt(expected.x(), expected.y(), expected.z())), 1e-12) << t;
  }
}

// An exporter answering one B-spline net as the test sets it up.
class PfNetExporter : public PfStubExporter {
 public:
  // The test fills the net before use. It also serves as the reference, since the expected points
  // are evaluated from it directly.
  ZILKBSplineNetDef3D net;
  // Has to agree with the net's own periodicity, because the closure reported to the peer is taken
  // from this flag and not from the net.
  bool uPeriodic = false;

  ZILPResult GetSurfaceType(const ZILKIdentifier&, int& kind) override {
    kind = ZILKSurfaceBSpline;
    return zilk_result::kSuccess;
  }
  ZILPResult GetNurbsSurfaceData(const ZILKIdentifier&, int& uDegree, int& vDegree, int& rows,
                                 int& perRow, double*& points, double*& weights, int& nu,
                                 double*& uKnots, int*& uMults, int& nv, double*& vKnots,
                                 int*& vMults, int& uClosure, int& vClosure) override {
    uDegree = net.uDegree(), vDegree = net.vDegree(), rows = net.uSize(), perRow = net.vSize();
    points = new double[static_cast<size_t>(3 * rows * perRow)];
    weights = new double[static_cast<size_t>(rows * perRow)];
    for (int i = 0; i < rows; ++i) {
      for (int j = 0; j < perRow; ++j) {
        const ZILKPoint3D c = net.controlPoint(i, j).GetCoords();
        // Points are stored row by row, with v running fastest. With two per row, i = 1 and j = 1
        // give k = 3, so the coordinates go to places 9 to 11 and the weight to place 3.
        const int k = i * perRow + j;
        points[3 * k] = c.x(), points[3 * k + 1] = c.y(), points[3 * k + 2] = c.z();
        weights[k] = net.controlPoint(i, j).GetWeight();
      }
    }
    Knots(net.uKnots(), nu, uKnots, uMults);
    Knots(net.vKnots(), nv, vKnots, vMults);
    uClosure = uPeriodic ? ZILKClosurePeriodic : ZILKClosureOpen;
    vClosure = ZILKClosureOpen;
    // Points, weights, and one array of knots and one of multiplicities in each direction.
    handedOut += 6;
    return zilk_result::kSuccess;
  }
  ZILPResult DeleteNurbsSurfaceData(double*& points, double*& weights, double*& uKnots,
                                    int*& uMults, double*& vKnots, int*& vMults) override {
    // Adds six without looking at the pointers, unlike Free, so the counts agree only if this is
    // called exactly once for each successful GetNurbsSurfaceData.
    givenBack += 6;
    delete[] points, delete[] weights, delete[] uKnots, delete[] uMults, delete[] vKnots;
    delete[] vMults;
    points = weights = uKnots = vKnots = nullptr;
    uMults = vMults = nullptr;
    return zilk_result::kSuccess;
  }

 private:
  // Turns a partition into distinct values with multiplicities, the form in which the exporter
  // interface hands out knots. The knots 0..8 give nine pairs, the clamped v knots two pairs of
  // multiplicity 2.
  static void Knots(const Gk_Partition& partition, int& count, double*& values, int*& mults) {
    std::vector<double> v;
    std::vector<int> m;
    partition.breakMultList(v, m);
    count = static_cast<int>(v.size());
    values = new double[v.size()];
    mults = new int[m.size()];
    for (size_t i = 0; i < v.size(); ++i) values[i] = v[i], mults[i] = m[i];
  }
};

TEST(PeerParametrisationFaults, PeriodicBSplineSurfaceWrapsAsTheSourceDoes) {
  // Periodic in u (degree 2, four distinct rows held unrolled as six over the knots 0..8, one
  // period [2, 6]), a straight line in v; rational.
  const ZILKPoint3D square[] = {ZILKPoint3D(0, 0, 0), ZILKPoint3D(2, 0, 1), ZILKPoint3D(2, 2, 0),
                                ZILKPoint3D(0, 2, 1)};
  ZILKPolygonNetWeight3D poles(6, 2);
  for (int i = 0; i < 6; ++i) {
    for (int j = 0; j < 2; ++j) {
      // Rows 4 and 5 must repeat rows 0 and 1 in weight as well as in position. The weight
      // alternates with period 2, which divides 4, so they do: row 4 has weight 1 like row 0, row
      // 5 has 1.25 like row 1.
      poles.at(i, j) =
          ZILKWeightPoint3D(square[i % 4] + ZILKPoint3D(0.1 * j, 0, 3.0 * j), 1.0 + 0.25 * (i % 2));
    }
  }
  std::vector<double> values;
  std::vector<int> mults;
  for (int i = 0; i <= 8; ++i) values.push_back(i), mults.push_back(1);
  const double vValues[] = {0.0, 1.0};
  // Multiplicity 2 at both ends clamps the degree 1 direction: two poles need 2 + 1 + 1 = 4 knots.
  const int vMults[] = {2, 2};
  PfNetExporter exporter;
  exporter.net =
      ZILKBSplineNetDef3D(Gk_Partition(2, values.data(), 9, mults.data(), 9, false),
                          Gk_Partition(1, vValues, 2, vMults, 2, false), poles, true, false);
  exporter.uPeriodic = true;
  const ZILKIdentifier id(reinterpret_cast<const void*>(uintptr_t(7)), "any", nullptr, "");
  ZILKPeerSurface peer;
  ASSERT_TRUE(ZILKPeerMakeSurface(exporter, id, peer).IsSuccess());
  EXPECT_TRUE(peer.surface->IsUPeriodic());
  EXPECT_FALSE(peer.surface->IsVPeriodic());
  EXPECT_EQ(exporter.givenBack, exporter.handedOut);
  for (double u = -1.0; u <= 9.0; u += 0.625) {  // one period and a half either side
    // v stays within its knots, as this direction is open and has no period to wrap by.
    for (double v : {0.0, 0.4, 1.0}) {
      const ZILKPoint3D expected = exporter.net.eval(ZILKPoint2D(u, v));
      double U = 0.0, V = 0.0;
      // The map takes both parameters together, since a peer surface may exchange or mix them.
      peer.nativeToPeer.Apply(u, v, U, V);
      const gp_Pnt got = peer.surface->Value(U, V);
      EXPECT_LE(got.Distance(gp_Pnt(expected.x(), expected.y(), expected.z())), 1e-12)
          << u << ", " << v;
    }
  }
}

}  // namespace
