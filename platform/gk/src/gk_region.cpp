// Trimming regions: arcs, contours and the envelope's box.
#include "gk/gk_region.h"

#include <cstdio>

// Walks trimming geometry from regions through contours to their bounding arcs, to print it, test
// closure or gather a box. Invalid handles are passed over when printing or boxing, but they make
// a contour count as not closed.
bool Gk_Arc3::isDegenerate(double tol) const {
  return domain_.isDegenerate(tol);
}

std::string Gk_Contour::dump() const {
  std::string out;
  char line[256];
  for (const Gk_JordonHandle& j : getJordons()) {
    if (!j.IsValid()) continue;
    std::snprintf(line, sizeof line, "[%.17g, %.17g] %s -> %s\n", j->domain().low(),
                  j->domain().high(), j->startPoint().Dump().c_str(), j->endPoint().Dump().c_str());
    out += line;
  }
  return out;
}

bool Gk_Contour::isClosed(double tol) const {
  const Gk_JordonList list = getJordons();
  if (list.empty()) return false;
  for (size_t i = 0; i < list.size(); ++i) {
    const Gk_JordonHandle& a = list[i];
    // The index wraps, so the last arc must meet the first, and a lone arc must meet its own
    // start.
    const Gk_JordonHandle& b = list[(i + 1) % list.size()];
    if (!a.IsValid() || !b.IsValid()) return false;
    if (a->endPoint().Distance(b->startPoint()) > tol) return false;
  }
  return true;
}

ZILPResult Gk_Envelope::GetBoundingBox(ZILKBox3D& box) const {
  box.Reset();
  bool any = false;
  for (const Gk_RegionHandle& region : GetRegions()) {
    if (!region.IsValid()) continue;
    for (const Gk_ContourHandle& contour : region->getContours()) {
      if (!contour.IsValid()) continue;
      for (const Gk_JordonHandle& j : contour->getJordons()) {
        if (!j.IsValid() || !j->getCurve().IsValid()) continue;
        ZILKBox3D piece;
        // The box covers the curve over the arc's own domain; a curve that fails adds nothing and
        // does not stop the walk.
        if (j->getCurve()->GetBoundingBox(j->domain(), piece).IsFailure()) continue;
        box.ExtendTo(piece);
        any = true;
      }
    }
  }
  // One usable curve is enough for success.
  return any ? zilk_result::kSuccess : zilk_result::kInvalidValue;
}
