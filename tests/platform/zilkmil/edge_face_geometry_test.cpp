// Edge, coedge and face geometry on real bodies: the interval an edge spans on its curve puts the
// curve's ends on the edge's vertices, coedges chain end to start round their loops, a face's
// span is the parameter box of its boundary, and where curves meet faces.
#include <cmath>
#include <string>
#include <vector>

#include "zilkmil/zilkmil_brep.h"
#include "zilktest/kernel_queries.h"
#include "zilktest/numbers.h"
#include "zilktest/session_fixture.h"
#include "zilktest/test_models.h"

using namespace zilkmil;

namespace {

using zilkmil::testing::CurvePoint;
using zilkmil::testing::Dist;
using zilkmil::testing::SurfacePoint;
using zilktest::KernelModel;
using zilktest::kPi;

// A vertex answers only the tag of its point, so the position takes a second query. Failures are
// recorded with EXPECT, since gtest's ASSERT macros return from the function and need one
// returning void; the caller then goes on with the default position.
ZILKMILVector VertexPosition(int vertex) {
  int point = 0;
  EXPECT_EQ(ZILKMILVertexGetPoint(vertex, &point), kResultOk);
  ZILKMILPointDef def;
  EXPECT_EQ(ZILKMILGetPoint(point, &def), kResultOk);
  return def.position;
}

// One answer of the geometry queries for an edge or coedge. The curve tag starts at -1 because 0
// is a real answer, given for an edge without a curve. The interval is in the curve's own
// parameters and runs upwards; sense tells which of its ends belongs to start.
struct Geometry {
  int curve = -1;
  int curve_class = kClassNone;
  ZILKMILVector start, end;
  ZILKMILDomain interval;
  ZILKMILLogical sense = 1;
};
Geometry EdgeGeometry(int edge) {
  Geometry g;
  EXPECT_EQ(ZILKMILEdgeGetGeometry(edge, 1, &g.curve, &g.curve_class, &g.start, &g.end, &g.interval,
                                   &g.sense),
            kResultOk);
  return g;
}
// The same query for a coedge: start and end follow the coedge's own direction, so they are
// swapped against the edge's when the coedge runs against it.
Geometry CoedgeGeometry(int coedge) {
  Geometry g;
  EXPECT_EQ(ZILKMILCoedgeGetGeom(coedge, 1, &g.curve, &g.curve_class, &g.start, &g.end, &g.interval,
                                 &g.sense),
            kResultOk);
  return g;
}

class EdgeFaceGeometry : public ZilkmilSession {
 protected:
  int Import(const std::string& name) {
    int body = 0;
    EXPECT_EQ(ImportBrepFile(KernelModel(name).c_str(), &body), kResultOk) << name;
    return body;
  }
  // Callers pass unit directions, so a parameter on the line is the distance from the given
  // position: from z = 5 heading down, parameter 5 is at z = 0.
  int Line(ZILKMILVector at, ZILKMILVector direction) {
    ZILKMILLineDef def;
    def.location = at;
    def.direction = direction;
    int tag = 0;
    EXPECT_EQ(ZILKMILCreateLine(&def, &tag), kResultOk);
    return tag;
  }
  int Circle(double radius) {
    ZILKMILCircleDef def;
    def.radius = radius;
    int tag = 0;
    EXPECT_EQ(ZILKMILCreateCircle(&def, &tag), kResultOk);
    return tag;
  }
  // Makes a wire body whose edge covers the interval of the curve. The interval may run past a
  // circle's 2 pi, as the arc from 5 to 7 does.
  int Wire(int curve, ZILKMILDomain interval) {
    int body = 0;
    EXPECT_EQ(ZILKMILCreateWireBodyFromCurve(curve, interval, &body), kResultOk);
    return body;
  }
  // An empty edge list makes at(0) throw, which fails the test instead of reading past the end.
  // Tests on the box may take whichever edge comes first, as they rely only on its being straight
  // and 10 long.
  int FirstEdge(int body) { return TagList(ZILKMILBodyGetEdges, body).at(0); }
  // A one-face plane sheet over x in [-1, 1], y in [-2, 2].
  int PlaneSheet() {
    ZILKMILPlaneDef def;
    int plane = 0, body = 0;
    EXPECT_EQ(ZILKMILCreatePlane(&def, &plane), kResultOk);
    // The span lists both low bounds before the high ones: u_low, v_low, u_high, v_high. On this
    // default plane u is x and v is y, which the face tests below count on.
    EXPECT_EQ(ZILKMILSurfaceMakeSheetBody(plane, ZILKMILSpan{-1, -2, 1, 2}, &body), kResultOk);
    return TagList(ZILKMILBodyGetFaces, body).at(0);
  }
};

// ---- Edges and coedges ----------------------------------------------------------------------

TEST_F(EdgeFaceGeometry, EdgeIntervalPutsTheCurveEndsOnTheVertices) {
  for (const char* model : {"box10.brep", "cylinder_r3_h20.brep"}) {
    SCOPED_TRACE(model);
    const int body = Import(model);
    const std::vector<int> edges = TagList(ZILKMILBodyGetEdges, body);
    // Without edges the loop below would check nothing and the test would still pass.
    ASSERT_FALSE(edges.empty());
    for (int edge : edges) {
      const Geometry g = EdgeGeometry(edge);
      ASSERT_NE(g.curve, 0);
      int cls = 0;
      ASSERT_EQ(ZILKMILEntityGetClass(g.curve, &cls), kResultOk);
      EXPECT_EQ(g.curve_class, cls);
      // The interval ascends even for an edge that runs against its curve; the direction is
      // carried by the sense alone.
      EXPECT_LT(g.interval.low, g.interval.high);
      int curve = 0;
      ZILKMILLogical sense = 0;
      ASSERT_EQ(ZILKMILEdgeGetOrientedCurve(edge, &curve, &sense), kResultOk);
      EXPECT_EQ(g.curve, curve);
      EXPECT_EQ(g.sense, sense);
      // The curve's ends over the interval are the edge's vertices, in the edge's direction.
      int vertices[2] = {0, 0};
      ASSERT_EQ(ZILKMILEdgeGetVertices(edge, vertices), kResultOk);
      const ZILKMILVector at_low = CurvePoint(g.curve, g.interval.low);
      const ZILKMILVector at_high = CurvePoint(g.curve, g.interval.high);
      // With sense 0 the pairing crosses over: on an interval [0, 10] the edge's first vertex is
      // then at parameter 10 and its second at 0.
      EXPECT_LT(Dist(g.sense ? at_low : at_high, VertexPosition(vertices[0])), 1e-7);
      EXPECT_LT(Dist(g.sense ? at_high : at_low, VertexPosition(vertices[1])), 1e-7);
      EXPECT_LT(Dist(g.start, VertexPosition(vertices[0])), 1e-7);
      EXPECT_LT(Dist(g.end, VertexPosition(vertices[1])), 1e-7);
      ZILKMILDomain domain;
      ASSERT_EQ(ZILKMILEdgeGetDomain(edge, &domain), kResultOk);
      // Compared exactly, unlike the positions: the two queries must answer the same interval, not
      // merely a close one.
      EXPECT_EQ(domain.low, g.interval.low);
      EXPECT_EQ(domain.high, g.interval.high);
    }
  }
}

TEST_F(EdgeFaceGeometry, CoedgesChainEndToStartRoundEveryLoop) {
  for (const char* model : {"box10.brep", "cylinder_r3_h20.brep"}) {
    SCOPED_TRACE(model);
    const int body = Import(model);
    for (int loop : TagList(ZILKMILBodyGetLoops, body)) {
      const std::vector<int> coedges = TagList(ZILKMILLoopGetCoedges, loop);
      for (size_t i = 0; i < coedges.size(); ++i) {
        const Geometry g = CoedgeGeometry(coedges[i]);
        // The modulo closes the loop: in a loop of four, coedge 3 is followed by coedge (3 + 1) %
        // 4 = 0. A loop of a single coedge is compared with itself, so its end must meet its own
        // start.
        const Geometry next = CoedgeGeometry(coedges[(i + 1) % coedges.size()]);
        EXPECT_LT(Dist(g.end, next.start), 1e-7) << "coedge " << i;
        // The coedge runs along the curve when it runs along an edge that runs along it.
        int edge = 0;
        ZILKMILLogical forward = 0;
        ASSERT_EQ(ZILKMILCoedgeGetEdge(coedges[i], &edge), kResultOk);
        ASSERT_EQ(ZILKMILCoedgeIsForward(coedges[i], &forward), kResultOk);
        const Geometry e = EdgeGeometry(edge);
        EXPECT_EQ(g.curve, e.curve);
        // Two reversals cancel: a coedge against its edge (forward 0) on an edge against its curve
        // (sense 0) runs along the curve again, sense 1. Just one reversal gives 0.
        EXPECT_EQ(g.sense, forward == e.sense ? 1 : 0);
        EXPECT_LT(Dist(CurvePoint(g.curve, g.sense ? g.interval.low : g.interval.high), g.start),
                  1e-7);
      }
    }
  }
}

// A stretch of a circle to make an edge of; closed says that it is a whole turn, so that the edge
// starts and ends at the same vertex.
struct IntervalCase {
  const char* name;
  double radius;
  ZILKMILDomain interval;
  bool closed;
};

TEST_F(EdgeFaceGeometry, ArcEdgesKeepTheirIntervalAndClosedEdgesSpanOnePeriod) {
  // The second arc passes the seam at 2 pi, about 6.283, and its high end must come back as 7, not
  // wrapped to 0.717. The whole circle starts at pi, so a domain reset to [0, 2 pi] would fail
  // too.
  const IntervalCase cases[] = {
      {"arc", 2.0, {1.0, 2.5}, false},
      {"arc across the seam", 2.0, {5.0, 7.0}, false},
      {"whole circle from pi", 2.0, {kPi, 3 * kPi}, true},
  };
  for (const IntervalCase& c : cases) {
    SCOPED_TRACE(c.name);
    const int circle = Circle(c.radius);
    const int edge = FirstEdge(Wire(circle, c.interval));
    int vertices[2] = {0, 0};
    ASSERT_EQ(ZILKMILEdgeGetVertices(edge, vertices), kResultOk);
    EXPECT_EQ(vertices[0] == vertices[1], c.closed);
    ZILKMILDomain d;
    ASSERT_EQ(ZILKMILEdgeGetDomain(edge, &d), kResultOk);
    EXPECT_NEAR(d.low, c.interval.low, 1e-9);
    EXPECT_NEAR(d.high, c.interval.high, 1e-9);
    double length = 0.0;
    ASSERT_EQ(ZILKMILGetCurveLength(circle, d, &length), kResultOk);
    // Arc length is radius times angle: 2 * (2.5 - 1) = 3 for the first arc and 2 * (7 - 5) = 4
    // for the one across the seam. It is measured over the domain answered, so the circle must
    // also accept parameters past 2 pi.
    EXPECT_NEAR(length, c.radius * (c.interval.high - c.interval.low), 1e-7);
  }
}

TEST_F(EdgeFaceGeometry, EdgeWithoutCurveAnswersNoCurveAndNoDomain) {
  const int edge = FirstEdge(Import("box10.brep"));
  // Takes the curve off the edge but leaves the edge in its body, so its tag stays valid for the
  // queries below.
  ASSERT_EQ(ZILKMILTplgyDeleteGeom(edge), kResultOk);
  // The outputs start with values that no answer here would give, which tells a written 0 from an
  // output left alone.
  int curve = -1, cls = kClassNone;
  ZILKMILLogical sense = 0;
  ZILKMILDomain d{7.0, 8.0};
  ASSERT_EQ(ZILKMILEdgeGetGeometry(edge, 1, &curve, &cls, nullptr, nullptr, &d, &sense), kResultOk);
  EXPECT_EQ(curve, 0);
  EXPECT_EQ(cls, kClassNone) << "the class is written only with a curve";
  EXPECT_EQ(d.low, 7.0);
  // The two queries differ here: the geometry query succeeds and answers curve 0, while the domain
  // query has nothing to answer and fails.
  EXPECT_EQ(ZILKMILEdgeGetDomain(edge, &d), kResultFailure);
  // Dead and wrong tags.
  EXPECT_EQ(ZILKMILEdgeGetDomain(999999, &d), kResultNotAnEntity);
  int body = 0;
  // The body is a live entity of the wrong class, which must be refused with another code than the
  // dead tag above.
  ASSERT_EQ(ZILKMILEdgeGetBody(edge, &body), kResultOk);
  EXPECT_EQ(ZILKMILEdgeGetGeometry(body, 1, &curve, &cls, nullptr, nullptr, &d, &sense),
            kResultWrongEntityType);
}

TEST_F(EdgeFaceGeometry, EdgeContainsVectorNamesTheEdgeOrItsVertex) {
  const int edge = FirstEdge(Import("box10.brep"));
  int vertices[2] = {0, 0};
  ASSERT_EQ(ZILKMILEdgeGetVertices(edge, vertices), kResultOk);
  const ZILKMILVector a = VertexPosition(vertices[0]), b = VertexPosition(vertices[1]);
  // The mean of the two vertices is on the edge only because the box's edges are straight.
  const ZILKMILVector mid{(a.x + b.x) / 2, (a.y + b.y) / 2, (a.z + b.z) / 2};
  // Beyond the end, on the curve's extension: not on the edge.
  const ZILKMILVector beyond{2 * b.x - a.x, 2 * b.y - a.y, 2 * b.z - a.z};
  // The expected answer is a tag, 0 for a position off the edge. The end points are on the edge as
  // well, but there the vertex takes precedence over it.
  const struct {
    const char* name;
    ZILKMILVector position;
    int expected;
  } cases[] = {
      {"middle", mid, edge},
      {"start", a, vertices[0]},
      {"end", b, vertices[1]},
      {"beyond the end", beyond, 0},
      {"aside", {mid.x + 1.0, mid.y + 1.0, mid.z + 1.0}, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    int entity = -1;
    ASSERT_EQ(ZILKMILEdgeContainsVector(edge, c.position, &entity), kResultOk);
    EXPECT_EQ(entity, c.expected);
  }
}

TEST_F(EdgeFaceGeometry, DeviationOfOverlappingEdgesIsSmallOnlyOverTheOverlap) {
  const int line = Line({0, 0, 0}, {1, 0, 0});
  // The second wire is built on a copy, so the edges overlap in space without sharing a curve.
  int copy = 0;
  ASSERT_EQ(ZILKMILCopyEntity(line, &copy), kResultOk);
  const int long_edge = FirstEdge(Wire(line, {0.0, 10.0}));
  const int short_edge = FirstEdge(Wire(copy, {2.0, 5.0}));
  // Method 2: the shorter edge lies along the longer one.
  int n = 0;
  double* deviations = nullptr;
  ZILKMILVector *p1 = nullptr, *p2 = nullptr;
  ASSERT_EQ(ZILKMILEdgeGetDeviation(long_edge, short_edge, 2, &n, &deviations, &p1, &p2),
            kResultOk);
  // More than two samples, so that the comparison covers the inside of the overlap and not just
  // its ends.
  ASSERT_GT(n, 2);
  EXPECT_LT(deviations[0], 1e-9);
  for (int i = 0; i < n; ++i) {
    int entity = 0;
    // Tested against 0 and not against the edge's tag, because a sample at an end of the edge is
    // answered with the vertex.
    ASSERT_EQ(ZILKMILEdgeContainsVector(long_edge, p1[i], &entity), kResultOk);
    EXPECT_NE(entity, 0) << "points of the first list lie on the first edge";
    // The second list follows the second argument: its points stay on the short edge, x from 2 to
    // 5, though the long one runs from 0 to 10.
    EXPECT_GE(p2[i].x, 2.0 - 1e-9);
    EXPECT_LE(p2[i].x, 5.0 + 1e-9);
  }
  // The caller owns the three lists, and they must be released before the next call overwrites the
  // pointers.
  EXPECT_EQ(ZILKMILMemoryRelease(deviations), kResultOk);
  EXPECT_EQ(ZILKMILArrayDelete(p1), kResultOk);
  EXPECT_EQ(ZILKMILArrayDelete(p2), kResultOk);
  // Method 1, both ways: the long edge's end lies 5 beyond the short edge's.
  ASSERT_EQ(ZILKMILEdgeGetDeviation(long_edge, short_edge, 1, &n, &deviations, &p1, &p2),
            kResultOk);
  // The ends of the long edge at 0 and 10 are 2 and 5 away from the short edge, and the first
  // entry has to be the larger of these.
  EXPECT_NEAR(deviations[0], 5.0, 1e-9);
  EXPECT_NEAR(Dist(p1[0], p2[0]), 5.0, 1e-9);
  EXPECT_EQ(ZILKMILMemoryRelease(deviations), kResultOk);
  EXPECT_EQ(ZILKMILArrayDelete(p1), kResultOk);
  EXPECT_EQ(ZILKMILArrayDelete(p2), kResultOk);
  EXPECT_EQ(ZILKMILEdgeGetDeviation(long_edge, short_edge, 3, &n, &deviations, &p1, &p2),
            kResultBadArgument);
}

TEST_F(EdgeFaceGeometry, MinDistanceBetweenVerticesEdgesFacesAndBodies) {
  const int box = Import("box10.brep");
  const int edge = FirstEdge(box);
  int vertices[2] = {0, 0};
  ASSERT_EQ(ZILKMILEdgeGetVertices(edge, vertices), kResultOk);
  const std::vector<int> faces = TagList(ZILKMILBodyGetFaces, box);
  // Two faces of the box that do not touch are opposite: 10 apart.
  int far_face = 0;
  // Of the box's six faces, four share an edge with faces[0] and one does not. The search starts
  // with shared set for faces[0] itself, so what remains is the opposite face.
  for (int f : faces) {
    const std::vector<int> a = TagList(ZILKMILFaceGetEdges, faces[0]);
    const std::vector<int> b = TagList(ZILKMILFaceGetEdges, f);
    bool shared = f == faces[0];
    for (int x : a)
      for (int y : b) shared = shared || x == y;
    if (!shared) far_face = f;
  }
  ASSERT_NE(far_face, 0);
  // The wire stands at x = 20, y = 5 with z from 4 to 6, facing the middle of the box's side at x
  // = 10, so the nearest point is inside a face and not on an edge.
  const int wire = Wire(Line({20, 5, 5}, {0, 0, 1}), {-1.0, 1.0});
  const struct {
    const char* name;
    int a, b;
    double distance;
  } cases[] = {
      {"vertices of an edge", vertices[0], vertices[1], 10.0},
      {"opposite faces", faces[0], far_face, 10.0},
      {"edge and its own vertex", edge, vertices[1], 0.0},
      {"box and a wire beside it", box, wire, 10.0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    int range = -1;
    ZILKMILRangeDualReport report;
    ASSERT_EQ(ZILKMILGetMinDistance(c.a, c.b, nullptr, &range, &report), kResultOk);
    EXPECT_EQ(range, 0);
    EXPECT_NEAR(report.distance, c.distance, 1e-7);
    // The reported end points must themselves be as far apart as the distance claims; for the edge
    // and its own vertex they coincide.
    EXPECT_NEAR(Dist(report.end[0].position, report.end[1].position), c.distance, 1e-7);
  }
  // A bound below the distance is reported as out of range.
  ZILKMILTplgyRangeOpt opt;
  // The two vertices are 10 apart, well past the bound of 1. The call still returns kResultOk, so
  // a caller has to read the range to learn that nothing was found within it.
  opt.bound.kind = 1;
  opt.bound.distance = 1.0;
  int range = -1;
  ZILKMILRangeDualReport report;
  ASSERT_EQ(ZILKMILGetMinDistance(vertices[0], vertices[1], &opt, &range, &report), kResultOk);
  EXPECT_EQ(range, 1);
  // A bare curve is refused; the wire above could be measured because it is a body.
  int line = Line({0, 0, 0}, {1, 0, 0});
  EXPECT_EQ(ZILKMILGetMinDistance(line, box, nullptr, &range, &report), kResultWrongEntityType);
}

// ---- Faces ----------------------------------------------------------------------------------

TEST_F(EdgeFaceGeometry, FaceSpanIsTheParameterBoxOfItsBoundary) {
  // Sheets made over a span answer that span.
  ZILKMILCylinderDef cyl;
  cyl.radius = 3.0;
  int cylinder = 0;
  ASSERT_EQ(ZILKMILCreateCylinder(&cyl, &cylinder), kResultOk);
  const ZILKMILSpan span{-kPi / 2, 0.0, kPi / 2, 5.0};
  int sheet = 0;
  ASSERT_EQ(ZILKMILSurfaceMakeSheetBody(cylinder, span, &sheet), kResultOk);
  ZILKMILSpan got;
  ASSERT_EQ(ZILKMILFaceGetSpan(TagList(ZILKMILBodyGetFaces, sheet).at(0), &got), kResultOk);
  // The periodic direction starts within the surface's own period [0, 2 pi).
  EXPECT_NEAR(got.u_low, span.u_low + 2 * kPi, 1e-9);
  // Both ends move by the same period, which keeps the width of pi: -1.571 to 1.571 becomes 4.712
  // to 7.854. The high end may therefore lie past 2 pi, and code using the span must not expect it
  // below.
  EXPECT_NEAR(got.u_high, span.u_high + 2 * kPi, 1e-9);
  EXPECT_NEAR(got.v_low, span.v_low, 1e-9);
  EXPECT_NEAR(got.v_high, span.v_high, 1e-9);
  // Every face of a real model: its vertices invert inside the span, and the span is no larger
  // than its boundary (some vertex sits on each side of a plane face's box).
  for (const char* model : {"box10.brep", "cylinder_r3_h20.brep"}) {
    SCOPED_TRACE(model);
    for (int face : TagList(ZILKMILBodyGetFaces, Import(model))) {
      ZILKMILSpan s;
      ASSERT_EQ(ZILKMILFaceGetSpan(face, &s), kResultOk);
      EXPECT_LT(s.u_low, s.u_high);
      EXPECT_LT(s.v_low, s.v_high);
      int surface = 0;
      ASSERT_EQ(ZILKMILFaceGetSurface(face, &surface), kResultOk);
      for (int v : TagList(ZILKMILFaceGetVertices, face)) {
        ZILKMILUVPoint uv;
        ASSERT_EQ(ZILKMILInvertOnSurface(surface, VertexPosition(v), &uv), kResultOk);
        // Used to lift a vertex into the period of the span: with a span from 4.712 to 7.854, an
        // inverted u of 1.571 becomes 7.854. The margin of 1e-7 matters, since a vertex on the low
        // side that inverts a hair below it would otherwise be thrown a whole period up, past
        // u_high.
        ZILKMILParamDef pu, pv;
        ASSERT_EQ(ZILKMILSurfaceGetParametrization(surface, &pu, &pv), kResultOk);
        // A periodic direction's inversion may answer another period.
        if (pu.form == 2 && uv.u < s.u_low - 1e-7) uv.u += pu.high - pu.low;
        EXPECT_GE(uv.u, s.u_low - 1e-7);
        EXPECT_LE(uv.u, s.u_high + 1e-7);
        EXPECT_GE(uv.v, s.v_low - 1e-7);
        EXPECT_LE(uv.v, s.v_high + 1e-7);
      }
      // The span's corners are points of the surface (evaluation, not extrapolation garbage).
      EXPECT_TRUE(std::isfinite(SurfacePoint(surface, s.u_low, s.v_low).x));
    }
  }
  // Filled with distinct values to show that a refused call leaves the output as it was.
  ZILKMILSpan untouched{1, 2, 3, 4};
  EXPECT_EQ(ZILKMILFaceGetSpan(FirstEdge(sheet), &untouched), kResultWrongEntityType);
  EXPECT_EQ(untouched.u_low, 1);
}

// A line, the stretch of it to intersect, and the hits expected in order of rising parameter. The
// last two lists run in parallel, one entry for each hit; both are empty when the line misses.
struct HitCase {
  const char* name;
  ZILKMILVector at;
  ZILKMILVector direction;
  ZILKMILDomain interval;
  std::vector<int> kinds;
  std::vector<int> entity_classes;
};

TEST_F(EdgeFaceGeometry, CurvesMeetAFaceInsideOnItsBoundaryOrAlongIt) {
  const int face = PlaneSheet();  // z = 0, x in [-1, 1], y in [-2, 2]
  // Lines from z = 5 reach the plane at parameter 5, so the interval ending at 4 stops short at z
  // = 1. Lines within the plane start at x = -5 and give two hits, where they enter at parameter 4
  // (x = -1) and leave at 6 (x = 1). Along y = 2 these are corners, so vertices are named instead
  // of edges.
  const HitCase cases[] = {
      {"through the inside", {0.25, 0.5, 5}, {0, 0, -1}, {0, 10}, {kFaceHitCrossing}, {kClassFace}},
      {"through an edge", {1, 0.5, 5}, {0, 0, -1}, {0, 10}, {kFaceHitOnEdge}, {kClassEdge}},
      {"through a corner", {1, 2, 5}, {0, 0, -1}, {0, 10}, {kFaceHitAtVertex}, {kClassVertex}},
      {"missing it", {3, 0, 5}, {0, 0, -1}, {0, 10}, {}, {}},
      {"short of it", {0, 0, 5}, {0, 0, -1}, {0, 4}, {}, {}},
      {"lying across it",
       {-5, 0.5, 0},
       {1, 0, 0},
       {0, 10},
       {kFaceHitCoincident, kFaceHitCoincident},
       {kClassEdge, kClassEdge}},
      {"lying along its edge",
       {-5, 2, 0},
       {1, 0, 0},
       {0, 10},
       {kFaceHitAtVertex, kFaceHitAtVertex},
       {kClassVertex, kClassVertex}},
  };
  for (const HitCase& c : cases) {
    SCOPED_TRACE(c.name);
    const int line = Line(c.at, c.direction);
    int n = -1;
    ZILKMILVector* points = nullptr;
    ZILKMILUVPoint* uvs = nullptr;
    double* params = nullptr;
    int *entities = nullptr, *kinds = nullptr;
    ASSERT_EQ(ZILKMILFaceIntersectCurve(face, line, c.interval, &n, &points, &uvs, &params,
                                        &entities, &kinds),
              kResultOk);
    // Must stop the test on a mismatch, as the loop below uses n to index the expected lists.
    ASSERT_EQ(n, static_cast<int>(c.kinds.size()));
    int surface = 0;
    ASSERT_EQ(ZILKMILFaceGetSurface(face, &surface), kResultOk);
    for (int i = 0; i < n; ++i) {
      EXPECT_EQ(kinds[i], c.kinds[i]) << i;
      int cls = 0;
      ASSERT_EQ(ZILKMILEntityGetClass(entities[i], &cls), kResultOk);
      EXPECT_EQ(cls, c.entity_classes[i]) << i;
      // Position, curve parameter and surface parameters name one point.
      EXPECT_LT(Dist(points[i], CurvePoint(line, params[i])), 1e-7);
      EXPECT_LT(Dist(points[i], SurfacePoint(surface, uvs[i].u, uvs[i].v)), 1e-7);
      EXPECT_GE(params[i], c.interval.low - 1e-9);
      EXPECT_LE(params[i], c.interval.high + 1e-9);
      if (i > 0) {
        // Strictly rising, so one place is not reported twice: a line through a corner gives one
        // vertex hit, not a hit for each edge meeting there.
        EXPECT_LT(params[i - 1], params[i]);
      }
    }
    // The arrays differ in type, so they are gathered as void pointers to be released alike. A
    // case without hits can leave them null, hence the test before the release.
    for (void* array :
         {static_cast<void*>(points), static_cast<void*>(uvs), static_cast<void*>(params),
          static_cast<void*>(entities), static_cast<void*>(kinds)})
      if (array) {
        EXPECT_EQ(ZILKMILMemoryRelease(array), kResultOk);
      }
  }
  int n = 0;
  // This line does meet the face, at parameter 0, but a reversed interval is an error and not an
  // answer of no hits.
  EXPECT_EQ(ZILKMILFaceIntersectCurve(face, Line({0, 0, 0}, {0, 0, 1}), {1, 0}, &n, nullptr,
                                      nullptr, nullptr, nullptr, nullptr),
            kResultIntervalReversed);
}

TEST_F(EdgeFaceGeometry, FaceContainsParameterPointsInsideOnOrOutside) {
  const int face = PlaneSheet();
  const std::vector<ZILKMILUVPoint> uvs = {{0, 0}, {0.99, 1.99}, {1, 0}, {1.5, 0}, {-1, -2}};
  // 1 is inside, 2 on the boundary and 0 outside. The point (0.99, 1.99) is 0.01 from two sides
  // and still inside; the corner (-1, -2) gets the same 2 as a point along a side.
  const std::vector<int> expected = {1, 1, 2, 0, 2};
  ZILKMILFaceContainsVectorOpt opt;
  opt.n_uvs = static_cast<int>(uvs.size());
  // The options hold only a pointer to the points, so the vector must stay alive and unresized
  // until the call is done.
  opt.uvs = uvs.data();
  int n = 0;
  int* answers = nullptr;
  ASSERT_EQ(ZILKMILFaceContainsVector(face, &opt, &n, &answers), kResultOk);
  ASSERT_EQ(std::vector<int>(answers, answers + n), expected);
  EXPECT_EQ(ZILKMILMemoryRelease(answers), kResultOk);
  // The count is still 5, and a count without an array must be refused.
  opt.uvs = nullptr;
  EXPECT_EQ(ZILKMILFaceContainsVector(face, &opt, &n, &answers), kResultBadArgument);
}

}  // namespace
