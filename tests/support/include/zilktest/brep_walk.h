// A reader of any B-rep exporter for tests: walks every body down to its vertices and gathers the
// topology and geometry that the framework's importers would read. The geometry readers below
// rebuild a curve, 2D curve or surface of any kind from the geometry exporter's answers alone, as
// an importer does, as a function of the object's own parameters.
#pragma once

#include <algorithm>
#include <array>
#include <cmath>
#include <functional>
#include <map>
#include <set>
#include <vector>

#include "dravo/zilk_brep_exporter.h"
#include "dravo/zilk_geometry_exporter.h"
#include "gk/gk_partition.h"
#include "gk/zilkbsplinedef.h"
#include "gk/zilkbsplinenetdef3d.h"
#include "gk/zilkpoint2d.h"
#include "gk/zilkpoint3d.h"
#include "gk/zilkpolygon.h"
#include "gk/zilkweightpoint3d.h"

namespace brep_walk {

using Point = std::array<double, 3>;

// The identifiers are exporter entity values. `edge` is the key of this coedge's entry in
// Walk::edges, `partner` is the coedge that the exporter pairs with it, and `loop` is the loop it
// was read from.
struct Coedge {
  uintptr_t self, edge, partner, loop;
  bool forward;  // runs along its edge
};

// The outer vector of `loops` follows the exporter's loop order and each inner vector its coedge
// order, so consecutive coedges of a ring can be checked for meeting end to end.
struct Face {
  uintptr_t self;
  Point origin, normal;  // of its plane, normal already turned by the face orientation
  std::vector<std::vector<Coedge>> loops;
};

// `start` and `end` are keys into Walk::vertices. The geometry is that of a line, with `low` and
// `high` taken from GetCurveDomain.
struct Edge {
  uintptr_t start, end;
  Point linePoint, lineDirection;
  double low, high;
};

// The counters and `faces` grow with each visit, so a face reached through two shells would be
// listed twice. The maps and `openShells` are keyed by entity value and hold one entry however
// often the entity is met.
struct Walk {
  ZILPResult result;  // the first failure met, success when none
  int bodies = 0, lumps = 0, volumes = 0, shells = 0;
  std::vector<Face> faces;
  std::map<uintptr_t, Edge> edges;
  std::map<uintptr_t, Point> vertices;
  std::set<uintptr_t> openShells;
};

// Shells are reached through lumps and their volumes here; TallyExporter also asks the body for
// its shells, wires and acorns. Faces are read as planes and edges as lines whatever their kind,
// so `result` also reports an exporter that refuses those queries. A failure does not stop the
// walk: it is gathered and the next query follows.
inline Walk WalkExporter(ZILKBRepExporter& x) {
  Walk w;
  ZILKGeometryExporter* g = nullptr;
  w.result &= x.GetGeometryExporter(g);
  if (g == nullptr) return w;
  // Goes from the vertex to its point entity and on to the coordinates. It runs for both ends of
  // each new edge, so a box with 12 shared edges makes 24 reads that settle into 8 entries, a
  // repeat overwriting the one before.
  auto Vertex = [&](const ZILKIdentifier& v) {
    ZILKIdentifier p;
    Point pt{};
    w.result &= x.GetVertexPoint(v, p);
    w.result &= g->GetCartesianPointData(p, pt[0], pt[1], pt[2]);
    w.vertices[v.GetEntityValue()] = pt;
  };
  auto EdgeOf = [&](const ZILKIdentifier& e) {
    // The two coedges of a shared edge both lead here; the second finds the entry and reads
    // nothing more.
    if (w.edges.count(e.GetEntityValue())) return;
    // The braces zero the members, which have no initializers of their own, so a failed query that
    // writes nothing leaves zeros and not stray values.
    Edge edge{};
    ZILKIdentifier s, t, c;
    w.result &= x.GetEdgeStartVertex(e, s);
    w.result &= x.GetEdgeEndVertex(e, t);
    w.result &= x.GetEdgeCurve(e, c);
    w.result &= g->GetLinearCurveData(c, edge.linePoint.data(), edge.lineDirection.data());
    w.result &= g->GetCurveDomain(c, edge.low, edge.high);
    edge.start = s.GetEntityValue();
    edge.end = t.GetEntityValue();
    Vertex(s);
    Vertex(t);
    w.edges[e.GetEntityValue()] = edge;
  };
  auto FaceOf = [&](const ZILKIdentifier& f) {
    Face face{};
    face.self = f.GetEntityValue();
    ZILKIdentifier surface;
    // Receives the in-plane direction that GetPlanarSurfaceData also answers; the walk does not
    // keep it.
    Point dir{};
    bool forward = true;
    w.result &= x.GetFaceSurface(f, surface);
    w.result &= x.GetFaceSurfaceOrientation(f, forward);
    w.result &=
        g->GetPlanarSurfaceData(surface, face.origin.data(), dir.data(), face.normal.data());
    // The plane's normal belongs to the surface, and the face may use that surface reversed. A
    // plane normal of (0, 0, 1) on a face that is not forward is stored as (0, 0, -1).
    if (!forward) {
      for (double& n : face.normal) n = -n;
    }
    int loops = 0;
    w.result &= x.GetNumberOfLoopsFromFace(f, loops);
    for (int l = 0; l < loops; ++l) {
      ZILKIdentifier loop;
      int coedges = 0;
      w.result &= x.GetLoopFromFaceAt(f, l, loop);
      w.result &= x.GetNumberOfCoedgesFromLoop(loop, coedges);
      std::vector<Coedge> ring;
      for (int c = 0; c < coedges; ++c) {
        ZILKIdentifier coedge, edge, partner;
        Coedge ce{};
        w.result &= x.GetCoedgeFromLoopAt(loop, c, coedge);
        w.result &= x.GetEdgeFromCoedge(coedge, edge);
        w.result &= x.GetCoedgePartner(coedge, partner);
        w.result &= x.GetCoedgeEdgeOrientation(coedge, ce.forward);
        ce.self = coedge.GetEntityValue();
        ce.edge = edge.GetEntityValue();
        ce.partner = partner.GetEntityValue();
        ce.loop = loop.GetEntityValue();
        // Recording the edge along with its coedge is what lets CoedgeStart look up any coedge of
        // the finished walk.
        EdgeOf(edge);
        ring.push_back(ce);
      }
      // A loop without coedges still adds an empty ring, so the size of `loops` matches the number
      // the exporter gave.
      face.loops.push_back(ring);
    }
    w.faces.push_back(face);
  };
  auto ShellOf = [&](const ZILKIdentifier& s) {
    ++w.shells;
    int faces = 0;
    bool open = false;
    w.result &= x.IsShellOpen(s, open);
    // The set keeps the shell's identity as well as the fact that it is open, so a test can tell
    // which shells are open and not just how many.
    if (open) w.openShells.insert(s.GetEntityValue());
    w.result &= x.GetNumberOfFacesFromShell(s, faces);
    for (int f = 0; f < faces; ++f) {
      ZILKIdentifier face;
      w.result &= x.GetFaceFromShellAt(s, f, face);
      FaceOf(face);
    }
  };
  w.result &= x.GetNumberOfBodies(w.bodies);
  for (int b = 0; b < w.bodies; ++b) {
    ZILKIdentifier body;
    int lumps = 0;
    w.result &= x.GetBodyAt(b, body);
    w.result &= x.GetNumberOfLumpsFromBody(body, lumps);
    // The totals add up what each parent reports, without comparing identifiers. Two bodies of one
    // lump each give 2, even if both answer the same lump.
    w.lumps += lumps;
    for (int l = 0; l < lumps; ++l) {
      ZILKIdentifier lump;
      int volumes = 0;
      w.result &= x.GetLumpFromBodyAt(body, l, lump);
      w.result &= x.GetNumberOfVolumesFromLump(lump, volumes);
      w.volumes += volumes;
      for (int v = 0; v < volumes; ++v) {
        ZILKIdentifier volume;
        int shells = 0;
        w.result &= x.GetVolumeFromLumpAt(lump, v, volume);
        w.result &= x.GetNumberOfShellsFromVolume(volume, shells);
        for (int s = 0; s < shells; ++s) {
          ZILKIdentifier shell;
          w.result &= x.GetShellFromVolumeAt(volume, s, shell);
          ShellOf(shell);
        }
      }
    }
  }
  return w;
}

// The distinct entities met by a walk of every body through the topology queries alone: solids
// through lumps and their volumes, sheets through the body's shells, wires and acorns; faces down
// to the vertices at the ends of their edges. No geometry is read.
struct Tally {
  ZILPResult result;  // the first failure met, success when none
  // This is the exporter's own count, unlike the sets below, which hold distinct identifiers.
  int bodies = 0;
  std::set<uintptr_t> lumps, shells, faces, loops, coedges, edges, vertices;
};

// Sizes of the sets show whether entities are shared: a box whose faces share their edges gives 6
// faces, 6 loops, 24 coedges, 12 edges and 8 vertices, while unshared edges would give 24.
// Failures are gathered without stopping the walk.
inline Tally TallyExporter(ZILKBRepExporter& x) {
  Tally t;
  auto EdgeOf = [&](const ZILKIdentifier& e) {
    // insert reports false in `second` for an edge already met, so its end vertices are asked for
    // once.
    if (!t.edges.insert(e.GetEntityValue()).second) return;
    ZILKIdentifier s, f;
    t.result &= x.GetEdgeStartVertex(e, s);
    t.result &= x.GetEdgeEndVertex(e, f);
    // A closed edge that answers the same vertex for both ends adds one entry, since the set drops
    // the repeat.
    t.vertices.insert(s.GetEntityValue());
    t.vertices.insert(f.GetEntityValue());
  };
  auto ShellOf = [&](const ZILKIdentifier& s) {
    // A shell can be offered both by a volume and by the body itself. The first meeting walks its
    // faces and later ones return here.
    if (!t.shells.insert(s.GetEntityValue()).second) return;
    int faces = 0;
    t.result &= x.GetNumberOfFacesFromShell(s, faces);
    for (int i = 0; i < faces; ++i) {
      ZILKIdentifier face;
      int loops = 0;
      t.result &= x.GetFaceFromShellAt(s, i, face);
      // Skips a face that another shell has already brought in, so its loops and coedges are not
      // queried again.
      if (!t.faces.insert(face.GetEntityValue()).second) continue;
      t.result &= x.GetNumberOfLoopsFromFace(face, loops);
      for (int l = 0; l < loops; ++l) {
        ZILKIdentifier loop;
        int coedges = 0;
        t.result &= x.GetLoopFromFaceAt(face, l, loop);
        t.loops.insert(loop.GetEntityValue());
        t.result &= x.GetNumberOfCoedgesFromLoop(loop, coedges);
        for (int c = 0; c < coedges; ++c) {
          ZILKIdentifier coedge, edge;
          t.result &= x.GetCoedgeFromLoopAt(loop, c, coedge);
          t.coedges.insert(coedge.GetEntityValue());
          t.result &= x.GetEdgeFromCoedge(coedge, edge);
          EdgeOf(edge);
        }
      }
    }
  };
  t.result &= x.GetNumberOfBodies(t.bodies);
  for (int b = 0; b < t.bodies; ++b) {
    ZILKIdentifier body;
    int lumps = 0, shells = 0, wires = 0, acorns = 0;
    t.result &= x.GetBodyAt(b, body);
    t.result &= x.GetNumberOfLumpsFromBody(body, lumps);
    for (int l = 0; l < lumps; ++l) {
      ZILKIdentifier lump;
      int volumes = 0;
      t.result &= x.GetLumpFromBodyAt(body, l, lump);
      t.lumps.insert(lump.GetEntityValue());
      t.result &= x.GetNumberOfVolumesFromLump(lump, volumes);
      for (int v = 0; v < volumes; ++v) {
        ZILKIdentifier volume;
        int count = 0;
        t.result &= x.GetVolumeFromLumpAt(lump, v, volume);
        t.result &= x.GetNumberOfShellsFromVolume(volume, count);
        for (int s = 0; s < count; ++s) {
          ZILKIdentifier shell;
          t.result &= x.GetShellFromVolumeAt(volume, s, shell);
          ShellOf(shell);
        }
      }
    }
    // Asked of every body, solid or not. Where a solid repeats the shells of its volumes here,
    // ShellOf recognises them and the tally does not change.
    t.result &= x.GetNumberOfShellsFromBody(body, shells);
    for (int s = 0; s < shells; ++s) {
      ZILKIdentifier shell;
      t.result &= x.GetShellFromBodyAt(body, s, shell);
      ShellOf(shell);
    }
    t.result &= x.GetNumberOfWiresFromBody(body, wires);
    for (int w = 0; w < wires; ++w) {
      ZILKIdentifier wire;
      int edges = 0;
      t.result &= x.GetWireFromBodyAt(body, w, wire);
      t.result &= x.GetNumberOfEdgesFromWire(wire, edges);
      for (int e = 0; e < edges; ++e) {
        ZILKIdentifier edge;
        t.result &= x.GetEdgeFromWireAt(wire, e, edge);
        // Wire edges go into the same set as face edges, so an edge used by both counts once.
        EdgeOf(edge);
      }
    }
    // An acorn's vertices hang on no edge, so EdgeOf cannot reach them and they are collected
    // directly.
    t.result &= x.GetNumberOfAcornsFromBody(body, acorns);
    for (int a = 0; a < acorns; ++a) {
      ZILKIdentifier acorn, vertex;
      int vertices = 0;
      t.result &= x.GetAcornFromBodyAt(body, a, acorn);
      t.result &= x.GetNumberOfVerticesFromAcorn(acorn, vertices);
      for (int v = 0; v < vertices; ++v) {
        t.result &= x.GetVertexFromAcornAt(acorn, v, vertex);
        t.vertices.insert(vertex.GetEntityValue());
      }
    }
  }
  return t;
}

// The vertex at which a coedge starts, following its orientation on the edge.
inline uintptr_t CoedgeStart(const Walk& w, const Coedge& c) {
  // `at` throws when the edge is absent, so the coedge must come from the same walk.
  const Edge& e = w.edges.at(c.edge);
  // For an edge from vertex 5 to vertex 7, a forward coedge starts at 5 and a reversed one at 7.
  // In a closed loop the start of the next coedge is where this one ends.
  return c.forward ? e.start : e.end;
}

// ---- Geometry rebuilt from the geometry exporter's answers --------------------------------------

// Positions as functions of the object's own parameters (the ones GetCurveDomain and
// GetSurfaceSpan answer in). An object the reader cannot rebuild gives a form that answers the
// origin, with the failure in `result`.
using CurveForm = std::function<ZILKPoint3D(double t)>;
using PCurveForm = std::function<ZILKPoint2D(double t)>;
using SurfaceForm = std::function<ZILKPoint3D(double u, double v)>;

// Reads three consecutive doubles, so a caller can point it at pole i of a packed array with
// points + 3 * i.
inline ZILKPoint3D ToPoint(const double* d) {
  return ZILKPoint3D(d[0], d[1], d[2]);
}

// The knot partition of NURBS data (distinct knots with multiplicities).
inline Gk_Partition Knots(int degree, const double* knots, const int* multiplicities, int count) {
  // `count` is the number of distinct knots and also the length of `multiplicities`. A cubic on
  // one span has knots {0, 1} with multiplicities {4, 4} and a count of 2, not 8.
  return Gk_Partition(degree, knots, count, multiplicities, count, false);
}

// Kinds other than line, circle and ellipse are asked for as NURBS data. The returned function
// holds its values by copy and makes no further call to the exporter, so it stays usable after the
// exporter's arrays are released.
inline CurveForm ReadCurve(ZILKGeometryExporter& g, const ZILKIdentifier& curve,
                           ZILPResult& result) {
  const CurveForm none = [](double) { return ZILKPoint3D(); };
  int kind = 0;
  double scale = 1.0, shift = 0.0;
  bool forward = true;
  ZILPResult r = g.GetCurveType(curve, kind);
  r &= g.GetCurveParameterization(curve, scale, shift, forward);
  // Without the kind and the parameter map no data can be placed correctly, so the reader stops
  // before asking for any.
  if (r.IsFailure()) {
    result &= r;
    return none;
  }
  // The data's parameter s of the curve's own parameter t.
  auto s = [scale, shift](double t) { return scale * t + shift; };
  switch (kind) {
    case ZILKGeometryExporter::ZILKCurveLine: {
      double p[3] = {}, d[3] = {};
      result &= g.GetLinearCurveData(curve, p, d);
      const ZILKPoint3D P = ToPoint(p), D = ToPoint(d);
      // The direction is used at the length given, not normalised. With scale 2 and shift 1, t = 3
      // gives s = 7 and the point P + 7D.
      return [=](double t) { return P + D * s(t); };
    }
    case ZILKGeometryExporter::ZILKCurveCircle:
    case ZILKGeometryExporter::ZILKCurveEllipse: {
      double r1 = 0.0, r2 = 0.0, c[3] = {}, x[3] = {}, n[3] = {};
      result &= g.GetEllipticalCurveData(curve, r1, r2, c, x, n);
      // Y is the normal crossed with X, which completes a right-handed frame: s = 0 gives C + r1
      // X, and s = pi/2 gives C + r2 Y. A circle takes the same route, through the elliptical
      // query.
      const ZILKPoint3D C = ToPoint(c), X = ToPoint(x), Y = ToPoint(n).VectorProduct(X);
      return [=](double t) { return C + X * (r1 * std::cos(s(t))) + Y * (r2 * std::sin(s(t))); };
    }
    default: {
      int degree = 0, n = 0, k = 0, closure = 0;
      double *points = nullptr, *knots = nullptr, *weights = nullptr;
      int* mults = nullptr;
      const ZILPResult read =
          g.GetNurbsCurveData(curve, degree, n, points, k, knots, mults, weights, closure);
      // `result` may already carry an earlier failure, so this call's own answer is kept apart to
      // decide whether the arrays can be read.
      result &= read;
      if (read.IsFailure()) return none;
      ZILKPolygonWeight3D poles;
      for (int i = 0; i < n; ++i)
        poles.append(ZILKWeightPoint3D(ToPoint(points + 3 * i), weights ? weights[i] : 1.0));
      // The spline has to be built before the release below, because the knots and multiplicities
      // are read from the exporter's arrays.
      const ZILKBSplineDef3D def(Knots(degree, knots, mults, k), poles,
                                 closure == ZILKGeometryExporter::ZILKClosurePeriodic);
      result &= g.DeleteNurbsCurveData(points, knots, mults, weights);
      return [=](double t) { return def.eval(s(t)); };
    }
  }
}

// The 2D curve; low and high (when given) receive its parameter range, the knot range of its data
// in the curve's own parameter.
inline PCurveForm ReadPCurve(ZILKGeometryExporter& g, const ZILKIdentifier& pcurve,
                             ZILPResult& result, double* low = nullptr, double* high = nullptr) {
  const PCurveForm none = [](double) { return ZILKPoint2D(); };
  int kind = 0, degree = 0, n = 0, k = 0, closure = 0;
  double scale = 1.0, shift = 0.0;
  bool forward = true;
  double *points = nullptr, *knots = nullptr, *weights = nullptr;
  int* mults = nullptr;
  ZILPResult r = g.GetPCurveType(pcurve, kind);
  r &= g.GetPCurveParameterization(pcurve, scale, shift, forward);
  // The arrays are requested once both earlier queries have succeeded, so an early failure leaves
  // nothing to release. The kind is not examined: every 2D curve is read as NURBS data.
  if (r.IsSuccess()) {
    r &= g.GetNurbsPCurveData(pcurve, degree, n, points, k, knots, mults, weights, closure);
  }
  result &= r;
  if (r.IsFailure()) return none;
  ZILKPolygonWeight2D poles;
  for (int i = 0; i < n; ++i) {
    // Poles are packed as pairs here, so pole 3 starts at points[6]. Null weights mean a weight of
    // 1 for each pole.
    poles.append(ZILKWeightPoint2D(ZILKPoint2D(points[2 * i], points[2 * i + 1]),
                                   weights ? weights[i] : 1.0));
  }
  const ZILKBSplineDef2D def(Knots(degree, knots, mults, k), poles,
                             closure == ZILKGeometryExporter::ZILKClosurePeriodic);
  // Inverts s = scale * t + shift, hence the test for a zero scale. A negative scale swaps the
  // ends: knots 0 to 1 with scale -1 and shift 1 give a = 1 and b = 0, which are stored as low 0
  // and high 1. When the test fails, the caller's values are left untouched. This must come before
  // the knots are released.
  if (low != nullptr && high != nullptr && k > 0 && scale != 0.0) {
    const double a = (knots[0] - shift) / scale, b = (knots[k - 1] - shift) / scale;
    *low = std::min(a, b);
    *high = std::max(a, b);
  }
  result &= g.DeleteNurbsPCurveData(points, knots, mults, weights);
  return [=](double t) { return def.eval(scale * t + shift); };
}

// The data form of a surface as a function of the data's parameters (a, b), and whether its
// S_a x S_b is the surface's normal.
struct SurfaceData {
  std::function<ZILKPoint3D(double a, double b)> at;
  // Read by the offset case, which must know on which side of its base to move.
  bool forward = true;
};

// Declared ahead because ReadSurface uses it before its definition.
inline SurfaceData ReadSurfaceData(ZILKGeometryExporter& g, const ZILKIdentifier& surface,
                                   ZILPResult& result);

// Joins two steps: the exporter's affine map takes the surface's own (u, v) to the data's (a, b),
// and the data form turns those into a position. The result gives positions alone; the orientation
// flag is not part of it.
inline SurfaceForm ReadSurface(ZILKGeometryExporter& g, const ZILKIdentifier& surface,
                               ZILPResult& result) {
  double m[6] = {1.0, 0.0, 0.0, 0.0, 1.0, 0.0};
  bool forward = true;
  result &= g.GetSurfaceParameterization(surface, m, forward);
  const SurfaceData data = ReadSurfaceData(g, surface, result);
  // The six numbers are two rows of three, each ending in a shift. {0, 1, 0, 1, 0, 0} swaps the
  // parameters, so (u, v) = (2, 5) becomes (a, b) = (5, 2).
  const std::array<double, 6> c = {m[0], m[1], m[2], m[3], m[4], m[5]};
  return [=](double u, double v) {
    return data.at(c[0] * u + c[1] * v + c[2], c[3] * u + c[4] * v + c[5]);
  };
}

// Each case reads the exporter's data for one kind and stores a function of that data's
// parameters. Revolved and extruded surfaces go through ReadCurve for their profile, and an offset
// calls this function again for its base.
inline SurfaceData ReadSurfaceData(ZILKGeometryExporter& g, const ZILKIdentifier& surface,
                                   ZILPResult& result) {
  SurfaceData data;
  // Stands until a case replaces it, so a surface whose type or NURBS data cannot be read still
  // has a callable function.
  data.at = [](double, double) { return ZILKPoint3D(); };
  int kind = 0;
  const ZILPResult typed = g.GetSurfaceType(surface, kind);
  result &= typed;
  if (typed.IsFailure()) return data;
  double map[6];
  // Only the orientation flag is kept from this call. The map is left to the caller, because `at`
  // works in the data's parameters.
  result &= g.GetSurfaceParameterization(surface, map, data.forward);
  double o[3] = {}, x[3] = {}, n[3] = {};
  switch (kind) {
    case ZILKGeometryExporter::ZILKSurfacePlane: {
      result &= g.GetPlanarSurfaceData(surface, o, x, n);
      // Y = n x X makes X x Y equal to the normal n for a unit X lying in the plane, so S_a x S_b
      // points along it.
      const ZILKPoint3D O = ToPoint(o), X = ToPoint(x), Y = ToPoint(n).VectorProduct(X);
      data.at = [=](double a, double b) { return O + X * a + Y * b; };
      break;
    }
    case ZILKGeometryExporter::ZILKSurfaceCylinder:
    case ZILKGeometryExporter::ZILKSurfaceCone: {
      double r = 0.0, angle = 0.0, indicator = 0.0;
      result &= g.GetConicalSurfaceData(surface, r, angle, indicator, o, x, n);
      // Y is X crossed with V, the reverse of the order used in the other cases, and b runs
      // against V. The two together make S_a x S_b point away from the axis: at a = 0 on a
      // cylinder it is Y x (-V), which is X.
      const ZILKPoint3D O = ToPoint(o), X = ToPoint(x), V = ToPoint(n), Y = X.VectorProduct(V);
      // The radius changes with b by the tangent of the angle. With r = 2, an angle of 45 degrees
      // and b = 3, the section lies at O - 3V and has radius 5; an angle of 0 keeps the radius at
      // r.
      data.at = [=](double a, double b) {
        return O + (X * std::cos(a) + Y * std::sin(a)) * (r + b * std::tan(angle)) - V * b;
      };
      break;
    }
    case ZILKGeometryExporter::ZILKSurfaceSphere: {
      double r = 0.0;
      result &= g.GetSphericalSurfaceData(surface, r, o, x, n);
      const ZILKPoint3D O = ToPoint(o), X = ToPoint(x), Z = ToPoint(n), Y = Z.VectorProduct(X);
      // `a` runs round the axis Z and `b` is the latitude: b = 0 is the equator and b = pi/2 gives
      // O + rZ. S_a x S_b points outwards.
      data.at = [=](double a, double b) {
        return O + (X * std::cos(a) + Y * std::sin(a)) * (r * std::cos(b)) + Z * (r * std::sin(b));
      };
      break;
    }
    case ZILKGeometryExporter::ZILKSurfaceTorus: {
      double R = 0.0, r = 0.0;
      int type = 0;
      result &= g.GetToroidalSurfaceData(surface, R, r, type, o, x, n);
      ZILKPoint3D X = ToPoint(x);
      // A lemon is the part of the self-crossing torus nearer the axis. An answer of R = 1 and r =
      // 3 becomes R = -1 with X reversed, so a = b = 0 lies at distance -1 + 3 = 2 from the
      // centre, along the reversed X. Y must be formed after this, so that it turns with X.
      if (type == ZILKGeometryExporter::ZILKTorusLemon) R = -R, X = -X;
      const ZILKPoint3D O = ToPoint(o), N = ToPoint(n), Y = N.VectorProduct(X);
      data.at = [=](double a, double b) {
        return O + (X * std::cos(a) + Y * std::sin(a)) * (R + r * std::cos(b)) +
               N * (r * std::sin(b));
      };
      break;
    }
    case ZILKGeometryExporter::ZILKSurfaceRevolved: {
      ZILKIdentifier profile;
      result &= g.GetRevolvedSurfaceData(surface, o, n, profile);
      // The profile is read in its own parameter, with its scale and shift already applied, so `a`
      // is that parameter and `b` the angle of turning.
      const CurveForm c = ReadCurve(g, profile, result);
      const ZILKPoint3D A = ToPoint(o), K = ToPoint(n);
      data.at = [=](double a, double b) {
        // The profile point turned by b about the axis through A along the unit K.
        const ZILKPoint3D q = c(a) - A;
        // The last term keeps the part of q along the axis, which turning does not change. With K
        // = (0, 0, 1), q = (1, 0, 5) and b = pi/2, the terms add up to (0, 1, 5). K has to be of
        // unit length for this to hold.
        return A + q * std::cos(b) + K.VectorProduct(q) * std::sin(b) +
               K * ((K * q) * (1.0 - std::cos(b)));
      };
      break;
    }
    case ZILKGeometryExporter::ZILKSurfaceExtruded: {
      ZILKIdentifier profile;
      result &= g.GetExtrudedSurfaceData(surface, x, profile);
      const CurveForm c = ReadCurve(g, profile, result);
      const ZILKPoint3D D = ToPoint(x);
      // D keeps the length the exporter gives, so b counts multiples of D and is a distance only
      // when D is a unit vector.
      data.at = [=](double a, double b) { return c(a) + D * b; };
      break;
    }
    case ZILKGeometryExporter::ZILKSurfaceOffset: {
      double d = 0.0;
      ZILKIdentifier base;
      result &= g.GetOffsetSurfaceData(surface, d, base);
      double bm[6] = {1.0, 0.0, 0.0, 0.0, 1.0, 0.0};
      bool baseForward = true;
      result &= g.GetSurfaceParameterization(base, bm, baseForward);
      // The base may itself be an offset, in which case this call nests once for each level.
      // Failures anywhere below reach the same `result`.
      const SurfaceData b = ReadSurfaceData(g, base, result);
      const std::array<double, 6> c = {bm[0], bm[1], bm[2], bm[3], bm[4], bm[5]};
      // The offset's data parameters are the base's own, so they pass through the base's map
      // before its data form is evaluated.
      data.at = [=](double s, double t) {
        // The base in its own parameters (s, t), its normal from its data form.
        const double a = c[0] * s + c[1] * t + c[2], bb = c[3] * s + c[4] * t + c[5];
        // Half the span of the central differences that stand in for the two derivatives. They are
        // not divided by 2h, since only the direction of their cross product is used.
        const double h = 1e-6;
        ZILKPoint3D normal =
            ((b.at(a + h, bb) - b.at(a - h, bb))).VectorProduct(b.at(a, bb + h) - b.at(a, bb - h));
        normal.Normalize();
        // The distance is measured along the base's true normal, which is opposite to S_a x S_b
        // when the flag is false. A base with S_a x S_b = (0, 0, 1), a false flag and d = 2 moves
        // by (0, 0, -2).
        if (!b.forward) normal = -normal;
        return b.at(a, bb) + normal * d;
      };
      break;
    }
    default: {
      int ud = 0, vd = 0, rows = 0, perRow = 0, nu = 0, nv = 0, uc = 0, vc = 0;
      double *points = nullptr, *weights = nullptr, *uk = nullptr, *vk = nullptr;
      int *um = nullptr, *vm = nullptr;
      const ZILPResult read = g.GetNurbsSurfaceData(surface, ud, vd, rows, perRow, points, weights,
                                                    nu, uk, um, nv, vk, vm, uc, vc);
      result &= read;
      // Leaves the switch with the fallback function still in place and no array touched or
      // released.
      if (read.IsFailure()) break;
      ZILKPolygonNetWeight3D poles(rows, perRow);
      for (int i = 0; i < rows; ++i) {
        for (int j = 0; j < perRow; ++j) {
          // Poles are stored row by row. With 4 poles per row, row 2 and column 1 give k = 9,
          // whose coordinates start at points[27].
          const int k = i * perRow + j;
          poles.at(i, j) = ZILKWeightPoint3D(ToPoint(points + 3 * k), weights ? weights[k] : 1.0);
        }
      }
      // Rows run with the first parameter, so the u knots come first, matching poles.at(i, j) with
      // i along u. As with curves, the net is built before the arrays are released.
      const ZILKBSplineNetDef3D net(Knots(ud, uk, um, nu), Knots(vd, vk, vm, nv), poles,
                                    uc == ZILKGeometryExporter::ZILKClosurePeriodic,
                                    vc == ZILKGeometryExporter::ZILKClosurePeriodic);
      result &= g.DeleteNurbsSurfaceData(points, weights, uk, um, vk, vm);
      data.at = [=](double a, double b) { return net.eval(ZILKPoint2D(a, b)); };
      break;
    }
  }
  return data;
}

}  // namespace brep_walk
