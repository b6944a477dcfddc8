// Point-on-surface projectors kept per surface, a few per thread within a memory budget.
#include "occt/geometry/kept_surface_projector.h"

#include <GeomAdaptor_Surface.hxx>
#include <Geom_BSplineSurface.hxx>
#include <Precision.hxx>
#include <algorithm>
#include <vector>

namespace zilkmil {
namespace occt {
namespace {

// Enough for the faces round a vertex and the ones near it.
constexpr std::size_t kKept = 32;
// What the kept grids may take together: a grid is 256 bytes a lattice point, at least about
// 45 x 45 points (half a megabyte) on any surface the engine searches by grid, and degree x spans
// points each way on a B-spline (a terrain's thousands of spans take megabytes). The newest
// projector is kept whatever its grid.
constexpr std::size_t kBudget = std::size_t{2} << 20;
constexpr std::size_t kGridPointBytes = 256;
constexpr std::size_t kLeastGridSide = 45;
// A side whose boundary iso shrinks to a point (a pole) is sampled finer.
constexpr std::size_t kPoleGridSide = 300;

struct Kept {
  Handle(Geom_Surface) surface;
  std::shared_ptr<GeomAPI_ProjectPointOnSurf> projector;
  std::size_t bytes = 0;
};

// The most recently used last.
thread_local std::vector<Kept> kept;

std::size_t GridSide(int degree, int spans) {
  return std::max(kLeastGridSide, static_cast<std::size_t>(std::max(degree, 1)) *
                                      static_cast<std::size_t>(std::max(spans, 1)) + 1);
}

// Whether the iso at `at` (u fixed when `u_iso`, else v) shrinks to a point: its samples all lie
// within the confusion tolerance of its first.
bool IsoIsPoint(const GeomAdaptor_Surface& s, bool u_iso, double at) {
  const double low = u_iso ? s.FirstVParameter() : s.FirstUParameter();
  const double high = u_iso ? s.LastVParameter() : s.LastUParameter();
  const gp_Pnt first = u_iso ? s.Value(at, low) : s.Value(low, at);
  for (int i = 1; i <= 8; ++i) {
    const double t = low + (high - low) * i / 8;
    const gp_Pnt p = u_iso ? s.Value(at, t) : s.Value(t, at);
    if (p.SquareDistance(first) > Precision::SquareConfusion()) return false;
  }
  return true;
}

}  // namespace

std::size_t SurfaceProjectorGridBytes(const Handle(Geom_Surface) & surface) {
  const GeomAdaptor_Surface adapted(surface);
  switch (adapted.GetType()) {
    case GeomAbs_Plane:
    case GeomAbs_Cylinder:
    case GeomAbs_Cone:
    case GeomAbs_Sphere:
    case GeomAbs_Torus:
      return 0;
    default:
      break;
  }
  std::size_t u_side = kLeastGridSide, v_side = kLeastGridSide;
  if (adapted.GetType() == GeomAbs_BSplineSurface) {
    const Handle(Geom_BSplineSurface) b = adapted.BSpline();
    u_side = GridSide(b->UDegree(), b->NbUKnots() - 1);
    v_side = GridSide(b->VDegree(), b->NbVKnots() - 1);
  }
  if (!Precision::IsInfinite(adapted.FirstUParameter()) &&
      !Precision::IsInfinite(adapted.LastUParameter()) &&
      !Precision::IsInfinite(adapted.FirstVParameter()) &&
      !Precision::IsInfinite(adapted.LastVParameter())) {
    if (IsoIsPoint(adapted, true, adapted.FirstUParameter()) ||
        IsoIsPoint(adapted, true, adapted.LastUParameter()))
      u_side = std::max(u_side, kPoleGridSide);
    if (IsoIsPoint(adapted, false, adapted.FirstVParameter()) ||
        IsoIsPoint(adapted, false, adapted.LastVParameter()))
      v_side = std::max(v_side, kPoleGridSide);
  }
  return kGridPointBytes * u_side * v_side;
}

std::shared_ptr<GeomAPI_ProjectPointOnSurf> KeptSurfaceProjector(
    const Handle(Geom_Surface) & surface) {
  for (std::size_t i = 0; i < kept.size(); ++i) {
    if (kept[i].surface != surface) continue;
    if (i + 1 != kept.size()) {
      Kept found = std::move(kept[i]);
      kept.erase(kept.begin() + static_cast<std::ptrdiff_t>(i));
      kept.push_back(std::move(found));
    }
    return kept.back().projector;
  }
  auto projector = std::make_shared<GeomAPI_ProjectPointOnSurf>();
  double u1 = 0.0, u2 = 0.0, v1 = 0.0, v2 = 0.0;
  surface->Bounds(u1, u2, v1, v2);
  // The set-up the projector's one-point constructor makes (the whole surface, the confusion
  // tolerance): the answers are the same to the bit (every vertex of Bottom on every face, and
  // points beside them).
  projector->Init(surface, u1, u2, v1, v2, Precision::Confusion());
  const std::size_t bytes = SurfaceProjectorGridBytes(surface);
  std::size_t total = bytes;
  for (const Kept& k : kept) total += k.bytes;
  // The oldest go first until the newest fits.
  std::size_t dropped = 0;
  while (dropped < kept.size() && (kept.size() - dropped >= kKept || total > kBudget))
    total -= kept[dropped++].bytes;
  kept.erase(kept.begin(), kept.begin() + static_cast<std::ptrdiff_t>(dropped));
  kept.push_back({surface, projector, bytes});
  return projector;
}

void DropSurfaceProjector(const Handle(Geom_Surface) & surface) {
  for (std::size_t i = 0; i < kept.size(); ++i)
    if (kept[i].surface == surface) {
      kept.erase(kept.begin() + static_cast<std::ptrdiff_t>(i));
      return;
    }
}

}  // namespace occt
}  // namespace zilkmil
