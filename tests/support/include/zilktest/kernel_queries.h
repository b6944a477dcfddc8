// Small kernel calls the modelling tests share: a kernel vector from its coordinates, whether a
// tag is alive, its class, a face's surface, an edge's curve, a vertex's position, an edge's and a
// vertex's tolerance, two numbers equal within a relative tolerance, points on curves and surfaces
// and their distance, a default plane, a clamped cubic, the edges at a vertex and a vertex moved
// off them, an assembly placing parts and a subtraction that releases its pieces.
#pragma once

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "zilkmil/zilkmil.h"

namespace zilkmil::testing {

inline ZILKMILVector V(double x, double y, double z) {
  ZILKMILVector v;
  v.x = x;
  v.y = y;
  v.z = z;
  return v;
}

inline bool Alive(int tag) {
  ZILKMILLogical alive = 0;
  EXPECT_EQ(ZILKMILIsEntity(tag, &alive), kResultOk);
  return alive != 0;
}

inline int ClassOf(int entity) {
  int cls = kClassNone;
  EXPECT_EQ(ZILKMILEntityGetClass(entity, &cls), kResultOk);
  return cls;
}

inline int SurfaceOf(int face) {
  int surface = 0;
  EXPECT_EQ(ZILKMILFaceGetSurface(face, &surface), kResultOk);
  return surface;
}

inline int CurveOf(int edge) {
  int curve = 0;
  EXPECT_EQ(ZILKMILEdgeGetCurve(edge, &curve), kResultOk);
  return curve;
}

inline ZILKMILVector PositionOf(int vertex) {
  int point = 0;
  ZILKMILPointDef def;
  EXPECT_EQ(ZILKMILVertexGetPoint(vertex, &point), kResultOk);
  EXPECT_EQ(ZILKMILGetPoint(point, &def), kResultOk);
  return def.position;
}

// -1 when the kernel cannot say.
inline double EdgeTolerance(int edge) {
  double tolerance = -1.0;
  EXPECT_EQ(ZILKMILEdgeGetTolerance(edge, &tolerance), kResultOk);
  return tolerance;
}
inline double VertexTolerance(int vertex) {
  double tolerance = -1.0;
  EXPECT_EQ(ZILKMILVertexGetTolerance(vertex, &tolerance), kResultOk);
  return tolerance;
}

// a within `relative` of b, relative to b.
inline bool RelativelyEqual(double a, double b, double relative) {
  return std::fabs(a - b) <= relative * std::fabs(b);
}

// The edges at a vertex.
inline std::vector<int> EdgesAtVertex(int vertex) {
  int n = 0;
  int* edges = nullptr;
  EXPECT_EQ(ZILKMILVertexGetOrientedEdges(vertex, &n, &edges, nullptr), kResultOk);
  const std::vector<int> out(edges, edges + n);
  if (edges) {
    EXPECT_EQ(ZILKMILMemoryRelease(edges), kResultOk);
  }
  return out;
}

// Moves a vertex off its edges by `offset` along x (a new point attached to it).
inline void MoveVertexAlongX(int vertex, double offset) {
  int point = 0;
  EXPECT_EQ(ZILKMILVertexGetPoint(vertex, &point), kResultOk);
  ZILKMILPointDef def;
  EXPECT_EQ(ZILKMILGetPoint(point, &def), kResultOk);
  def.position.x += offset;
  int moved = 0;
  ASSERT_EQ(ZILKMILCreatePoint(&def, &moved), kResultOk);
  EXPECT_EQ(ZILKMILVertexAttachPoint(1, &vertex, &moved), kResultOk);
}

// Splits the face across the middle of its u span (the answer of the split; the lists it hands
// out are released).
inline ZILKMILResult SplitAcrossMiddleOfU(int face) {
  ZILKMILSpan span;
  if (ZILKMILResult r = ZILKMILFaceGetSpan(face, &span)) return r;
  int n_edges = 0, n_faces = 0;
  int *edges = nullptr, *faces = nullptr;
  const ZILKMILResult split = ZILKMILFaceSplitAtParam(face, 0.5 * (span.u_low + span.u_high), 0,
                                                      nullptr, &n_edges, &edges, &n_faces, &faces);
  for (int* a : {edges, faces})
    if (a) {
      EXPECT_EQ(ZILKMILMemoryRelease(a), kResultOk);
    }
  return split;
}

// An assembly placing each part once, without transforms; 0 when the kernel refused.
inline int AssemblyPlacing(const std::vector<int>& parts) {
  int assembly = 0;
  if (ZILKMILCreateEmptyAssembly(&assembly) != kResultOk) return 0;
  for (int part : parts) {
    ZILKMILInstanceDef placed;
    placed.part = part;
    placed.assembly = assembly;
    int instance = 0;
    if (ZILKMILInstanceCreate(&placed, &instance) != kResultOk) return 0;
  }
  return assembly;
}

inline double Dist(const ZILKMILVector& a, const ZILKMILVector& b) {
  return std::sqrt((a.x - b.x) * (a.x - b.x) + (a.y - b.y) * (a.y - b.y) +
                   (a.z - b.z) * (a.z - b.z));
}

inline ZILKMILVector CurvePoint(int curve, double t) {
  ZILKMILVector p[1];
  EXPECT_EQ(ZILKMILEvaluateCurve(curve, t, 0, p), kResultOk);
  return p[0];
}

inline ZILKMILVector SurfacePoint(int surface, double u, double v) {
  ZILKMILVector p[1];
  EXPECT_EQ(ZILKMILEvaluateSurface(surface, ZILKMILUVPoint{u, v}, 0, 0, 0, p), kResultOk);
  return p[0];
}

// The plane of a default definition: through the origin, normal along z.
inline int Plane() {
  ZILKMILPlaneDef def;
  int tag = 0;
  EXPECT_EQ(ZILKMILCreatePlane(&def, &tag), kResultOk);
  return tag;
}

// A sphere about the origin.
inline int Sphere(double radius) {
  ZILKMILSphereDef def;
  def.radius = radius;
  int tag = 0;
  EXPECT_EQ(ZILKMILCreateSphere(&def, &tag), kResultOk);
  return tag;
}

// A cone of the reference radius and half angle about the z axis (its apex at
// v = -radius / sin(half angle)).
inline int Cone(double radius, double half_angle) {
  ZILKMILConeDef def;
  def.radius = radius;
  def.half_angle = half_angle;
  int tag = 0;
  EXPECT_EQ(ZILKMILCreateCone(&def, &tag), kResultOk);
  return tag;
}

// A cubic through four points, clamped.
inline int BSpline() {
  const double vertices[] = {0, 0, 0, 1, 2, 0, 3, 2, 1, 4, 0, 1};
  const double knots[] = {0, 0, 0, 0, 1, 1, 1, 1};
  int tag = 0;
  EXPECT_EQ(ZILKMILCreateBSplineCurve_2(3, 4, 4, vertices, knots, 0, &tag), kResultOk);
  return tag;
}

// Subtracts one tool from the target; the pieces' array is released, the result code returned.
inline ZILKMILResult Subtract(int target, int tool) {
  int n = 0;
  int* pieces = nullptr;
  const ZILKMILResult r = ZILKMILBodySubtractBodies(target, 1, &tool, &n, &pieces);
  if (pieces) {
    EXPECT_EQ(ZILKMILArrayDelete(pieces), kResultOk);
  }
  return r;
}

// Releases what a stitching hands out: its sewn and unsewn lists and each problem group's list.
inline void ReleaseStitchLists(int* sewn, int* unsewn, int n_problems,
                               ZILKMILBodyProblemGroup* problems) {
  for (int* a : {sewn, unsewn})
    if (a) {
      EXPECT_EQ(ZILKMILArrayDelete(a), kResultOk);
    }
  for (int i = 0; i < n_problems; ++i)
    EXPECT_EQ(ZILKMILArrayDelete(problems[i].entities), kResultOk);
  if (problems) {
    EXPECT_EQ(ZILKMILArrayDelete(problems), kResultOk);
  }
}

}  // namespace zilkmil::testing
