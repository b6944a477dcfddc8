// Curve tag queries: kind, range, box, exact definitions, evaluation, inversion and dumps.
#include "geom/ps_curvetag.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "ProtectedInterfaces/ps_continuitycheckguard.h"
#include "ProtectedInterfaces/ps_kernelcall.h"
#include "ProtectedInterfaces/ps_selfintersectioncheckguard.h"
#include "ProtectedInterfaces/ps_tag.h"
#include "gk/gk_errmgr.h"
#include "gk/zilkbsplinelayout.h"
#include "util/ps_coordinate_sys.h"
#include "util/ps_pt3.h"
#include "zilkbase/zilk_string.h"
#include "zilkmil/zilkmil_algorithms.h"
#include "zilkmil/zilkmil_entity.h"
#include "zilkmil/zilkmil_files.h"
#include "zilkmil/zilkmil_geometry.h"
#include "zilkmil/zilkmil_memory.h"

namespace {

// The kernel evaluates at most this many derivatives.
constexpr int kKernelMaxDerivatives = 3;

// A B-spline record the kernel filled; its arrays go back to the kernel on every exit.
struct KernelBSplineRecord {
  ZILKMILBSplCrvDef def;
  KernelBSplineRecord() = default;
  KernelBSplineRecord(const KernelBSplineRecord&) = delete;
  KernelBSplineRecord& operator=(const KernelBSplineRecord&) = delete;
  ~KernelBSplineRecord() {
    if (def.vertex != nullptr || def.knot != nullptr || def.knot_mult != nullptr)
      PS_KERNEL_CALL_QUIET(ZILKMILBSplCrvMemoryFree, def);
  }
};

ZILKPoint3D ToPoint(const ZILKMILVector& v) {
  return ZILKPoint3D(v.x, v.y, v.z);
}

ZILKMILDomain ToKernel(const Gk_Domain& d) {
  ZILKMILDomain out;
  out.low = d.low();
  out.high = d.high();
  return out;
}

// The axes of an ellipse from the kernel's frame: the reference direction made perpendicular to
// the normal (not normalised), and normal x reference as the minor direction.
ZILKEllipseDef3D EllipseFromFrame(const ZILKMILDualAxisDef& basis, double major, double minor) {
  Ps_Coordinate_Sys frame(basis);
  return ZILKEllipseDef3D(frame.location(), frame.xAxis() * major, frame.yAxis() * minor);
}

}  // namespace

int Ps_CurveTag::GetTag() const {
  return Ps_TagValue(this);
}

int Ps_CurveTag::GetType() const {
  return GetType(GetTag());
}

int Ps_CurveTag::GetType(int curve) {
  int curveClass = zilkmil::kClassNone;
  PS_KERNEL_CALL_DROPPED(ZILKMILEntityGetClass, curve, &curveClass);
  switch (curveClass) {
    case zilkmil::kClassLine:
      return kLine;
    case zilkmil::kClassCircle:
    case zilkmil::kClassEllipse:
      return kConic;
    case zilkmil::kClassIntersectionCurve:
      return kIntersection;
    default:
      return kOther;
  }
}

Ps_CurveTag* Ps_CurveTag::Copy() const {
  int copy = 0;
  PS_KERNEL_CALL_DROPPED(ZILKMILCopyEntity, GetTag(), &copy);
  return Ps_TagPointer<Ps_CurveTag>(copy);
}

double Ps_CurveTag::GetLength(Gk_Domain domain) const {
  double length = 0.0;
  PS_KERNEL_CALL_DROPPED(ZILKMILGetCurveLength, GetTag(), ToKernel(domain), &length);
  return length;
}

Gk_Domain Ps_CurveTag::GetParametrization() const {
  ZILKMILParamDef param;
  PS_KERNEL_CALL_DROPPED(ZILKMILGetCurveParametrization, GetTag(), &param);
  return Gk_Domain(param.low, param.high, Gk_Def::FuzzKnot);
}

Gk_Domain Ps_CurveTag::GetDomain() const {
  ZILKMILDomain domain;
  PS_KERNEL_CALL_DROPPED(ZILKMILGetCurveDomain, GetTag(), &domain);
  return Gk_Domain(domain.low, domain.high, Gk_Def::FuzzKnot);
}

ZILPResult Ps_CurveTag::GetBoundingBox(Gk_Domain domain, ZILKBox3D& box) const {
  const int curve = GetTag();
  int body = 0;
  ZILKMILBox bounds;
  // The wire body is made from a copy: the body takes its curve with it when it is deleted, and
  // the caller's curve must stay.
  int copy = 0;
  ZILKMILResult made = ZILKMILCopyEntity(curve, &copy);
  if (made == zilkmil::kResultOk && copy != 0)
    made = ZILKMILCreateWireBodyFromCurve(copy, ToKernel(domain), &body);
  if (made == zilkmil::kResultOk && body != 0) {
    made = ZILKMILBounds(body, &bounds);
    PS_KERNEL_CALL_QUIET(ZILKMILDeleteEntity, 1, &body);
  } else if (copy != 0) {
    PS_KERNEL_CALL_QUIET(ZILKMILDeleteEntity, 1, &copy);
  }
  if (made != zilkmil::kResultOk || body == 0) {
    // No wire body over the domain: the kernel's oriented box of the curve, as the axis-aligned
    // box that holds it.
    ZILKMILVector centre;
    ZILKMILVector axes[3];
    double half[3] = {0.0, 0.0, 0.0};
    int numAxes = 0;
    if (ZILKMILGetCurveBox(curve, ToKernel(domain), &centre, axes, half, &numAxes) !=
        zilkmil::kResultOk)
      return zilk_result::kFailure;
    double extent[3] = {0.0, 0.0, 0.0};
    for (int i = 0; i < std::min(numAxes, 3); ++i) {
      extent[0] += std::abs(axes[i].x) * half[i];
      extent[1] += std::abs(axes[i].y) * half[i];
      extent[2] += std::abs(axes[i].z) * half[i];
    }
    bounds.x_low = centre.x - extent[0];
    bounds.y_low = centre.y - extent[1];
    bounds.z_low = centre.z - extent[2];
    bounds.x_high = centre.x + extent[0];
    bounds.y_high = centre.y + extent[1];
    bounds.z_high = centre.z + extent[2];
  }
  return box.Set(ZILKPoint3D(bounds.x_low, bounds.y_low, bounds.z_low),
                 ZILKPoint3D(bounds.x_high, bounds.y_high, bounds.z_high));
}

ZILKLineDef3D Ps_CurveTag::GetLine() const {
  int curveClass = zilkmil::kClassNone;
  PS_KERNEL_CALL_DROPPED(ZILKMILEntityGetClass, GetTag(), &curveClass);
  if (curveClass != zilkmil::kClassLine) return ZILKLineDef3D();
  ZILKMILLineDef line;
  PS_KERNEL_CALL_DROPPED(ZILKMILGetLine, GetTag(), &line);
  return ZILKLineDef3D(ToPoint(line.location), ToPoint(line.direction));
}

int Ps_CurveTag::GetTrimmedConic(ZILKLineDef3D& line, ZILKEllipseDef3D& ellipse) const {
  int curveClass = zilkmil::kClassNone;
  PS_KERNEL_CALL_DROPPED(ZILKMILEntityGetClass, GetTag(), &curveClass);
  if (curveClass != zilkmil::kClassTrimmedCurve) return 0;
  // The kernel's line, circle and ellipse records answer for a trimmed curve's basis; a basis of
  // another kind answers none of them.
  ZILKMILLineDef l;
  if (ZILKMILGetLine(GetTag(), &l) == zilkmil::kResultOk) {
    line = ZILKLineDef3D(ToPoint(l.location), ToPoint(l.direction));
    return kLine;
  }
  ZILKMILCircleDef c;
  if (ZILKMILGetCircle(GetTag(), &c) == zilkmil::kResultOk) {
    ellipse = EllipseFromFrame(c.basis, c.radius, c.radius);
    return kConic;
  }
  ZILKMILEllipseDef e;
  if (ZILKMILGetEllipse(GetTag(), &e) == zilkmil::kResultOk) {
    ellipse = EllipseFromFrame(e.basis, e.major_radius, e.minor_radius);
    return kConic;
  }
  return 0;
}

ZILKEllipseDef3D Ps_CurveTag::GetCircle() const {
  ZILKMILCircleDef circle;
  PS_KERNEL_CALL_DROPPED(ZILKMILGetCircle, GetTag(), &circle);
  return EllipseFromFrame(circle.basis, circle.radius, circle.radius);
}

ZILKEllipseDef3D Ps_CurveTag::GetEllipse() const {
  int curveClass = zilkmil::kClassNone;
  PS_KERNEL_CALL_DROPPED(ZILKMILEntityGetClass, GetTag(), &curveClass);
  if (curveClass == zilkmil::kClassCircle) return GetCircle();
  ZILKMILEllipseDef ellipse;
  PS_KERNEL_CALL_DROPPED(ZILKMILGetEllipse, GetTag(), &ellipse);
  return EllipseFromFrame(ellipse.basis, ellipse.major_radius, ellipse.minor_radius);
}

ZILKBSplineDef3D Ps_CurveTag::ReadBSplineCurve(int curve) {
  KernelBSplineRecord record;
  if (PS_KERNEL_CALL(ZILKMILGetBSplineCurve, curve, &record.def) != zilkmil::kResultOk)
    return ZILKBSplineDef3D();
  const ZILKMILBSplCrvDef& def = record.def;
  // The record is read through the one conversion between the kernel's weighted coordinates
  // and the toolkit's Cartesian control points; it checks that the counts hold together before
  // reading an array, so a record with fewer entries than it claims is refused, not overread.
  ZILKBSplineDef3D out;
  if (ZILKBSplineLayout::FromKernel(def.degree, def.n_vertices, def.vertex_dim,
                                    def.is_rational == 1, def.vertex, def.n_knots, def.knot_mult,
                                    def.knot, def.is_periodic == 1, out)
          .IsFailure()) {
    Gk_ErrMgr::checkAbort();
    Gk_ErrMgr::doAssert(__FILE__, __LINE__);
    return ZILKBSplineDef3D();
  }
  return out;
}

ZILKPoint3D Ps_CurveTag::Evaluate(double t, ZILKCurveDerivatives3D* derivatives) const {
  const int curve = GetTag();
  if (derivatives == nullptr || derivatives->size() <= 1) {
    ZILKMILVector point;
    PS_KERNEL_CALL_DROPPED(ZILKMILEvaluateCurve, curve, t, 0, &point);
    const ZILKPoint3D p = ToPoint(point);
    if (derivatives != nullptr) derivatives->setDerivative(0, p);
    return p;
  }
  const int n = derivatives->size();
  // Entries 0 to n - 1 need n - 1 derivatives; lines, conics and intersection curves are asked
  // for two at most, and the kernel gives three at most. The rest are zero.
  int k = std::min(n - 1, kKernelMaxDerivatives);
  if (k > 2 && GetType(curve) != kOther) k = 2;
  std::vector<ZILKMILVector> vectors(static_cast<size_t>(k) + 1);
  PS_KERNEL_CALL_DROPPED(ZILKMILEvaluateCurve, curve, t, k, vectors.data());
  for (int i = 0; i < n; ++i)
    derivatives->setDerivative(i,
                               i <= k ? ToPoint(vectors[static_cast<size_t>(i)]) : ZILKPoint3D());
  return derivatives->getDerivative(0);
}

double Ps_CurveTag::Invert(const ZILKPoint3D& point, ZILKCurveDerivatives3D* derivatives) const {
  ZILKMILGeomRangeVectorOpt options;
  options.have_guess = 0;
  options.tolerance = Gk_Def::FuzzPos;
  options.bound = ZILKMILRangeBound();
  options.guess = ZILKMILRangeGuess();
  int rangeResult = 0;
  ZILKMILRangeSingleReport report;
  PS_KERNEL_CALL_DROPPED(ZILKMILGeomGetMinDistanceFromVector, GetTag(),
                         static_cast<ZILKMILVector>(Ps_Pt3(point)), &options, &rangeResult,
                         &report);
  const double t = report.parameter[0];
  // The parameter found is the answer; the derivatives come with it where they can be evaluated.
  if (derivatives != nullptr) (void)Evaluate(t, derivatives);
  return t;
}

bool Ps_CurveTag::Dump(const Gk_String& path) const {
  const Ps_ContinuityCheckGuard continuity(false);
  const Ps_SelfIntersectionCheckGuard selfIntersection(false);
  int copy = 0;
  PS_KERNEL_CALL_DROPPED(ZILKMILCopyEntity, GetTag(), &copy);
  if (copy == 0) return false;
  ZILKMILDomain domain;
  PS_KERNEL_CALL_DROPPED(ZILKMILGetCurveDomain, copy, &domain);
  int body = 0;
  PS_KERNEL_CALL_DROPPED(ZILKMILCreateWireBodyFromCurve, copy, domain, &body);
  if (body == 0) {
    // The copy is ours; it leaves the session with the failed dump.
    PS_KERNEL_CALL_QUIET(ZILKMILDeleteEntity, 1, &copy);
    return false;
  }
  const ZILKString name(path.toWide().c_str());
  std::vector<char16_t> utf16(name.getConvertToUTF16Size());
  ZILKMILResult saved = zilkmil::kResultFailure;
  if (name.convertToUTF16(utf16.data(), utf16.size()).IsSuccess()) {
    ZILKMILFileSaveOpt options;
    options.mode = 0;
    saved = PS_KERNEL_CALL(ZILKMILSave, 1, &body, utf16.data(), &options);
  }
  PS_KERNEL_CALL_DROPPED(ZILKMILDeleteEntity, 1, &body);
  return saved == zilkmil::kResultOk;
}
