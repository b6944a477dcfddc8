// Re-lofting of a surface through its iso-curves, and the replacement of a face's surface.
#include "geom/zilksurfaceloftutil.h"

#include <algorithm>
#include <cmath>
#include <exception>
#include <functional>
#include <vector>

#include "ProtectedInterfaces/ps_kernelarray.h"
#include "ProtectedInterfaces/ps_kernelcall.h"
#include "gk/gk_errmgr.h"
#include "util/ps_facecoedgecurves.h"
#include "zilkbase/zilk_error.h"
#include "zilkmil/zilkmil_algorithms.h"
#include "zilkmil/zilkmil_entity.h"
#include "zilkmil/zilkmil_geometry.h"
#include "zilkmil/zilkmil_memory.h"
#include "zilkmil/zilkmil_options.h"
#include "zilkmil/zilkmil_topology.h"

namespace {

// Samples a surface's iso-curves at count_ + 1 even stations, keeps those far from the skip
// parameter or those that pass the geometry check, and lofts a new surface through them. The curve
// makers fill full_, sparse_ and places_, and Loft reads them back; the lists are never cleared,
// so further runs on one object add to them, u and v curves alike. ReplaceFaceSurface stands
// apart: it uses no object state and swaps a face's surface through Replace, which puts the face
// back when a step fails.
constexpr ZILKMILResult kReplaceFailed = 157;
// Room reserved in each list, not a limit: the eleven curves of MakeTenUIsoCurves make full_ grow.
constexpr int kListRoom = 10;

// The fault array comes from the kernel and has to be released here; the answer needs only its
// presence and the count.
bool FaultFree(int geometry) {
  ZILKMILGeomCheckOpt options;
  int n = 0;
  ZILKMILCheckError* faults = nullptr;
  PS_KERNEL_CALL_DROPPED(ZILKMILGeometryCheck, geometry, &options, &n, &faults);
  if (faults != nullptr) PS_KERNEL_CALL_QUIET(ZILKMILArrayDelete, faults);
  return faults == nullptr || n == 0;
}

void DeleteFree(int entity) {
  if (entity != 0) PS_KERNEL_CALL_QUIET(ZILKMILDeleteEntity, 1, &entity);
}

// Whether the new surface's normal runs against the old one's at a point of the face (the middle
// of its first edge with a curve, else the first vertex found): the face then takes the other
// sense, so that it keeps facing the way it did.
bool RunsAgainst(int face, int oldSurface, int newSurface) {
  // With no old surface there is no direction to keep, so the sense stays as it is.
  if (oldSurface == 0) return false;
  Ps_KernelArray<int> edges;
  if (ZILKMILFaceGetEdges(face, edges.count(), edges.out()) != zilkmil::kResultOk) return false;
  for (int e = 0; e < edges.Count(); ++e) {
    int curve = 0;
    if (ZILKMILEdgeGetCurve(edges[e], &curve) != zilkmil::kResultOk || curve == 0) continue;
    ZILKMILDomain domain{};
    if (ZILKMILGetCurveDomain(curve, &domain) != zilkmil::kResultOk) continue;
    ZILKMILVector point{};
    // The middle of the curve's domain is taken, for example 4 for a domain from 2 to 6.
    if (ZILKMILEvaluateCurve(curve, 0.5 * (domain.low + domain.high), 0, &point) !=
        zilkmil::kResultOk)
      continue;
    ZILKMILVector normals[2];
    const int surfaces[2] = {oldSurface, newSurface};
    bool ok = true;
    for (int k = 0; k < 2 && ok; ++k) {
      // Each surface has its own parametrisation, so the point is inverted on each one before the
      // normal is taken there.
      ZILKMILUVPoint uv{};
      ZILKMILVector at{};
      ok = ZILKMILInvertOnSurface(surfaces[k], point, &uv) == zilkmil::kResultOk &&
           ZILKMILSurfaceEvalWithNormal(surfaces[k], uv, 0, 0, 0, &at, &normals[k]) ==
               zilkmil::kResultOk;
    }
    if (!ok) continue;
    // Opposite normals such as (0,0,1) and (0,0,-1) give -1 and turn the sense; perpendicular ones
    // give 0 and leave it. The first edge that yields both normals decides.
    return normals[0].x * normals[1].x + normals[0].y * normals[1].y + normals[0].z * normals[1].z <
           0.0;
  }
  // No edge yielded both normals: the face keeps its sense.
  return false;
}

// Checks everything that can be checked before touching the face. On failure the new surface is
// not deleted here, so it stays with the caller.
ZILKMILResult Replace(int face, int surface) {
  if (surface == 0) return kReplaceFailed;
  if (!FaultFree(surface)) return kReplaceFailed;
  Ps_KernelArray<int> loops;
  ZILKMILResult result = ZILKMILFaceGetLoops(face, loops.count(), loops.out());
  if (result != zilkmil::kResultOk) return result;
  if (loops.Count() == 0) return kReplaceFailed;

  // First every pcurve is made on the new surface; nothing on the face changes yet. Then the
  // coedges move; any failure puts back what moved.
  Ps_FaceCoedgeCurves curves;
  result = curves.Prepare(face, surface);
  if (result == zilkmil::kResultOk) result = curves.Apply();
  if (result != zilkmil::kResultOk) return result;

  // The old surface and sense are read, and the normals compared, while the face still has its
  // geometry; the same two values serve to put it back if the attachment fails.
  int old = 0;
  ZILKMILLogical sense = 1;
  result = ZILKMILFaceGetOrientedSurface(face, &old, &sense);
  ZILKMILLogical newSense = sense;
  if (result == zilkmil::kResultOk && RunsAgainst(face, old, surface)) newSense = sense ? 0 : 1;
  if (result == zilkmil::kResultOk) result = ZILKMILTplgyDeleteGeom(face);
  if (result == zilkmil::kResultOk) {
    result = ZILKMILFacesAttachSurfaces(1, &face, &surface, &newSense);
    if (result != zilkmil::kResultOk && old != 0 &&
        PS_KERNEL_CALL(ZILKMILFacesAttachSurfaces, 1, &face, &old, &sense) != zilkmil::kResultOk)
      ZILKWarning::Printf("A face whose surface could not be replaced lost its old surface too.");
  }
  // The coedges moved before the surface did, so a failure in any of the surface steps has to move
  // them back too.
  if (result != zilkmil::kResultOk) {
    curves.Restore();
    return result;
  }
  // The old coedge curves are free now; the old surface goes only when no face holds it.
  curves.Commit();
  // A face given the surface it already had must not lose it here. If the owners cannot be read,
  // the old surface is kept.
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
  PS_KERNEL_CALL_DROPPED(ZILKMILSurfaceGetSpan, surface_, &span_);
}

// Stations whose curve cannot be made are passed over, so the list may be shorter than count_ + 1,
// or empty.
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
    // With a span of 0 to 10, count_ 10 and q 5, the step is 1: stations 3 to 7 are skipped and 0,
    // 1, 2, 8, 9 and 10 go to full_.
    if (away <= 2.0 * step) continue;
    int curve = 0;
    const ZILKMILResult made = inU ? ZILKMILCreateBSplSrfUIsoparamBSpline(surface_, t, &curve)
                                   : ZILKMILCreateBSplSrfVIsoparamBSpline(surface_, t, &curve);
    if (made != zilkmil::kResultOk || curve == 0) continue;
    Keep(full_, curve, t);
    // In the same example only 0 and 10 are even and more than 4 away. The curve is shared by both
    // lists, not made twice.
    if (i % 2 == 0 && away > 4.0 * step) sparse_.push_back(curve);
  }
}

// The skip point plays no part here, and sparse_ is not filled.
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
      Keep(full_, curve, t);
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

// Changes count_ for good: a later LoftInU or LoftInV makes new curves only when m is 10.
void ZILKSurfaceLoftutil::MakeTenUIsoCurves() {
  count_ = 10;
  for (int i = 0; i <= count_; ++i) {
    const double u =
        i == count_ ? span_.u_high : span_.u_low + i * (span_.u_high - span_.u_low) / count_;
    int curve = 0;
    if (ZILKMILCreateBSplSrfUIsoparamBSpline(surface_, u, &curve) == zilkmil::kResultOk &&
        curve != 0)
      Keep(full_, curve, u);
  }
}

// Records the parameter under the curve's tag, which lets Loft find it whichever list the curve is
// in.
void ZILKSurfaceLoftutil::Keep(std::vector<int>& list, int curve, double t) {
  list.push_back(curve);
  places_[curve] = t;
}

// lofted_ is cleared first, so an earlier surface is not mistaken for this loft's result; that
// surface is not deleted.
ZILKMILResult ZILKSurfaceLoftutil::Loft(const std::vector<int>& curves, bool acrossU) {
  lofted_ = 0;
  ZILKMILBSplCrvMakeLoftedBSplSrfOpt options;
  std::vector<double> parameters;
  for (int curve : curves) {
    const auto found = places_.find(curve);
    // One curve without a parameter leaves the sizes unequal, and then no parameters are passed at
    // all.
    if (found == places_.end()) break;
    parameters.push_back(found->second);
  }
  // Curve sets made one after another are not in order: those are spaced by the loft.
  if (parameters.size() == curves.size() &&
      std::adjacent_find(parameters.begin(), parameters.end(), std::greater_equal<double>()) ==
          parameters.end())
    options.parameters = parameters.data();
  // u iso-curves have a fixed u each, so the loft has to run across u to join them; v iso-curves
  // take the other way.
  options.across_u = acrossU ? 1 : 0;
  return ZILKMILCreateLoftedBSplSrfFromBSplCrv(static_cast<int>(curves.size()), curves.data(),
                                               &options, &lofted_);
}

// Call with m equal to count_ first: any other m makes no curves and lofts sparse_ as it stands,
// which is empty before such a run.
ZILKMILResult ZILKSurfaceLoftutil::LoftInU(int m) {
  if (m == count_) {
    MakeUIsoCurves(skip_);
    return Loft(full_, true);
  }
  return Loft(sparse_, true);
}

// Same rule as LoftInU, with the same two lists: after a u run on this object they still hold the
// u curves.
ZILKMILResult ZILKSurfaceLoftutil::LoftInV(int m) {
  if (m == count_) {
    MakeVIsoCurves(skip_);
    return Loft(full_, false);
  }
  return Loft(sparse_, false);
}

// Takes its curves from full_, so any made earlier on this object are lofted along with the
// checked ones.
ZILKMILResult ZILKSurfaceLoftutil::LoftInUWithValidCurves() {
  MakeCheckedUIsoCurves();
  return Loft(full_, true);
}

ZILKMILResult ZILKSurfaceLoftutil::LoftInVWithValidCurves() {
  MakeCheckedVIsoCurves();
  return Loft(full_, false);
}

// Turns whatever else is thrown on the way into kReplaceFailed, so callers have one result code to
// test.
ZILKMILResult ZILKSurfaceLoftutil::ReplaceFaceSurface(int face, int surface) {
  try {
    return Replace(face, surface);
  } catch (const Gk_ErrMgr::AbortValue&) {
    throw;  // the connector's own status passes through
  } catch (...) {
    return kReplaceFailed;
  }
}
