// The regions a set of trimming loops bounds, sorted in the surface's parameters.
#include "occt/algorithms/trim_regions.h"

#include <Bnd_Box2d.hxx>
#include <algorithm>
#include <cmath>
#include <gp_Pnt2d.hxx>

#include "occt/convert/pcurve_geom.h"

namespace zilkmil {
namespace occt {

namespace {

constexpr int kSamples = 16;

std::vector<gp_Pnt2d> LoopPolygon(const TrimLoop& loop) {
  std::vector<gp_Pnt2d> points;
  for (const TrimCurve* c : loop)
    for (int i = 0; i < kSamples; ++i)
      points.push_back(c->pcurve->Curve()->Value(c->low + (c->high - c->low) * i / kSamples));
  return points;
}

// Whether the point lies inside the closed polygon (crossings of a ray towards +u).
bool Inside(const gp_Pnt2d& p, const std::vector<gp_Pnt2d>& polygon) {
  bool inside = false;
  for (size_t i = 0, j = polygon.size() - 1; i < polygon.size(); j = i++) {
    const gp_Pnt2d& a = polygon[i];
    const gp_Pnt2d& b = polygon[j];
    if ((a.Y() > p.Y()) != (b.Y() > p.Y()) &&
        p.X() < (b.X() - a.X()) * (p.Y() - a.Y()) / (b.Y() - a.Y()) + a.X())
      inside = !inside;
  }
  return inside;
}

// Whether every point of one polygon lies inside the other: the loop lies within the other's
// region, not across its boundary.
bool AllInside(const std::vector<gp_Pnt2d>& points, const std::vector<gp_Pnt2d>& polygon) {
  for (const gp_Pnt2d& p : points)
    if (!Inside(p, polygon)) return false;
  return true;
}

bool NoneInside(const std::vector<gp_Pnt2d>& points, const std::vector<gp_Pnt2d>& polygon) {
  for (const gp_Pnt2d& p : points)
    if (Inside(p, polygon)) return false;
  return true;
}

// Whether the loop's box spans most of a period of the surface in a periodic direction: such a
// loop may wind round the surface, and its polygon says nothing of the region it bounds.
bool MayWind(const Handle(Geom_Surface) & surface, const std::vector<gp_Pnt2d>& polygon) {
  Bnd_Box2d box;
  for (const gp_Pnt2d& p : polygon) box.Add(p);
  double u0 = 0.0, v0 = 0.0, u1 = 0.0, v1 = 0.0;
  box.Get(u0, v0, u1, v1);
  constexpr double kMostOfAPeriod = 0.9;
  return (surface->IsUPeriodic() && u1 - u0 >= kMostOfAPeriod * surface->UPeriod()) ||
         (surface->IsVPeriodic() && v1 - v0 >= kMostOfAPeriod * surface->VPeriod()) ||
         (surface->IsUClosed() && !surface->IsUPeriodic()) ||
         (surface->IsVClosed() && !surface->IsVPeriodic());
}

}  // namespace

double LoopArea(const TrimLoop& loop) {
  const std::vector<gp_Pnt2d> points = LoopPolygon(loop);
  double area = 0.0;
  for (size_t i = 0; i < points.size(); ++i) {
    const gp_Pnt2d& a = points[i];
    const gp_Pnt2d& b = points[(i + 1) % points.size()];
    area += a.X() * b.Y() - b.X() * a.Y();
  }
  return area / 2.0;
}

std::vector<std::vector<size_t>> SortLoopsIntoRegions(const Handle(Geom_Surface) & surface,
                                                      const std::vector<const TrimLoop*>& loops) {
  std::vector<std::vector<size_t>> one(1);
  for (size_t i = 0; i < loops.size(); ++i) one[0].push_back(i);
  if (loops.size() < 2) return one;
  std::vector<std::vector<gp_Pnt2d>> polygons;
  std::vector<double> areas;
  double outer = 0.0;
  for (const TrimLoop* loop : loops) {
    polygons.push_back(LoopPolygon(*loop));
    areas.push_back(LoopArea(*loop));
    if (std::fabs(areas.back()) > std::fabs(outer)) outer = areas.back();
    if (polygons.back().size() < 3 || MayWind(surface, polygons.back())) return one;
  }
  // A loop of no area beside the outer one cannot be sorted by its turning.
  constexpr double kNoArea = 1e-9;
  std::vector<size_t> regions, holes;
  for (size_t i = 0; i < loops.size(); ++i) {
    if (std::fabs(areas[i]) <= kNoArea * std::fabs(outer)) return one;
    ((areas[i] > 0.0) == (outer > 0.0) ? regions : holes).push_back(i);
  }
  if (regions.size() < 2) return one;
  // Each region's loops: its own, then the holes it is the smallest region around.
  std::vector<std::vector<size_t>> faces;
  for (size_t r : regions) faces.push_back({r});
  for (size_t h : holes) {
    size_t best = regions.size();
    for (size_t k = 0; k < regions.size(); ++k) {
      const size_t r = regions[k];
      if (!AllInside(polygons[h], polygons[r])) continue;
      if (best == regions.size() || std::fabs(areas[r]) < std::fabs(areas[regions[best]])) best = k;
    }
    if (best == regions.size()) return one;
    faces[best].push_back(h);
  }
  // Regions lie apart, or one lies wholly inside a hole of another (an island): never across
  // another's boundary, nor over another's inside.
  for (size_t a = 0; a < regions.size(); ++a)
    for (size_t b = 0; b < regions.size(); ++b) {
      if (a == b || NoneInside(polygons[regions[a]], polygons[regions[b]])) continue;
      bool inHole = false;
      for (size_t h : faces[b])
        inHole = inHole || (h != regions[b] && AllInside(polygons[regions[a]], polygons[h]));
      if (!inHole) return one;
    }
  for (std::vector<size_t>& face : faces) std::sort(face.begin(), face.end());
  return faces;
}

}  // namespace occt
}  // namespace zilkmil
