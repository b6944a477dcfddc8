// Point-on-surface projectors kept per surface, a few per thread.
#include "occt/geometry/kept_surface_projector.h"

#include <Precision.hxx>
#include <memory>
#include <vector>

namespace zilkmil {
namespace occt {
namespace {

// Enough for the faces round a vertex and the ones near it; a grid costs some kilobytes.
constexpr std::size_t kKept = 32;

struct Kept {
  Handle(Geom_Surface) surface;
  std::unique_ptr<GeomAPI_ProjectPointOnSurf> projector;
};

// The most recently used last.
thread_local std::vector<Kept> kept;

}  // namespace

GeomAPI_ProjectPointOnSurf& KeptSurfaceProjector(const Handle(Geom_Surface) & surface) {
  for (std::size_t i = 0; i < kept.size(); ++i) {
    if (kept[i].surface != surface) continue;
    if (i + 1 != kept.size()) {
      Kept found = std::move(kept[i]);
      kept.erase(kept.begin() + static_cast<std::ptrdiff_t>(i));
      kept.push_back(std::move(found));
    }
    return *kept.back().projector;
  }
  auto projector = std::make_unique<GeomAPI_ProjectPointOnSurf>();
  double u1 = 0.0, u2 = 0.0, v1 = 0.0, v2 = 0.0;
  surface->Bounds(u1, u2, v1, v2);
  // The set-up the projector's one-point constructor makes (the whole surface, the confusion
  // tolerance): the answers are the same to the bit (every vertex of Bottom on every face, and
  // points beside them).
  projector->Init(surface, u1, u2, v1, v2, Precision::Confusion());
  if (kept.size() >= kKept) kept.erase(kept.begin());
  kept.push_back({surface, std::move(projector)});
  return *kept.back().projector;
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
