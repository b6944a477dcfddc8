// Re-lofting of a surface through its iso-curves, and the replacement of a face's surface.
#include "geom/zilksurfaceloftutil.h"

#include <cmath>
#include <exception>
#include <vector>

#include "ProtectedInterfaces/ps_kernelarray.h"
#include "ProtectedInterfaces/ps_kernelcall.h"
#include "gk/gk_errmgr.h"
#include "zilkmil/zilkmil_algorithms.h"
#include "zilkmil/zilkmil_entity.h"
#include "zilkmil/zilkmil_geometry.h"
#include "zilkmil/zilkmil_memory.h"
#include "zilkmil/zilkmil_options.h"
#include "zilkmil/zilkmil_topology.h"

namespace {

constexpr ZILKMILResult kReplaceFailed = 157;
constexpr int kListRoom = 10;
// Pcurve projection tolerances: from 1e-6 up by tens while at most 1e-2.
constexpr double kFirstProjectionTolerance = 1.0e-6;
constexpr double kLastProjectionTolerance = 1.0e-2;

bool FaultFree(int geometry) {
  ZILKMILGeomCheckOpt options;
  int n = 0;
  ZILKMILCheckError* faults = nullptr;
  PS_KERNEL_CALL_QUIET(ZILKMILGeometryCheck, geometry, &options, &n, &faults);
  if (faults != nullptr) PS_KERNEL_CALL_QUIET(ZILKMILArrayDelete, faults);
  return faults == nullptr || n == 0;
}

// One coedge to move onto the new surface: its old geometry and the new pcurve.
struct Remade {
  int coedge = 0;
  int oldCurve = 0;
  int pcurve = 0;
};

void DeleteFree(int entity) {
  if (entity != 0) PS_KERNEL_CALL_QUIET(ZILKMILDeleteEntity, 1, &entity);
}

// The pcurve of the coedge's curve on the surface: the first projection tolerance that gives
// exactly one piece. 0 and the code when none does.
ZILKMILResult Project(int curve, const ZILKMILDomain& domain, ZILKMILLogical sense, int surface,
                      int& pcurve) {
  pcurve = 0;
  ZILKMILResult last = zilkmil::kResultOk;
  for (double tolerance = kFirstProjectionTolerance;
       tolerance <= kLastProjectionTolerance * (1.0 + 1e-9); tolerance *= 10.0) {
    int n = 0;
    int* pieces = nullptr;
    last = ZILKMILCreatePCurveFromCurveAndSurface(curve, domain, surface, 0, sense, tolerance, &n,
                                                  &pieces);
    if (last == zilkmil::kResultOk && n == 1 && pieces != nullptr) {
      pcurve = pieces[0];
      PS_KERNEL_CALL_QUIET(ZILKMILMemoryRelease, pieces);
      return zilkmil::kResultOk;
    }
    if (pieces != nullptr) {
      PS_KERNEL_CALL_QUIET(ZILKMILDeleteEntity, n, pieces);
      PS_KERNEL_CALL_QUIET(ZILKMILMemoryRelease, pieces);
    }
  }
  return last != zilkmil::kResultOk ? last : kReplaceFailed;
}

// Whether the new surface's normal runs against the old one's at a point of the face (the middle
// of its first edge with a curve, else the first vertex found): the face then takes the other
// sense, so that it keeps facing the way it did.
bool RunsAgainst(int face, int oldSurface, int newSurface) {
  if (oldSurface == 0) return false;
  Ps_KernelArray<int> edges;
  if (ZILKMILFaceGetEdges(face, edges.count(), edges.out()) != zilkmil::kResultOk) return false;
  for (int e = 0; e < edges.Count(); ++e) {
    int curve = 0;
    if (ZILKMILEdgeGetCurve(edges[e], &curve) != zilkmil::kResultOk || curve == 0) continue;
    ZILKMILDomain domain{};
    if (ZILKMILGetCurveDomain(curve, &domain) != zilkmil::kResultOk) continue;
    ZILKMILVector point{};
    if (ZILKMILEvaluateCurve(curve, 0.5 * (domain.low + domain.high), 0, &point) !=
        zilkmil::kResultOk)
      continue;
    ZILKMILVector normals[2];
    const int surfaces[2] = {oldSurface, newSurface};
    bool ok = true;
    for (int k = 0; k < 2 && ok; ++k) {
      ZILKMILUVPoint uv{};
      ZILKMILVector at{};
      ok = ZILKMILInvertOnSurface(surfaces[k], point, &uv) == zilkmil::kResultOk &&
           ZILKMILSurfaceEvalWithNormal(surfaces[k], uv, 0, 0, 0, &at, &normals[k]) ==
               zilkmil::kResultOk;
    }
    if (!ok) continue;
    return normals[0].x * normals[1].x + normals[0].y * normals[1].y + normals[0].z * normals[1].z <
           0.0;
  }
  return false;
}

// Puts the old geometry back on the coedges already moved (the new pcurves go).
void Restore(const std::vector<Remade>& moved) {
  for (const Remade& r : moved) {
    PS_KERNEL_CALL_QUIET(ZILKMILTplgyDeleteGeom, r.coedge);
    PS_KERNEL_CALL_QUIET(ZILKMILCoedgesAttachCurves, 1, &r.coedge, &r.oldCurve);
  }
}

ZILKMILResult Replace(int face, int surface) {
  if (surface == 0) return kReplaceFailed;
  if (!FaultFree(surface)) return kReplaceFailed;
  Ps_KernelArray<int> loops;
  ZILKMILResult result = ZILKMILFaceGetLoops(face, loops.count(), loops.out());
  if (result != zilkmil::kResultOk) return result;
  if (loops.Count() == 0) return kReplaceFailed;

  // First every pcurve is made on the new surface; nothing on the face changes yet.
  std::vector<Remade> plan;
  auto dropPlan = [&plan]() {
    for (const Remade& r : plan) DeleteFree(r.pcurve);
  };
  for (int l = 0; l < loops.Count(); ++l) {
    Ps_KernelArray<int> coedges;
    result = ZILKMILLoopGetCoedges(loops[l], coedges.count(), coedges.out());
    if (result != zilkmil::kResultOk) {
      dropPlan();
      return result;
    }
    for (int c = 0; c < coedges.Count(); ++c) {
      int edge = 0, curve = 0;
      result = ZILKMILCoedgeGetEdge(coedges[c], &edge);
      if (result == zilkmil::kResultOk) result = ZILKMILEdgeGetCurve(edge, &curve);
      if (result != zilkmil::kResultOk) {
        dropPlan();
        return result;
      }
      if (curve != 0) {
        // An edge with its own curve needs no pcurve; one the coedge holds lies in the old
        // surface's parameters and goes with it.
        int own = 0;
        if (ZILKMILCoedgeGetCurve(coedges[c], &own) == zilkmil::kResultOk && own != 0)
          plan.push_back(Remade{coedges[c], own, 0});
        continue;
      }
      Remade r;
      r.coedge = coedges[c];
      int curveClass = 0;
      ZILKMILVector start{}, end{};
      ZILKMILDomain domain{};
      ZILKMILLogical sense = 1;
      result = ZILKMILCoedgeGetGeom(r.coedge, 1, &r.oldCurve, &curveClass, &start, &end, &domain,
                                    &sense);
      if (result == zilkmil::kResultOk && r.oldCurve == 0) result = kReplaceFailed;
      if (result == zilkmil::kResultOk)
        result = Project(r.oldCurve, domain, sense, surface, r.pcurve);
      if (result != zilkmil::kResultOk) {
        dropPlan();
        return result;
      }
      plan.push_back(r);
    }
  }

  // Then the coedges move; any failure puts back what moved.
  std::vector<Remade> moved;
  for (const Remade& r : plan) {
    result = ZILKMILTplgyDeleteGeom(r.coedge);
    if (result == zilkmil::kResultOk) {
      moved.push_back(r);
      if (r.pcurve != 0) result = ZILKMILCoedgesAttachCurves(1, &r.coedge, &r.pcurve);
    }
    if (result != zilkmil::kResultOk) {
      Restore(moved);
      dropPlan();
      return result;
    }
  }
  int old = 0;
  ZILKMILLogical sense = 1;
  result = ZILKMILFaceGetOrientedSurface(face, &old, &sense);
  ZILKMILLogical newSense = sense;
  if (result == zilkmil::kResultOk && RunsAgainst(face, old, surface)) newSense = sense ? 0 : 1;
  if (result == zilkmil::kResultOk) result = ZILKMILTplgyDeleteGeom(face);
  if (result == zilkmil::kResultOk) {
    result = ZILKMILFacesAttachSurfaces(1, &face, &surface, &newSense);
    if (result != zilkmil::kResultOk && old != 0)
      PS_KERNEL_CALL_QUIET(ZILKMILFacesAttachSurfaces, 1, &face, &old, &sense);
  }
  if (result != zilkmil::kResultOk) {
    Restore(moved);
    dropPlan();
    return result;
  }
  // The old coedge curves are free now; the old surface goes only when no face holds it.
  for (const Remade& r : plan) DeleteFree(r.oldCurve);
  if (old != 0 && old != surface) {
    Ps_KernelArray<int> owners;
    if (ZILKMILSurfaceGetOwningFaces(old, owners.count(), owners.out()) == zilkmil::kResultOk &&
        owners.Count() == 0)
      DeleteFree(old);
  }
  return zilkmil::kResultOk;
}

}  // namespace

ZILKSurfaceLoftutil::ZILKSurfaceLoftutil(int surface, const ZILKMILUVPoint& skip, int count)
    : surface_(surface), count_(count), skip_(skip) {
  sparse_.reserve(kListRoom);
  full_.reserve(kListRoom);
  PS_KERNEL_CALL_QUIET(ZILKMILSurfaceGetSpan, surface_, &span_);
}

void ZILKSurfaceLoftutil::MakeIsoCurves(bool inU, const ZILKMILUVPoint& skip) {
  if (count_ <= 0) return;
  const double low = inU ? span_.u_low : span_.v_low;
  const double high = inU ? span_.u_high : span_.v_high;
  const double q = inU ? skip.u : skip.v;
  const double step = (high - low) / count_;
  for (int i = 0; i <= count_; ++i) {
    // The last curve lies exactly on the boundary.
    const double t = i == count_ ? high : low + i * step;
    const double away = std::fabs(t - q);
    if (away <= 2.0 * step) continue;
    int curve = 0;
    const ZILKMILResult made = inU ? ZILKMILCreateBSplSrfUIsoparamBSpline(surface_, t, &curve)
                                   : ZILKMILCreateBSplSrfVIsoparamBSpline(surface_, t, &curve);
    if (made != zilkmil::kResultOk || curve == 0) continue;
    full_.push_back(curve);
    if (i % 2 == 0 && away > 4.0 * step) sparse_.push_back(curve);
  }
}

void ZILKSurfaceLoftutil::MakeCheckedIsoCurves(bool inU) {
  if (count_ <= 0) return;
  const double low = inU ? span_.u_low : span_.v_low;
  const double high = inU ? span_.u_high : span_.v_high;
  for (int i = 0; i <= count_; ++i) {
    const double t = i == count_ ? high : low + i * (high - low) / count_;
    int curve = 0;
    const ZILKMILResult made = inU ? ZILKMILCreateBSplSrfUIsoparamBSpline(surface_, t, &curve)
                                   : ZILKMILCreateBSplSrfVIsoparamBSpline(surface_, t, &curve);
    if (made != zilkmil::kResultOk || curve == 0) continue;
    if (FaultFree(curve))
      full_.push_back(curve);
    else
      DeleteFree(curve);
  }
}

void ZILKSurfaceLoftutil::MakeUIsoCurves(const ZILKMILUVPoint& skip) {
  MakeIsoCurves(true, skip);
}

void ZILKSurfaceLoftutil::MakeVIsoCurves(const ZILKMILUVPoint& skip) {
  MakeIsoCurves(false, skip);
}

void ZILKSurfaceLoftutil::MakeCheckedUIsoCurves() {
  MakeCheckedIsoCurves(true);
}

void ZILKSurfaceLoftutil::MakeCheckedVIsoCurves() {
  MakeCheckedIsoCurves(false);
}

void ZILKSurfaceLoftutil::MakeTenUIsoCurves() {
  count_ = 10;
  for (int i = 0; i <= count_; ++i) {
    const double u =
        i == count_ ? span_.u_high : span_.u_low + i * (span_.u_high - span_.u_low) / count_;
    int curve = 0;
    if (ZILKMILCreateBSplSrfUIsoparamBSpline(surface_, u, &curve) == zilkmil::kResultOk &&
        curve != 0)
      full_.push_back(curve);
  }
}

ZILKMILResult ZILKSurfaceLoftutil::Loft(const std::vector<int>& curves) {
  lofted_ = 0;
  const ZILKMILBSplCrvMakeLoftedBSplSrfOpt options;
  return ZILKMILCreateLoftedBSplSrfFromBSplCrv(static_cast<int>(curves.size()), curves.data(),
                                               &options, &lofted_);
}

ZILKMILResult ZILKSurfaceLoftutil::LoftInU(int m) {
  if (m == count_) {
    MakeUIsoCurves(skip_);
    return Loft(full_);
  }
  return Loft(sparse_);
}

ZILKMILResult ZILKSurfaceLoftutil::LoftInV(int m) {
  if (m == count_) {
    MakeVIsoCurves(skip_);
    return Loft(full_);
  }
  return Loft(sparse_);
}

ZILKMILResult ZILKSurfaceLoftutil::LoftInUWithValidCurves() {
  MakeCheckedUIsoCurves();
  return Loft(full_);
}

ZILKMILResult ZILKSurfaceLoftutil::LoftInVWithValidCurves() {
  MakeCheckedVIsoCurves();
  return Loft(full_);
}

ZILKMILResult ZILKSurfaceLoftutil::ReplaceFaceSurface(int face, int surface) {
  try {
    return Replace(face, surface);
  } catch (const Gk_ErrMgr::AbortValue&) {
    throw;  // the connector's own status passes through
  } catch (...) {
    return kReplaceFailed;
  }
}
