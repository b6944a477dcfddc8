// Self-intersection of a face judged apart from its collapsed iso lines.
#include "occt/algorithms/face_collapse.h"

#include <BOPAlgo_ArgumentAnalyzer.hxx>
#include <BRepBuilderAPI_MakeFace.hxx>
#include <BRepTools.hxx>
#include <BRep_Builder.hxx>
#include <BRep_Tool.hxx>
#include <Geom_Surface.hxx>
#include <Precision.hxx>
#include <TopoDS_Compound.hxx>
#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

#include "occt/base/guard.h"

namespace zilkmil {
namespace occt {
namespace {

constexpr int kIsoSamples = 8;    // points along one iso line
constexpr int kScanSamples = 48;  // iso lines scanned across the face
constexpr int kRefineSteps = 60;  // golden-section steps on a minimum of the spread
constexpr double kBand = 0.01;    // half width of the band cut away, as a share of the range

struct Range {
  double lo = 0.0;
  double hi = 0.0;
};

// Largest distance from the iso line's first point to its others; the iso line runs along the
// other parameter (u-iso when `along_v`).
double Spread(const Handle(Geom_Surface) & surface, bool along_v, double at, const Range& along) {
  const gp_Pnt first = along_v ? surface->Value(at, along.lo) : surface->Value(along.lo, at);
  double spread = 0.0;
  for (int i = 1; i <= kIsoSamples; ++i) {
    const double t = along.lo + (along.hi - along.lo) * i / kIsoSamples;
    const gp_Pnt p = along_v ? surface->Value(at, t) : surface->Value(t, at);
    spread = std::max(spread, p.Distance(first));
  }
  return spread;
}

// The parameters in `across` whose iso lines collapse to a point within `tolerance`.
std::vector<double> CollapsedIsoLines(const Handle(Geom_Surface) & surface, bool along_v,
                                      const Range& across, const Range& along, double tolerance) {
  std::vector<double> at(kScanSamples + 1), spread(kScanSamples + 1);
  const double step = (across.hi - across.lo) / kScanSamples;
  for (int i = 0; i <= kScanSamples; ++i) {
    at[i] = i == kScanSamples ? across.hi : across.lo + step * i;
    spread[i] = Spread(surface, along_v, at[i], along);
  }
  std::vector<double> found;
  if (spread.front() <= tolerance) found.push_back(across.lo);
  const double golden = (std::sqrt(5.0) - 1.0) / 2.0;
  for (int i = 1; i < kScanSamples; ++i) {
    if (spread[i] > spread[i - 1] || spread[i] > spread[i + 1]) continue;
    if (spread[i] == spread[i - 1] && spread[i] == spread[i + 1]) continue;  // no dip
    double a = at[i - 1], b = at[i + 1];
    for (int k = 0; k < kRefineSteps; ++k) {
      const double c = b - golden * (b - a), d = a + golden * (b - a);
      if (Spread(surface, along_v, c, along) < Spread(surface, along_v, d, along)) {
        b = d;
      } else {
        a = c;
      }
    }
    const double x = (a + b) / 2.0;
    if (Spread(surface, along_v, x, along) > tolerance) continue;
    if (!found.empty() && x - found.back() <= kBand * (across.hi - across.lo)) continue;
    found.push_back(x);
  }
  if (spread.back() <= tolerance &&
      (found.empty() || across.hi - found.back() > kBand * (across.hi - across.lo))) {
    found.push_back(across.hi);
  }
  return found;
}

// The pieces of `range` left when a band around each collapsed parameter is cut away. Where the
// surface closes on itself in that parameter and is cut, its two ends are cut apart too, so that
// no two pieces meet.
std::vector<Range> Pieces(const Range& range, const std::vector<double>& collapsed, bool closed) {
  const double band = kBand * (range.hi - range.lo);
  std::vector<Range> pieces;
  closed = closed && !collapsed.empty();
  double lo = range.lo + (closed ? band : 0.0);
  for (double c : collapsed) {
    if (c - band > lo) pieces.push_back({lo, c - band});
    lo = std::max(lo, c + band);
  }
  const double hi = range.hi - (closed ? band : 0.0);
  if (hi > lo) pieces.push_back({lo, hi});
  return pieces;
}

bool Closed(const Handle(Geom_Surface) & surface, bool in_u, const Range& range, const Range& other,
            double tolerance) {
  for (int i = 0; i <= kIsoSamples; ++i) {
    const double t = other.lo + (other.hi - other.lo) * i / kIsoSamples;
    const gp_Pnt a = in_u ? surface->Value(range.lo, t) : surface->Value(t, range.lo);
    const gp_Pnt b = in_u ? surface->Value(range.hi, t) : surface->Value(t, range.hi);
    if (a.Distance(b) > tolerance) return false;
  }
  return true;
}

bool Interferes(const TopoDS_Shape& shape) {
  BOPAlgo_ArgumentAnalyzer analyzer;
  analyzer.SetShape1(shape);
  analyzer.ArgumentTypeMode() = Standard_False;
  analyzer.SelfInterMode() = Standard_True;
  analyzer.SmallEdgeMode() = Standard_False;
  analyzer.RebuildFaceMode() = Standard_False;
  analyzer.ContinuityMode() = Standard_False;
  analyzer.CurveOnSurfaceMode() = Standard_False;
  analyzer.SetRunParallel(Standard_False);
  analyzer.Perform();
  return analyzer.HasFaulty();
}

bool Judge(const TopoDS_Face& face) {
  const Handle(Geom_Surface) surface = BRep_Tool::Surface(face);
  if (surface.IsNull()) return true;
  Range u, v;
  BRepTools::UVBounds(face, u.lo, u.hi, v.lo, v.hi);
  if (!(u.hi > u.lo) || !(v.hi > v.lo)) return true;
  const double tolerance = std::max(BRep_Tool::Tolerance(face), Precision::Confusion());
  const std::vector<double> u_collapsed = CollapsedIsoLines(surface, true, u, v, tolerance);
  const std::vector<double> v_collapsed = CollapsedIsoLines(surface, false, v, u, tolerance);
  if (u_collapsed.empty() && v_collapsed.empty()) return true;

  // The face's parameter box in pieces kept apart by the bands, checked together so that two
  // pieces crossing each other still count.
  const std::vector<Range> u_pieces =
      Pieces(u, u_collapsed, Closed(surface, true, u, v, tolerance));
  const std::vector<Range> v_pieces =
      Pieces(v, v_collapsed, Closed(surface, false, v, u, tolerance));
  BRep_Builder builder;
  TopoDS_Compound pieces;
  builder.MakeCompound(pieces);
  for (const Range& pu : u_pieces) {
    for (const Range& pv : v_pieces) {
      BRepBuilderAPI_MakeFace piece(surface, pu.lo, pu.hi, pv.lo, pv.hi, tolerance);
      if (!piece.IsDone()) return true;
      builder.Add(pieces, piece.Face());
    }
  }
  if (u_pieces.empty() || v_pieces.empty()) return true;
  return Interferes(pieces);
}

}  // namespace

bool SelfIntersectsAwayFromCollapse(const TopoDS_Face& face) {
  // A second opinion that cannot be formed leaves the engine's verdict standing.
  bool intersects = true;
  const Status judged = Guarded([&]() {
    intersects = Judge(face);
    return Status::kOk;
  });
  return judged != Status::kOk || intersects;
}

}  // namespace occt
}  // namespace zilkmil
