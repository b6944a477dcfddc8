// ZILKGenericCurveImporter: B-spline curves, their kernel creation and their repairs (coincident
// control points, closed curves made periodic, degenerate degree-1 curves, G1 breaks).
#include <cmath>
#include <vector>

#include "ProtectedInterfaces/ps_continuitycheckguard.h"
#include "ProtectedInterfaces/ps_kernelarray.h"
#include "ProtectedInterfaces/ps_kernelcall.h"
#include "ProtectedInterfaces/ps_kernelfaults.h"
#include "ProtectedInterfaces/ps_selfintersectioncheckguard.h"
#include "ProtectedInterfaces/ps_system.h"
#include "dravo/zilk_geometry_exporter.h"
#include "geom/ps_curveoption.h"
#include "geom/ps_curvetranslator.h"
#include "gk/gk_def.h"
#include "gk/zilkbsplinelayout.h"
#include "gk/zilkbsplineutil.h"
#include "representation/entities/zilkgenericcurveimporter.h"
#include "representation/entities/zilkgenericnurbsdata.h"
#include "zilkmil/zilkmil_algorithms.h"
#include "zilkmil/zilkmil_entity.h"
#include "zilkmil/zilkmil_geometry.h"

namespace {

constexpr double kCoincidentVertices = 3.5e-7;  // control points closer than this are one
constexpr double kBreakOnSeam = 1.0e-8;         // a G1 break this near an end lies on the seam

// What one creation made: the curve, and whether a degenerate polyline became a line (which has
// no breaks to look for).
struct CiMade {
  int curve = 0;
  bool line = false;
};

void CiDelete(int curve) {
  if (curve != 0) PS_KERNEL_CALL_QUIET(ZILKMILDeleteEntity, 1, &curve);
}

// The kernel B-spline of the definition moved by the morph, in the definition's parameter. A
// periodic definition that truly wraps goes as the knot vector with repeats less its first
// `degree` knots and its last one, over the control points of one period; one flagged periodic
// that does not is made as it is held, open (the closed-curve repair may still make it periodic).
int CiMakeSpline(const ZILKBSplineDef3D& def, const ZILKMorph3D& morph) {
  if (!def.isValid()) return 0;
  // Made as the definition describes it, G1 breaks and touching legs included: the repairs find
  // and mend them afterwards, which they cannot do for a curve the session's checks refused.
  const Ps_ContinuityCheckGuard continuity(false);
  const Ps_SelfIntersectionCheckGuard selfIntersection(false);
  const ZILKBSplineLayout::Record record = ZILKBSplineLayout::ToKernel(def, &morph);
  const int n = record.numVertices();
  const int order = def.degree() + 1;
  std::vector<double> knots = def.knots().knotList(true);
  const bool periodic = def.isPeriodic() && n < def.numPoles();
  if (periodic) {
    knots.erase(knots.begin(), knots.begin() + def.degree());
    knots.pop_back();
  }
  if (static_cast<int>(knots.size()) < n + (periodic ? 1 : order)) return 0;
  int curve = 0;
  if (PS_KERNEL_CALL(ZILKMILCreateBSplineCurve_2, record.dimension, order, n,
                     record.vertices.data(), knots.data(), periodic ? 1 : 0,
                     &curve) != zilkmil::kResultOk)
    return 0;
  return curve;
}

// A degree-1 curve the geometry check finds degenerate or invalid (faults 27 and 16).
bool CiIsDegeneratePolyline(int curve) {
  Ps_KernelFaults faults;
  ZILKMILGeomCheckOpt options;
  if (PS_KERNEL_CALL(ZILKMILGeometryCheck, curve, &options, faults.count(), faults.out()) !=
      zilkmil::kResultOk)
    return false;
  return faults.Has(zilkmil::kFaultGeomDegenerate) || faults.Has(zilkmil::kFaultSPCurveInvalid);
}

// The straight line of a degenerate polyline: through its point at the middle of its domain,
// along its tangent there. No line (0) when the tangent is zero, which gives no direction, or the
// kernel makes none. The domain, in the polyline's parameter, comes back in the line's: the line's
// parameters of the polyline's points at its ends (at the polyline's own ends when it is empty).
int CiLineOfPolyline(int polyline, Gk_Domain* domain) {
  ZILKMILDomain own;
  if (PS_KERNEL_CALL(ZILKMILGetCurveDomain, polyline, &own) != zilkmil::kResultOk) return 0;
  ZILKMILVector at[2];
  if (PS_KERNEL_CALL(ZILKMILEvaluateCurve, polyline, 0.5 * (own.low + own.high), 1, at) !=
      zilkmil::kResultOk)
    return 0;
  const ZILKPoint3D origin(at[0].x, at[0].y, at[0].z);
  ZILKPoint3D direction(at[1].x, at[1].y, at[1].z);
  if (!(direction.Length() > 0.0)) return 0;
  // Of non-zero length, so the normalisation cannot fail.
  (void)direction.Normalize();
  double low = own.low;
  double high = own.high;
  if (domain != nullptr && domain->high() > domain->low()) {
    low = domain->low();
    high = domain->high();
  }
  ZILKMILVector ends[2][1];
  if (PS_KERNEL_CALL(ZILKMILEvaluateCurve, polyline, low, 0, ends[0]) != zilkmil::kResultOk ||
      PS_KERNEL_CALL(ZILKMILEvaluateCurve, polyline, high, 0, ends[1]) != zilkmil::kResultOk)
    return 0;
  ZILKMILLineDef def;
  def.location = at[0];
  def.direction = ZILKMILVector{direction.x(), direction.y(), direction.z()};
  int line = 0;
  if (PS_KERNEL_CALL(ZILKMILCreateLine, &def, &line) != zilkmil::kResultOk) return 0;
  if (domain != nullptr) {
    const auto along = [&](const ZILKMILVector& p) {
      return (ZILKPoint3D(p.x, p.y, p.z) - origin) * direction;
    };
    *domain =
        Gk_Domain(along(ends[0][0]), along(ends[1][0]), domain->fuzz(), domain->endCondition());
  }
  return line;
}

// The definition with its coincident control points merged, within a tolerance of the kernel's
// size, so of the source's size divided by the morph's scale.
ZILKBSplineDef3D CiCorrected(const ZILKBSplineDef3D& def, const ZILKMorph3D& morph) {
  return Gk_SplineUtil::correctCrvCoincidentVertices(def,
                                                     kCoincidentVertices / morph.scaleFactor());
}

CiMade CiBuild(const ZILKBSplineDef3D& def, const ZILKMorph3D& morph, Gk_Domain* domain) {
  CiMade made;
  made.curve = CiMakeSpline(def, morph);
  if (made.curve == 0) return made;
  // A closed, tangent-continuous curve may come back periodic (the old one gone); when it
  // cannot, the curve stays as made, a curve of the same shape.
  (void)Ps_CurveTranslator::SetPeriodicIfClosed(made.curve);
  if (def.degree() != 1 || Ps_NoHealing() || !CiIsDegeneratePolyline(made.curve)) return made;
  // A polyline the kernel finds degenerate goes as a straight line, when it has a direction; it
  // stays otherwise, as it is the only curve there is.
  const int line = CiLineOfPolyline(made.curve, domain);
  if (line == 0) return made;
  CiDelete(made.curve);
  made.curve = line;
  made.line = true;
  return made;
}

}  // namespace

int ZILKGenericCurveImporter::BuildBSplineCurve(const ZILKBSplineDef3D& def,
                                                const ZILKMorph3D& morph, Gk_Domain* domain) {
  return CiBuild(def, morph, domain).curve;
}

int ZILKGenericCurveImporter::BuildCorrectedBSplineCurve(const ZILKBSplineDef3D& def,
                                                         const ZILKMorph3D& morph,
                                                         Gk_Domain* domain) {
  return BuildBSplineCurve(CiCorrected(def, morph), morph, domain);
}

bool ZILKGenericCurveImporter::HasG1Discontinuity(int curve) {
  return Ps_CurveTranslator::HasG1Discontinuity(curve);
}

namespace {

// The importer's curve and its domain, replaced only by a curve that was made: a refused
// rebuild leaves the curve before it in place.
class CiCurrent {
 public:
  CiCurrent(const ZILKMorph3D& morph, const Gk_Domain& splineDomain, int& tag, Gk_Domain& domain)
      : morph_(morph), splineDomain_(splineDomain), tag_(tag), domain_(domain) {}

  bool IsLine() const { return line_; }
  void Build(const ZILKBSplineDef3D& def, bool corrected) {
    Gk_Domain domain = splineDomain_;
    const CiMade built = corrected ? CiBuild(CiCorrected(def, morph_), morph_, &domain)
                                   : CiBuild(def, morph_, &domain);
    if (built.curve == 0) return;
    CiDelete(tag_);
    tag_ = built.curve;
    line_ = built.line;
    domain_ = domain;
  }

 private:
  const ZILKMorph3D& morph_;
  const Gk_Domain splineDomain_;  // the caller's domain, in the B-spline's parameter
  int& tag_;
  Gk_Domain& domain_;
  bool line_ = false;
};

}  // namespace

ZILPResult ZILKGenericCurveImporter::ImportBSpline(const ZILKIdentifier& curve,
                                                   ZILKGeometryExporter& exporter) {
  ZILKBSplineDef3D def;
  const ZILPResult read = ZILKGenericNurbsData::ReadCurve(exporter, curve, def);
  // The kernel curve runs in the caller's parameter: its knots go through the inverse of the map
  // from the caller's parameter to the data's, and the domain stays as the caller gave it.
  Gk_LinMap toCaller;
  if (!def.isEmpty() && map_.tryInverse(toCaller) && !toCaller.isIdentity() && !def.apply(toCaller))
    def = ZILKBSplineDef3D();

  CiCurrent current(morph_, domain_, tag_, domain_);
  const bool healing = !Ps_NoHealing();
  current.Build(def, healing && Ps_CurveOption(Ps_OptionDoc::FixCurveDegenracy, false));
  if (tag_ == 0) {
    Ps_System::GetStream() << "Curve not created" << ZILKLineEnd();
    return zilk_result::kFailure;
  }
  const bool makeG1 = Ps_CurveOption(Ps_OptionDoc::MakeG1, true);
  if (makeG1 && healing && !current.IsLine()) {
    // Knot removal where the curve breaks; a periodic curve that breaks on its seam is made
    // open, as it is not smooth across it.
    Ps_KernelArray<double> breaks;
    PS_KERNEL_CALL_DROPPED(ZILKMILFindG1DiscontinuityOnBSplineCurve, tag_, breaks.count(),
                           breaks.out());
    const int count = breaks.Count();
    if (def.isPeriodic()) {
      const Gk_Domain period = def.domain();
      if (count > 0 && (std::abs(period.low() - breaks[0]) < kBreakOnSeam ||
                        std::abs(period.high() - breaks[count - 1]) < kBreakOnSeam)) {
        def.setPeriodicFlag(false);
        breaks.Release();
        current.Build(def, false);
      }
    } else if (count > 0 && def.degree() > 1) {
      breaks.Release();
      // The count of removed knots says nothing the curve's own search does not.
      (void)ZILKBSplineDiscUtil3D(def, Gk_Def::FuzzReal).makeG1KnotRemoval();
      current.Build(def, false);
    }
  }
  if (makeG1 && !current.IsLine() && HasG1Discontinuity(tag_)) {
    // The breaks left are smoothed; the message says whether any remain.
    if (def.degree() > 1) (void)ZILKBSplineDiscUtil3D(def, Gk_Def::FuzzReal).makeG1();
    current.Build(def, false);
    if (!current.IsLine() && HasG1Discontinuity(tag_))
      Ps_System::GetStream() << "Curve discontinuous" << ZILKLineEnd();
    else
      Ps_System::GetStream() << "Curve discontinuity pruned" << ZILKLineEnd();
  }
  return read;
}
