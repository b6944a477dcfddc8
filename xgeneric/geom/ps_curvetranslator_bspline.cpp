// B-spline curve translation: the kernel curve made from a toolkit definition, and its repairs
// (coincident control points, periodic closure, rejected degree-1 curves, G1 breaks).
#include <algorithm>
#include <cmath>
#include <vector>

#include "ProtectedInterfaces/ps_continuitycheckguard.h"
#include "ProtectedInterfaces/ps_kernelarray.h"
#include "ProtectedInterfaces/ps_kernelcall.h"
#include "ProtectedInterfaces/ps_selfintersectioncheckguard.h"
#include "ProtectedInterfaces/ps_system.h"
#include "geom/ps_curveoption.h"
#include "geom/ps_curvetranslator.h"
#include "gk/gk_errmgr.h"
#include "gk/zilkbscurvedef.h"
#include "gk/zilkbsplinelayout.h"
#include "gk/zilkbsplineutil.h"
#include "zilkmil/zilkmil_algorithms.h"
#include "zilkmil/zilkmil_entity.h"
#include "zilkmil/zilkmil_geometry.h"
#include "zilkmil/zilkmil_memory.h"

namespace {

constexpr double kCoincidentPoints = 3.5e-7;  // control points closer than this are one
constexpr double kSeamBreak = 1.0e-8;         // a G1 break this near an end lies on the seam
constexpr double kTangentFuzz = 1.0e-9;       // end derivatives this close (relative) are one

// A fault list of the geometry check; it goes back with ZILKMILArrayDelete.
class FaultList {
 public:
  FaultList() = default;
  FaultList(const FaultList&) = delete;
  FaultList& operator=(const FaultList&) = delete;
  ~FaultList() {
    if (faults_ != nullptr) PS_KERNEL_CALL_QUIET(ZILKMILArrayDelete, faults_);
  }
  int* count() { return &n_; }
  ZILKMILCheckError** out() { return &faults_; }
  int Count() const { return faults_ != nullptr ? n_ : 0; }
  bool Has(int code) const {
    for (int i = 0; i < Count(); ++i)
      if (faults_[i].code == code) return true;
    return false;
  }

 private:
  int n_ = 0;
  ZILKMILCheckError* faults_ = nullptr;
};

void DeleteCurve(int curve) {
  if (curve != 0) PS_KERNEL_CALL_QUIET(ZILKMILDeleteEntity, 1, &curve);
}

// The kernel's record of a definition, through the one conversion between the toolkit's
// Cartesian control points and the kernel's weighted coordinates.
int MakeCurve(const ZILKBSplineLayout::Record& r, bool periodic) {
  ZILKMILBSplCrvDef def;
  def.degree = r.degree;
  def.n_vertices = r.numVertices();
  def.vertex_dim = r.dimension;
  def.is_rational = r.rational ? 1 : 0;
  def.vertex = const_cast<double*>(r.vertices.data());
  def.n_knots = static_cast<int>(r.knots.size());
  def.knot = const_cast<double*>(r.knots.data());
  def.knot_mult = const_cast<int*>(r.multiplicities.data());
  def.is_periodic = periodic ? 1 : 0;
  def.is_closed = periodic ? 1 : 0;
  int curve = 0;
  if (ZILKMILCreateBSplineCurve(&def, &curve) != zilkmil::kResultOk) return 0;
  return curve;
}

bool DegreeOneRejected(int curve) {
  FaultList faults;
  ZILKMILGeomCheckOpt options;
  PS_KERNEL_CALL_DROPPED(ZILKMILGeometryCheck, curve, &options, faults.count(), faults.out());
  return faults.Has(zilkmil::kFaultGeomDegenerate) || faults.Has(zilkmil::kFaultSPCurveInvalid);
}

}  // namespace

int Ps_CurveTranslator::CreateSplineCurve(const ZILKBSplineDef3D& def, const ZILKMorph3D& morph) {
  if (def.numPoles() == 0) return 0;
  // The curve is made as the definition describes it, G1 breaks and touching legs included: the
  // repairs find and mend them afterwards, which they cannot do for a curve the session's checks
  // refused at creation.
  const Ps_ContinuityCheckGuard continuity(false);
  const Ps_SelfIntersectionCheckGuard selfIntersection(false);
  const ZILKBSplineLayout::Record record = ZILKBSplineLayout::ToKernel(def, &morph);
  int curve = MakeCurve(record, record.periodic);
  // A definition flagged periodic whose ends do not meet is still a curve: made open.
  if (curve == 0 && record.periodic) {
    ZILKBSplineDef3D open = def;
    open.setPeriodicFlag(false);
    curve = MakeCurve(ZILKBSplineLayout::ToKernel(open, &morph), false);
  }
  if (curve == 0) return 0;
  // A curve that cannot be made periodic stays closed and open, as the kernel made it.
  (void)SetPeriodicIfClosed(curve);
  if (def.degree() == 1 && !Ps_NoHealing() && DegreeOneRejected(curve)) {
    // A polyline the kernel rejects has collapsed legs: without them it keeps every corner and
    // its point set exactly. A polyline is never replaced by one straight line, which would lose
    // its corners; when nothing better can be made the curve stays as it is.
    const ZILKBSplineDef3D merged =
        Gk_SplineUtil::correctCrvCoincidentVertices(def, kCoincidentPoints);
    if (merged.numPoles() < def.numPoles()) {
      int repaired = MakeCurve(ZILKBSplineLayout::ToKernel(merged, &morph), false);
      if (repaired != 0 && !DegreeOneRejected(repaired)) {
        DeleteCurve(curve);
        curve = repaired;
      } else {
        DeleteCurve(repaired);
      }
    }
  }
  return curve;
}

ZILKMILResult Ps_CurveTranslator::SetPeriodicIfClosed(int& curve) {
  if (curve == 0) return zilkmil::kResultFailure;
  if (Ps_NoHealing()) return zilkmil::kResultOk;
  const Ps_ContinuityCheckGuard continuity(false);
  const Ps_SelfIntersectionCheckGuard selfIntersection(false);
  ZILKMILBSplCrvDef record;
  ZILKMILResult result = ZILKMILGetBSplineCurve(curve, &record);
  if (result != zilkmil::kResultOk) return result;
  int made = 0;
  if (record.is_closed == 1 && record.is_periodic == 0 && IsTangentClosed(curve)) {
    record.is_periodic = 1;
    result = ZILKMILCreateBSplineCurve(&record, &made);
  }
  if (made != 0) {
    if (result == zilkmil::kResultOk && (!CheckCurve(curve) || CheckCurve(made))) {
      DeleteCurve(curve);
      curve = made;
    } else {
      DeleteCurve(made);  // the old curve stays the result
    }
  }
  PS_KERNEL_CALL_QUIET(ZILKMILBSplCrvMemoryFree, record);
  return result;
}

bool Ps_CurveTranslator::CheckCurve(int curve) {
  if (curve == 0) return false;
  ZILKMILGeomCheckOpt options;
  options.max_faults = 5;
  options.level = 2;
  FaultList faults;
  const ZILKMILResult checked =
      PS_KERNEL_CALL(ZILKMILGeometryCheck, curve, &options, faults.count(), faults.out());
  return checked == zilkmil::kResultOk && faults.Count() == 0;
}

bool Ps_CurveTranslator::HasG1Discontinuity(int curve) {
  Ps_KernelArray<double> breaks;
  PS_KERNEL_CALL_DROPPED(ZILKMILFindG1DiscontinuityOnBSplineCurve, curve, breaks.count(),
                         breaks.out());
  return breaks.Count() != 0;
}

bool Ps_CurveTranslator::IsTangentClosed(int curve) {
  if (curve == 0) return false;
  ZILKMILDomain domain;
  if (ZILKMILGetCurveDomain(curve, &domain) != zilkmil::kResultOk) return false;
  ZILKMILVector low[2];
  ZILKMILVector high[2];
  if (ZILKMILEvaluateCurve(curve, domain.low, 1, low) != zilkmil::kResultOk ||
      ZILKMILEvaluateCurve(curve, domain.high, 1, high) != zilkmil::kResultOk)
    return false;
  // Agreement within rounding: the kernel evaluates the two ends through different spans, so
  // an exactly closed, tangent-continuous curve rarely compares bit for bit.
  const auto near = [](const ZILKMILVector& a, const ZILKMILVector& b, double tol) {
    return std::abs(a.x - b.x) <= tol && std::abs(a.y - b.y) <= tol && std::abs(a.z - b.z) <= tol;
  };
  const double speed =
      std::max(std::sqrt(low[1].x * low[1].x + low[1].y * low[1].y + low[1].z * low[1].z), 1.0);
  return near(low[0], high[0], Gk_Def::FuzzPos) && near(low[1], high[1], kTangentFuzz * speed);
}

ZILKBSplineDef3D Ps_CurveTranslator::MappedDefinition(const ZILKBSplineDef3D& def) const {
  // The map (now inverted) took the definition's parameter to the traversed curve's; the knots
  // go the same way, so the kernel curve runs in the traversed curve's parameter and the
  // callback's domain stays valid as it is.
  ZILKBSplineDef3D mapped = def;
  Gk_LinMap forward = map_;
  // Refused only by a definition that is no spline, which the kernel then refuses to make.
  if (forward.invert() && !forward.isIdentity()) (void)mapped.apply(forward);
  return mapped;
}

void Ps_CurveTranslator::doCallback(const ZILKBSCurveDef3D& definition) {
  curve_ = 0;
  // A map of zero scale cannot be inverted and stays as it is: MappedDefinition's inverse fails
  // the same way and leaves the definition in its own parameter.
  (void)InvertMap();
  const ZILKBSplineDef3D& data = definition.getData();
  if (data.degree() == 0 && data.numPoles() == 0) return;
  ZILKBSplineDef3D def = MappedDefinition(data);
  if (Ps_CurveOption(Ps_OptionDoc::FixCurveDegenracy, false) && !Ps_NoHealing()) {
    const double tol = kCoincidentPoints / morph_.scaleFactor();
    curve_ = CreateSplineCurve(Gk_SplineUtil::correctCrvCoincidentVertices(def, tol), morph_);
  } else {
    curve_ = CreateSplineCurve(def, morph_);
  }
  if (curve_ == 0) {
    Ps_System::GetStream() << "Curve not created" << ZILKLineEnd();
    return;
  }
  const bool makeG1 = Ps_CurveOption(Ps_OptionDoc::MakeG1, true) && !Ps_NoHealing();
  if (makeG1 && knotRemovalMode_) RemoveG1Breaks(def);
  if (makeG1 && !knotRemovalMode_ && HasG1Discontinuity(curve_)) SmoothG1Breaks(def);
}

void Ps_CurveTranslator::RemoveG1Breaks(ZILKBSplineDef3D& def) {
  Ps_KernelArray<double> breaks;
  PS_KERNEL_CALL_DROPPED(ZILKMILFindG1DiscontinuityOnBSplineCurve, curve_, breaks.count(),
                         breaks.out());
  if (def.isPeriodic()) {
    // A break on the seam: the curve is not smooth across it, so it is not made periodic. The
    // seam of a periodic definition is the start and end of its domain.
    if (breaks.Count() > 0 &&
        (std::abs(breaks[0] - def.domain().low()) <= kSeamBreak ||
         std::abs(breaks[breaks.Count() - 1] - def.domain().high()) <= kSeamBreak))
      def.setPeriodicFlag(false);
    breaks.Release();
    // A refused replacement leaves the curve made before, a valid curve of the same shape.
    (void)ReplaceCurve(def);
    return;
  }
  if (breaks.Count() > 0 && def.degree() > 1) {
    breaks.Release();
    ZILKBSplineDiscUtil3D(def, Gk_Def::FuzzReal).makeG1KnotRemoval();
    // A refused replacement leaves the curve made before, with its breaks but whole.
    (void)ReplaceCurve(def);
  }
}

bool Ps_CurveTranslator::ReplaceCurve(const ZILKBSplineDef3D& def) {
  // The curve made before stays the result until its replacement exists.
  const int remade = CreateSplineCurve(def, morph_);
  if (remade == 0) return false;
  DeleteCurve(curve_);
  curve_ = remade;
  return true;
}

void Ps_CurveTranslator::SmoothG1Breaks(ZILKBSplineDef3D& def) {
  if (def.degree() > 1) ZILKBSplineDiscUtil3D(def, Gk_Def::FuzzReal).makeG1();
  if (ReplaceCurve(def) && !HasG1Discontinuity(curve_))
    Ps_System::GetStream() << "Curve discontinuity pruned" << ZILKLineEnd();
  else
    Ps_System::GetStream() << "Curve discontinuous" << ZILKLineEnd();
}
