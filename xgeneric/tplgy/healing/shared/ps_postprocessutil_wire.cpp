// Repairs of wire bodies: one wire per edge, a wire remade as a B-spline, wires cut apart where
// the curve crosses itself or loses tangent continuity, and edges etched at tangent breaks.
#include <cmath>
#include <vector>

#include "ProtectedInterfaces/ps_continuitycheckguard.h"
#include "ProtectedInterfaces/ps_kernelarray.h"
#include "ProtectedInterfaces/ps_kernelcall.h"
#include "ProtectedInterfaces/ps_kernelqueries.h"
#include "ProtectedInterfaces/ps_rollbackbracket.h"
#include "ProtectedInterfaces/ps_selfintersectioncheckguard.h"
#include "ProtectedInterfaces/ps_tag.h"
#include "tplgy/healing/shared/ps_curvegeomrepair.h"
#include "tplgy/healing/shared/ps_postprocessutil.h"
#include "tplgy/tags/ps_edgegeometry.h"
#include "tplgy/tags/ps_kernelrecordarray.h"
#include "zilkmil/zilkmil.h"

namespace {

constexpr double kPointGap = 1e-4;          // left each side of a cut at a point
constexpr double kBSplineTolerance = 1e-4;  // of the B-splines made of curve pieces
constexpr double kRetryG1Gap = 2.5e-4;      // the second pass of a split at tangent breaks
constexpr double kShortestPiece = 1e-7;     // pieces of a cut this long or shorter are dropped
constexpr double kShortestEdge = 1e-6;      // edges with a shorter interval give no wire

// The edge's curve and interval; false when the kernel could not answer.
bool ReadEdgeGeometry(int edge, Ps_EdgeGeometry& g) {
  return PS_KERNEL_CALL(ZILKMILEdgeGetGeometry, edge, ZILKMILLogical(1), &g.curve, &g.curveClass,
                        &g.start, &g.end, &g.interval, &g.sense) == zilkmil::kResultOk;
}

// A B-spline of the curve over the interval.
ZILKMILResult BSplineOf(int curve, ZILKMILDomain interval, int* bspline) {
  ZILKMILLogical exact = 0;
  return ZILKMILGetBSplineOfCurve(curve, interval, 0, 0, kBSplineTolerance, bspline, &exact);
}

// A wire body of the curve over the curve's own domain.
ZILKMILResult WireOverDomain(int curve, int* wire) {
  ZILKMILDomain domain;
  if (const ZILKMILResult r = ZILKMILGetCurveDomain(curve, &domain)) return r;
  return ZILKMILCreateWireBodyFromCurve(curve, domain, wire);
}

// Whether the list holds the body.
bool Holds(const Ps_PostProcessUtil::BodyList& bodies, int body) {
  for (const std::int64_t b : bodies)
    if (b == body) return true;
  return false;
}

int BodyType(int body) {
  int type = -1;
  if (PS_KERNEL_CALL(ZILKMILBodyGetType, body, &type) != zilkmil::kResultOk) return -1;
  return type;
}

bool HasFaults(int geometry) {
  ZILKMILGeomCheckOpt options;
  Ps_KernelRecordArray<ZILKMILCheckError> faults;
  PS_KERNEL_CALL_DROPPED(ZILKMILGeometryCheck, geometry, &options, faults.count(), faults.out());
  return faults.Count() > 0;
}

// A curve from the B-spline definition of the curve, open when the definition is closed.
ZILKMILResult OpenBSplineCopy(int curve, int* copy) {
  ZILKMILBSplCrvDef def;
  if (const ZILKMILResult r = ZILKMILGetBSplineCurve(curve, &def)) return r;
  if (def.is_closed != 0 && def.is_periodic != 0) def.is_periodic = 0;
  const ZILKMILResult made = ZILKMILCreateBSplineCurve(&def, copy);
  PS_KERNEL_CALL_QUIET(ZILKMILBSplCrvMemoryFree, def);
  return made;
}

// One piece of a curve cut at a point: its B-spline and the wire made of it.
struct Piece {
  int bspline = 0;
  int wire = 0;
  ZILKMILResult last = zilkmil::kResultOk;  // the last kernel call made for the piece
};

Piece MakePiece(int curve, ZILKMILDomain interval) {
  Piece piece;
  piece.last = BSplineOf(curve, interval, &piece.bspline);
  if (piece.last == zilkmil::kResultOk) piece.last = WireOverDomain(piece.bspline, &piece.wire);
  return piece;
}

}  // namespace

void Ps_PostProcessUtil::SplitWireIntoEdges(BodyList& bodies) {
  Ps_KernelArray<int> edges;
  PS_KERNEL_CALL_DROPPED(ZILKMILBodyGetEdges, body_, edges.count(), edges.out());
  bool made = false;
  for (int i = 0; i < edges.Count(); ++i) {
    Ps_EdgeGeometry g;
    if (!ReadEdgeGeometry(edges[i], g) || g.curve == 0) continue;
    int wire = 0;
    if (ZILKMILCreateWireBodyFromCurve(g.curve, g.interval, &wire) == zilkmil::kResultOk &&
        wire != 0) {
      bodies.Add(wire);
      made = true;
    }
  }
  if (!made) bodies.Add(body_);
}

bool Ps_PostProcessUtil::RemakeWireAsBSpline(BodyList& bodies) {
  Ps_KernelArray<int> edges;
  if (PS_KERNEL_CALL(ZILKMILBodyGetEdges, body_, edges.count(), edges.out()) !=
          zilkmil::kResultOk ||
      edges.Count() != 1) {
    bodies.Add(body_);
    return false;
  }
  Ps_EdgeGeometry g;
  if (!ReadEdgeGeometry(edges[0], g)) {
    if (ZILKMILEdgeGetCurve(edges[0], &g.curve) != zilkmil::kResultOk) {
      bodies.Add(body_);
      return false;
    }
    PS_KERNEL_CALL_DROPPED(ZILKMILEdgeGetDomain, edges[0], &g.interval);
  }
  int bspline = 0;
  int wire = 0;
  if (g.curve == 0 || BSplineOf(g.curve, g.interval, &bspline) != zilkmil::kResultOk ||
      WireOverDomain(bspline, &wire) != zilkmil::kResultOk || wire == 0) {
    Ps_DeleteIfAlive(wire);
    Ps_DeleteIfAlive(bspline);
    bodies.Add(body_);
    return false;
  }
  bodies.Add(wire);
  return true;
}

bool Ps_PostProcessUtil::MakeWireFromEdge(int edge, int* wire) {
  if (wire == nullptr) return false;
  *wire = 0;
  Ps_SelfIntersectionCheckGuard selfIntersection(false);
  Ps_ContinuityCheckGuard continuity(true);
  Ps_EdgeGeometry g;
  {
    Ps_RollbackBracket bracket;
    bool read = false;
    bracket.Run([&] { read = ReadEdgeGeometry(edge, g); });
    bracket.Close();
    if (!read || bracket.Failed()) return false;
  }
  if (std::fabs(g.interval.high - g.interval.low) < kShortestEdge || g.curve == 0) return false;
  const ZILKMILResult made = ZILKMILCreateWireBodyFromCurve(g.curve, g.interval, wire);
  if (made == zilkmil::kResultIntervalReversed && g.interval.low > g.interval.high) {
    *wire = 0;
    int reversed = 0;
    if (PS_KERNEL_CALL(ZILKMILReverseCurve, g.curve, &reversed) == zilkmil::kResultOk) {
      const ZILKMILDomain swapped{g.interval.high, g.interval.low};
      if (ZILKMILCreateWireBodyFromCurve(reversed, swapped, wire) != zilkmil::kResultOk) {
        *wire = 0;
        Ps_DeleteIfAlive(reversed);
      }
    }
  } else if (made != zilkmil::kResultOk) {
    *wire = 0;
  }
  return *wire != 0;
}

bool Ps_PostProcessUtil::CollectEdgeWires(int body, BodyList& bodies) {
  Ps_KernelArray<int> edges;
  PS_KERNEL_CALL_DROPPED(ZILKMILBodyGetEdges, body, edges.count(), edges.out());
  if (edges.Count() == 0) {
    bodies.Add(body);
    return false;
  }
  for (int i = 0; i < edges.Count(); ++i) {
    int wire = 0;
    if (!MakeWireFromEdge(edges[i], &wire)) continue;
    int count = 0;
    PS_KERNEL_CALL_DROPPED(ZILKMILBodyGetEdges, wire, &count, nullptr);
    if (count == 1) {
      bodies.Add(wire);
    } else if (count >= 2) {
      // Taken apart again: its pieces are listed, the wire itself is not.
      static_cast<void>(CollectEdgeWires(wire, bodies));
      if (!Holds(bodies, wire)) Ps_DeleteIfAlive(wire);
    } else {
      Ps_DeleteIfAlive(wire);
    }
  }
  return true;
}

bool Ps_PostProcessUtil::SplitWireAndRepairEdges(int body, BodyList& bodies) {
  BodyList pieces;
  // A body without edges comes back listed whole: the list decides below.
  static_cast<void>(CollectEdgeWires(body, pieces));
  if (pieces.Count() <= 1) {
    // Nothing came apart: a single piece made is not handed out.
    for (const std::int64_t piece : pieces)
      if (piece != body) Ps_DeleteIfAlive(static_cast<int>(piece));
    bodies.Add(body);
    return false;
  }
  for (const std::int64_t piece : pieces) {
    const BodyList repaired = Ps_FixCurveGeomErrors(Ps_TagPointer<Ps_BodyTag>(piece));
    bodies.Add(repaired);
    // A piece replaced by its repair (or dropped by it) is ours to delete.
    if (!Holds(repaired, static_cast<int>(piece))) Ps_DeleteIfAlive(static_cast<int>(piece));
  }
  return true;
}

bool Ps_PostProcessUtil::SplitWireAtPoint(const ZILKMILVector& point, BodyList& bodies) {
  if (BodyType(body_) != zilkmil::kBodyTypeWire) {
    bodies.Add(body_);
    return false;
  }
  Ps_KernelArray<int> edges;
  PS_KERNEL_CALL_DROPPED(ZILKMILBodyGetEdges, body_, edges.count(), edges.out());
  if (edges.Count() > 1) return SplitWireAndRepairEdges(body_, bodies);
  if (edges.Count() == 0) {
    bodies.Add(body_);
    return false;
  }
  const int edge = edges[0];

  Ps_SelfIntersectionCheckGuard selfIntersection(false);
  Ps_ContinuityCheckGuard continuity(true);
  std::vector<int> wires;  // the wires to hand out, in order
  std::vector<int> spare;  // made here and not handed out: deleted whatever the outcome
  bool cut = false;
  Ps_RollbackBracket bracket;
  bracket.Run([&] {
    Ps_EdgeGeometry g;
    if (!ReadEdgeGeometry(edge, g) || g.curve == 0) return;
    const double low = g.interval.low;
    const double high = g.interval.high;
    double t = -1000.0;
    if (ZILKMILInvertCurve(g.curve, point, &t) != zilkmil::kResultOk) return;

    if (t < low || t > high || t == low || t == high) {
      // One piece: the whole curve, or all but the gap at the end the point is at.
      ZILKMILDomain interval{low, high};
      if (t == low) interval = {t + kPointGap, high};
      if (t == high) interval = {low, t - kPointGap};
      Piece piece = MakePiece(g.curve, interval);
      if (t == low && piece.wire == 0) {
        spare.push_back(piece.bspline);
        piece = Piece();
        piece.last = OpenBSplineCopy(g.curve, &piece.bspline);
        if (piece.last == zilkmil::kResultOk)
          piece.last = WireOverDomain(piece.bspline, &piece.wire);
      }
      if (piece.last == zilkmil::kResultOk && piece.wire != 0) {
        wires.push_back(piece.wire);
        cut = true;
      } else {
        spare.push_back(piece.bspline);
        spare.push_back(piece.wire);
      }
      return;
    }

    // Two pieces either side of the point; made again without the gap when the gap gives
    // faulty geometry.
    int pieces[2] = {0, 0};
    ZILKMILResult made[2];
    made[0] = BSplineOf(g.curve, {low, t - kPointGap}, &pieces[0]);
    made[1] = BSplineOf(g.curve, {t + kPointGap, high}, &pieces[1]);
    if ((made[1] == zilkmil::kResultOk && HasFaults(pieces[1])) ||
        (made[0] == zilkmil::kResultOk && HasFaults(pieces[0]))) {
      spare.push_back(pieces[0]);
      spare.push_back(pieces[1]);
      pieces[0] = pieces[1] = 0;
      made[0] = BSplineOf(g.curve, {low, t}, &pieces[0]);
      made[1] = BSplineOf(g.curve, {t, high}, &pieces[1]);
    }
    ZILKMILResult lengthResult = zilkmil::kResultOk;
    ZILKMILResult wireResult = zilkmil::kResultOk;
    for (const int bspline : pieces) {
      ZILKMILDomain domain;
      double length = 0.0;
      lengthResult = ZILKMILGetCurveDomain(bspline, &domain);
      if (lengthResult == zilkmil::kResultOk)
        lengthResult = ZILKMILGetCurveLength(bspline, domain, &length);
      // A piece too short for a wire counts as made.
      wireResult = zilkmil::kResultOk;
      int wire = 0;
      if (lengthResult == zilkmil::kResultOk && length > kShortestPiece)
        wireResult = ZILKMILCreateWireBodyFromCurve(bspline, domain, &wire);
      if (wireResult == zilkmil::kResultOk && wire != 0) {
        wires.push_back(wire);
      } else {
        spare.push_back(bspline);
        spare.push_back(wire);
      }
    }
    // The second piece decides: its length was measured and its wire made.
    cut = lengthResult == zilkmil::kResultOk && wireResult == zilkmil::kResultOk;
  });
  bracket.Close();

  // Work that failed inside is given up: what it made goes (unless the milestone took it back)
  // and the body stays.
  if (bracket.Failed() || !cut) {
    spare.insert(spare.end(), wires.begin(), wires.end());
    wires.clear();
    cut = false;
  }
  // Latest first: a wire before the curve it carries.
  for (auto it = spare.rbegin(); it != spare.rend(); ++it) Ps_DeleteIfAlive(*it);
  if (!cut) {
    bodies.Add(body_);
    return false;
  }
  for (const int wire : wires) bodies.Add(wire);
  return true;
}

Ps_PostProcessUtil::BodyList Ps_PostProcessUtil::SplitWireAtFaultPoints(
    const ZILKMILVector& point) {
  BodyList pieces;
  if (!SplitWireAtPoint(point, pieces)) return pieces;
  BodyList bodies;
  for (const std::int64_t entry : pieces) {
    const int piece = static_cast<int>(entry);
    ZILKMILCheckError first;
    bool crosses = false;
    {
      Ps_RollbackBracket bracket;
      bracket.Run([&] {
        ZILKMILBodyCheckOpt options;
        Ps_KernelRecordArray<ZILKMILCheckError> faults;
        PS_KERNEL_CALL_DROPPED(ZILKMILCheckBody, piece, &options, faults.count(), faults.out());
        if (faults.Count() > 0) {
          first = faults[0];
          crosses = first.code == zilkmil::kFaultGeomSelfIntersects;
        }
      });
    }
    if (!crosses) {
      bodies.Add(piece);
      continue;
    }
    const BodyList again = Ps_PostProcessUtil(piece).SplitWireAtFaultPoints(first.position);
    bodies.Add(again);
    if (!Holds(again, piece)) Ps_DeleteIfAlive(piece);
  }
  return bodies;
}

namespace {

// One pass of the split at tangent breaks with the given gap. Appends the wires it made to
// `wires`; false when a piece gave no wire body (the pass is to be made again).
bool SplitAtBreaks(int curve, ZILKMILDomain interval, const std::vector<double>& breaks, double gap,
                   std::vector<int>& wires) {
  std::vector<double> p{interval.low};
  p.insert(p.end(), breaks.begin(), breaks.end());
  p.push_back(interval.high);
  if (p[p.size() - 1] != p[p.size() - 2]) p.back() = interval.high + gap;
  for (size_t i = 0; i + 1 < p.size(); ++i) {
    if (p[i] == p[i + 1]) continue;
    const ZILKMILDomain piece{i == 0 ? p[0] : p[i] + gap, p[i + 1] - gap};
    int bspline = 0;
    if (BSplineOf(curve, piece, &bspline) != zilkmil::kResultOk || bspline == 0) continue;
    int wire = 0;
    const ZILKMILResult made = WireOverDomain(bspline, &wire);
    if (wire == 0) {
      Ps_DeleteIfAlive(bspline);
      return false;
    }
    if (made != zilkmil::kResultOk) {
      Ps_DeleteIfAlive(wire);
      continue;
    }
    wires.push_back(wire);
  }
  return true;
}

}  // namespace

bool Ps_PostProcessUtil::SplitWireAtG1Discontinuities(int edge, BodyList& bodies, double gap) {
  Ps_EdgeGeometry g;
  bool read = false;
  {
    Ps_RollbackBracket bracket;
    bracket.Run([&] { read = ReadEdgeGeometry(edge, g); });
    bracket.Close();
    read = read && !bracket.Failed();
  }
  if (!read || g.curve == 0) {
    g.curve = 0;
    if (ZILKMILEdgeGetCurve(edge, &g.curve) != zilkmil::kResultOk || g.curve == 0) {
      bodies.Add(body_);
      return false;
    }
    bool domain = false;
    {
      Ps_RollbackBracket bracket;
      bracket.Run([&] { domain = ZILKMILEdgeGetDomain(edge, &g.interval) == zilkmil::kResultOk; });
      bracket.Close();
      domain = domain && !bracket.Failed();
    }
    if (!domain) PS_KERNEL_CALL_DROPPED(ZILKMILGetCurveDomain, g.curve, &g.interval);
  }

  // Only breaks inside the edge cut it: pieces of the curve beyond the edge are not the body's.
  std::vector<double> breaks;
  {
    Ps_KernelArray<double> found;
    PS_KERNEL_CALL_DROPPED(ZILKMILFindG1DiscontinuityOnBSplineCurve, g.curve, found.count(),
                           found.out());
    for (int i = 0; i < found.Count(); ++i)
      if (found[i] >= g.interval.low && found[i] <= g.interval.high) breaks.push_back(found[i]);
  }

  std::vector<int> wires;
  bool done = SplitAtBreaks(g.curve, g.interval, breaks, gap, wires);
  if (!done) {
    // Given up: its wires go, and the split is made once more with a wider gap.
    for (const int wire : wires) Ps_DeleteIfAlive(wire);
    wires.clear();
    done = SplitAtBreaks(g.curve, g.interval, breaks, kRetryG1Gap, wires);
    if (!done) {
      for (const int wire : wires) Ps_DeleteIfAlive(wire);
      wires.clear();
    }
  }
  for (const int wire : wires) bodies.Add(wire);
  if (wires.empty()) bodies.Add(body_);
  return true;
}

bool Ps_PostProcessUtil::EtchWireAtG1Discontinuities() {
  if (BodyType(body_) != zilkmil::kBodyTypeWire) return false;
  Ps_KernelArray<int> edges;
  PS_KERNEL_CALL_DROPPED(ZILKMILBodyGetEdges, body_, edges.count(), edges.out());
  for (int i = 0; i < edges.Count(); ++i) {
    const int edge = edges[i];
    Ps_EdgeGeometry g;
    bool read = false;
    {
      Ps_RollbackBracket bracket;
      bracket.Run([&] { read = ReadEdgeGeometry(edge, g); });
      bracket.Close();
      read = read && !bracket.Failed();
    }
    if (!read || g.curve == 0) continue;
    int cls = zilkmil::kClassNone;
    if (PS_KERNEL_CALL(ZILKMILEntityGetClass, g.curve, &cls) != zilkmil::kResultOk ||
        cls != zilkmil::kClassBSplineCurve)
      continue;
    const double low = g.interval.low;
    const double high = g.interval.high;

    auto etchAt = [&](int onEdge, double t, int* newEdge) {
      ZILKMILVector at[1];
      if (PS_KERNEL_CALL(ZILKMILEvaluateCurve, g.curve, t, 0, at) != zilkmil::kResultOk)
        return false;
      ZILKMILPointDef def;
      def.position = at[0];
      int point = 0;
      if (PS_KERNEL_CALL(ZILKMILCreatePoint, &def, &point) != zilkmil::kResultOk) return false;
      int vertex = 0;
      if (PS_KERNEL_CALL(ZILKMILEdgeEtchPoint, onEdge, point, &vertex, newEdge) !=
          zilkmil::kResultOk) {
        Ps_DeleteIfAlive(point);
        return false;
      }
      return true;
    };
    // Gives the edge a B-spline of the curve over the interval in place of its own curve.
    // The curves taken off the edges are deleted when nothing else uses them, the edge's own
    // curve once all its pieces are made.
    auto attachPiece = [&](int onEdge, ZILKMILDomain interval) {
      int bspline = 0;
      if (BSplineOf(g.curve, interval, &bspline) != zilkmil::kResultOk) return;
      int old = 0;
      PS_KERNEL_CALL_DROPPED(ZILKMILEdgeGetCurve, onEdge, &old);
      if (PS_KERNEL_CALL(ZILKMILTplgyDeleteGeom, onEdge) != zilkmil::kResultOk ||
          PS_KERNEL_CALL(ZILKMILEdgeAttachCurves, 1, &onEdge, &bspline) != zilkmil::kResultOk) {
        Ps_DeleteIfAlive(bspline);
        return;
      }
      if (old != g.curve) Ps_DeleteIfAlive(old);
    };

    {
      Ps_KernelArray<double> breaks;
      PS_KERNEL_CALL_DROPPED(ZILKMILFindG1DiscontinuityOnBSplineCurve, g.curve, breaks.count(),
                             breaks.out());
      ZILKMILBSplCrvDef def;
      if (breaks.Count() > 0 &&
          PS_KERNEL_CALL(ZILKMILGetBSplineCurve, g.curve, &def) == zilkmil::kResultOk) {
        const bool periodic = def.is_periodic != 0;
        PS_KERNEL_CALL_QUIET(ZILKMILBSplCrvMemoryFree, def);
        int ignored = 0;
        // A periodic edge that takes no vertex at its start is split at its breaks all the same;
        // a refused etch leaves the edge as it was.
        if (periodic) static_cast<void>(etchAt(edge, low, &ignored));
      }
    }
    Ps_KernelArray<double> found;
    PS_KERNEL_CALL_DROPPED(ZILKMILFindG1DiscontinuityOnBSplineCurve, g.curve, found.count(),
                           found.out());
    if (found.Count() == 0) continue;
    std::vector<double> breaks(found.Data(), found.Data() + found.Count());
    const size_t first = std::fabs(low - breaks.front()) < 1e-8 ? 1 : 0;
    if (std::fabs(high - breaks.back()) < 1e-8) breaks.pop_back();
    if (first >= breaks.size()) continue;

    int current = edge;
    double d = low;
    for (size_t b = first; b < breaks.size(); ++b) {
      int next = 0;
      if (!etchAt(current, breaks[b], &next) || next == 0) break;
      attachPiece(current, {d, breaks[b]});
      current = next;
      d = breaks[b];
    }
    attachPiece(current, {d, high});
    Ps_DeleteIfAlive(g.curve);
  }
  return true;
}
