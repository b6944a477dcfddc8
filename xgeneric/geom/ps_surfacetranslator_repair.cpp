// The B-spline surface callback and its repairs: merged coincident control points, boundaries
// collapsed into poles where the kernel finds them degenerate (or, when that does not cure the
// surface, an exact cylinder in its place), and G1 breaks smoothed or split.
#include <cmath>
#include <vector>

#include "ProtectedInterfaces/ps_kernelarray.h"
#include "ProtectedInterfaces/ps_kernelcall.h"
#include "ProtectedInterfaces/ps_system.h"
#include "geom/ps_surfacetranslator.h"
#include "geom/pssimpgeom.h"
#include "gk/gk_bsplnetdiscutil.h"
#include "gk/gk_errmgr.h"
#include "util/ps_optiondoc.h"
#include "zilkbase/zilk_stream_formatter.h"
#include "zilkmil/zilkmil_algorithms.h"
#include "zilkmil/zilkmil_entity.h"
#include "zilkmil/zilkmil_geometry.h"
#include "zilkmil/zilkmil_memory.h"

namespace {

// Boundary rows whose control points lie this close together are poles (created surface's
// units), and the fixed tolerance of the second try.
constexpr double kPoleTolerance = 1.0e-4;
// A fault of the kernel's check this close to the pole's control point (each coordinate) is the
// pole's own.
constexpr double kFaultAtPole = 1.0e-5;
// A split knot moves on by this part of the interval to the next knot.
constexpr double kKnotSplitDivisor = 1.0e6;

bool OptionOn(Gk_Option* option) {
  bool on = false;
  // An option that cannot be read counts as off.
  if (option != nullptr) (void)option->GetValue(on);
  return on;
}

bool NoHealing() {
  return OptionOn(Ps_OptionDoc::AbsolutelyNoHealing);
}

bool HasPole(const ZILKBSplineNetDef3D& net) {
  return net.uPole() != ZILKBSplineNetDef3D::kNoPole || net.vPole() != ZILKBSplineNetDef3D::kNoPole;
}

// The faults the kernel's check finds on a geometry (first field of the options 1).
std::vector<ZILKMILCheckError> Faults(int geometry, bool guarded) {
  ZILKMILGeomCheckOpt options;
  options.max_faults = 1;
  int n = 0;
  ZILKMILCheckError* faults = nullptr;
  // Unguarded: a check the kernel refuses on a surface made only to be tried finds no fault.
  if (guarded) {
    PS_KERNEL_CALL_DROPPED(ZILKMILGeometryCheck, geometry, &options, &n, &faults);
  } else if (PS_KERNEL_CALL_EXPECTING(ZILKMILGeometryCheck, geometry, &options, &n, &faults) !=
             zilkmil::kResultOk) {
    n = 0;
  }
  std::vector<ZILKMILCheckError> out;
  if (faults != nullptr) {
    out.assign(faults, faults + n);
    PS_KERNEL_CALL_QUIET(ZILKMILArrayDelete, faults);
  }
  return out;
}

bool FaultFree(int geometry) {
  ZILKMILGeomCheckOpt options;
  int n = 0;
  ZILKMILCheckError* faults = nullptr;
  PS_KERNEL_CALL_DROPPED(ZILKMILGeometryCheck, geometry, &options, &n, &faults);
  if (faults != nullptr) PS_KERNEL_CALL_QUIET(ZILKMILArrayDelete, faults);
  return faults == nullptr || n == 0;
}

void Delete(int entity) {
  if (entity != 0) PS_KERNEL_CALL_QUIET(ZILKMILDeleteEntity, 1, &entity);
}

// Splits every interior knot of full multiplicity (degree) of one direction: one copy moves on by
// a millionth of the interval to the next knot, so the knot count with repetition stays.
void SplitFullKnots(int degree, int& count, double*& knots, int*& mults,
                    std::vector<double>& newKnots, std::vector<int>& newMults) {
  newKnots.clear();
  newMults.clear();
  for (int i = 0; i < count; ++i) {
    newKnots.push_back(knots[i]);
    newMults.push_back(mults[i]);
    if (i > 0 && i < count - 1 && mults[i] == degree) {
      newMults.back() = degree - 1;
      newKnots.push_back(knots[i] + (knots[i + 1] - knots[i]) / kKnotSplitDivisor);
      newMults.push_back(1);
    }
  }
  count = static_cast<int>(newKnots.size());
  knots = newKnots.data();
  mults = newMults.data();
}

// Whether the second surface's normal runs with the first's where the first's span is centred
// (the same place on both). False when either cannot be evaluated there.
bool NormalsAgree(int first, int second) {
  ZILKMILSpan span;
  if (ZILKMILSurfaceGetSpan(first, &span) != zilkmil::kResultOk) return false;
  const ZILKMILUVPoint middle{(span.u_low + span.u_high) / 2.0, (span.v_low + span.v_high) / 2.0};
  ZILKMILVector point, normal, other, otherNormal;
  ZILKMILUVPoint there;
  if (ZILKMILSurfaceEvalWithNormal(first, middle, 0, 0, ZILKMILLogical(0), &point, &normal) !=
          zilkmil::kResultOk ||
      ZILKMILInvertOnSurface(second, point, &there) != zilkmil::kResultOk ||
      ZILKMILSurfaceEvalWithNormal(second, there, 0, 0, ZILKMILLogical(0), &other, &otherNormal) !=
          zilkmil::kResultOk)
    return false;
  return PSSimpGeom::DotProdWithzeroCosine(normal, otherNormal) > 0.0;
}

void ReportContinuity(int surface) {
  Ps_System::GetStream() << (Ps_SurfaceTranslator::HasG1Discontinuity(surface)
                                 ? "surface discontinuous"
                                 : "surface discontinuity pruned")
                         << ZILKLineEnd();
}

}  // namespace

bool Ps_SurfaceTranslator::PoleSetting = kPoleSettingWhenBuilt;

bool Ps_SurfaceTranslator::HasG1Discontinuity(int surface) {
  int nu = 0, nv = 0;
  double* u = nullptr;
  double* v = nullptr;
  PS_KERNEL_CALL_DROPPED(ZILKMILBSurfaceFindG1Discontinuity, surface, &nu, &u, &nv, &v);
  if (u != nullptr) PS_KERNEL_CALL_QUIET(ZILKMILMemoryRelease, u);
  if (v != nullptr) PS_KERNEL_CALL_QUIET(ZILKMILMemoryRelease, v);
  return nu != 0 || nv != 0;
}

int Ps_SurfaceTranslator::MakeG1ByKnotSplit(int surface) {
  int nu = 0, nv = 0;
  double* u = nullptr;
  double* v = nullptr;
  PS_KERNEL_CALL_DROPPED(ZILKMILBSurfaceFindG1Discontinuity, surface, &nu, &u, &nv, &v);
  if (u != nullptr) PS_KERNEL_CALL_QUIET(ZILKMILMemoryRelease, u);
  if (v != nullptr) PS_KERNEL_CALL_QUIET(ZILKMILMemoryRelease, v);
  ZILKMILBSplSrfDef record;
  if (ZILKMILGetBSplineSurface(surface, &record) != zilkmil::kResultOk) return surface;
  // The record's own arrays are released through the pointers the kernel filled in.
  const ZILKMILBSplSrfDef owned = record;
  std::vector<double> uKnots, vKnots;
  std::vector<int> uMults, vMults;
  if (nu != 0)
    SplitFullKnots(record.u_degree, record.n_u_knots, record.u_knot, record.u_knot_mult, uKnots,
                   uMults);
  if (nv != 0)
    SplitFullKnots(record.v_degree, record.n_v_knots, record.v_knot, record.v_knot_mult, vKnots,
                   vMults);
  int split = 0;
  const ZILKMILResult made = ZILKMILCreateBSplSurface(&record, &split);
  ZILKMILBSplSrfDef release = owned;
  PS_KERNEL_CALL_QUIET(ZILKMILBSplSrfMemoryFree, release);
  if (split == 0 || made != zilkmil::kResultOk) {
    Delete(split);
    return surface;
  }
  int nu2 = 0, nv2 = 0;
  PS_KERNEL_CALL_DROPPED(ZILKMILBSurfaceFindG1Discontinuity, split, &nu2, &u, &nv2, &v);
  if (u != nullptr) PS_KERNEL_CALL_QUIET(ZILKMILMemoryRelease, u);
  if (v != nullptr) PS_KERNEL_CALL_QUIET(ZILKMILMemoryRelease, v);
  if (nu2 != 0 || nv2 != 0 || !FaultFree(split)) {
    Delete(split);
    return surface;
  }
  return split;
}

void Ps_SurfaceTranslator::doCallback(const Gk_BSSurface3Def& def, bool forward) {
  // The net's own parameters are kept: the sense follows the traversal alone.
  sense_ = (forward == sense_);
  smoothingMove_ = 0.0;
  // The source's net itself unless a repair changes it (a terrain's net is megabytes: no copy
  // is made for nothing).
  const ZILKBSplineNetDef3D* net = &def;
  ZILKBSplineNetDef3D poled;
  const bool noHealing = NoHealing();
  if (OptionOn(Ps_OptionDoc::FixSurfDegenracy) && !noHealing)
    surface_ = FixCoincidentPolesAndCreate(def, morph_);
  else
    surface_ = CreateSplineSurface(def, morph_);
  if (surface_ == 0) {
    Ps_System::GetStream() << "surface not created" << ZILKLineEnd();
    return;
  }

  if (PoleSetting && !noHealing && SetPoles(def, poled)) return;
  if (!poled.isEmpty()) net = &poled;

  const bool makeG1 = OptionOn(Ps_OptionDoc::MakeG1);
  if (makeG1 && !noHealing && HasG1Discontinuity(surface_)) {
    ZILKBSplineNetDef3D smoothed = net->Copy();
    Gk_BSplNetDiscUtil smoothing(smoothed, Gk_Def::FuzzPos);
    smoothing.makeG1();
    const int smooth = CreateSplineSurface(smoothed, morph_);
    if (smooth != 0) {
      Delete(surface_);
      surface_ = smooth;
      smoothingMove_ = smoothing.maxMove() * morph_.scaleFactor();
    }
    ReportContinuity(surface_);
  } else if (!makeG1 && OptionOn(Ps_OptionDoc::MkG1UsingDiffRoute) && !noHealing &&
             HasG1Discontinuity(surface_)) {
    const int split = MakeG1ByKnotSplit(surface_);
    if (split != surface_) Delete(surface_);
    surface_ = split;
    ReportContinuity(surface_);
  }
}

bool Ps_SurfaceTranslator::SetPoles(const ZILKBSplineNetDef3D& net, ZILKBSplineNetDef3D& poled) {
  const double s = morph_.scaleFactor();
  const double t = kPoleTolerance / s;
  ZILKBSplineNetDef3D trial = net.Copy();
  trial.setPoles(true, t);
  if (!HasPole(trial)) return false;
  const std::vector<ZILKMILCheckError> faults = Faults(surface_, true);
  if (faults.empty()) return false;
  const ZILKMILCheckError fault = faults.front();
  const bool degenerate = fault.code == zilkmil::kFaultGeomDegenerate;
  const bool crossing = fault.code == zilkmil::kFaultGeomSelfIntersects;
  if (!degenerate && !crossing) return false;
  bool mismatch = true;
  if (crossing && !(trial.uPole() == ZILKBSplineNetDef3D::kPoleUnknown &&
                    trial.vPole() == ZILKBSplineNetDef3D::kPoleUnknown)) {
    ZILKPoint3D pole;
    if (trial.uPole() == 1 || trial.vPole() == 1)
      pole = trial.controlPoint(0, 0).GetCoords();
    else if (trial.uPole() == 2 || trial.vPole() == 2)
      pole = trial.controlPoint(trial.uSize() - 1, trial.vSize() - 1).GetCoords();
    // The fault point is in the kernel's coordinates: the pole goes there by the morph.
    pole.Transform(morph_, false);
    mismatch = !(std::fabs(fault.position.x - pole.x()) < kFaultAtPole &&
                 std::fabs(fault.position.y - pole.y()) < kFaultAtPole &&
                 std::fabs(fault.position.z - pole.z()) < kFaultAtPole);
  }
  if (OptionOn(Ps_OptionDoc::DoDoublePoleSetting) && mismatch && t != kPoleTolerance) {
    trial = net.Copy();
    trial.setPoles(true, kPoleTolerance);
  }
  if (!HasPole(trial)) {
    if (!degenerate || t == kPoleTolerance) return false;
    trial = net.Copy();
    trial.setPoles(true, t);
    if (!HasPole(trial)) return false;
  }
  const int poledSurface = CreateSplineSurface(trial, morph_);
  if (poledSurface == 0) return false;
  bool rejected = false;
  for (const ZILKMILCheckError& f : Faults(poledSurface, false))
    rejected = rejected || f.code == zilkmil::kFaultGeomDegenerate;
  if (rejected) {
    // Still degenerate with its poles: the surface made before stays, unless it is a cylinder.
    Delete(poledSurface);
    return ReplaceByCylinder();
  }
  Delete(surface_);
  poled = std::move(trial);
  surface_ = poledSurface;
  return false;
}

bool Ps_SurfaceTranslator::ReplaceByCylinder() {
  const int spline = surface_;
  int cylinder = 0;
  PSSimpGeom simplifier(spline);
  if (!simplifier.SimplifyToCylinder(cylinder) || cylinder == 0) return false;
  // A kernel cylinder's normal points away from its axis; the sense keeps the net's normal.
  if (!NormalsAgree(spline, cylinder)) sense_ = !sense_;
  Delete(spline);
  surface_ = cylinder;
  return true;
}
