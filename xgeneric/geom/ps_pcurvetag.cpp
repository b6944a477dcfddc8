// Pcurve tag operations: kernel queries of a parameter-space B-spline, and the cutting and joining
// of pcurves into one toolkit 2D B-spline.
#include "geom/ps_pcurvetag.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "ProtectedInterfaces/ps_kernelcall.h"
#include "ProtectedInterfaces/ps_tag.h"
#include "geom/ps_curvetranslator.h"
#include "gk/gk_errmgr.h"
#include "gk/zilkbscurvedef.h"
#include "gk/zilkbsplinelayout.h"
#include "zilkmil/zilkmil_entity.h"
#include "zilkmil/zilkmil_geometry.h"
#include "zilkmil/zilkmil_memory.h"

namespace {

// The kernel evaluates up to this many derivatives in one call.
constexpr int kMaxKernelDerivatives = 3;

// Owner of a B-spline record the kernel filled: released with the kernel's record release.
class KernelCurveRecord {
 public:
  KernelCurveRecord() = default;
  KernelCurveRecord(const KernelCurveRecord&) = delete;
  KernelCurveRecord& operator=(const KernelCurveRecord&) = delete;
  ~KernelCurveRecord() { PS_KERNEL_CALL_QUIET(ZILKMILBSplCrvMemoryFree, record_); }
  ZILKMILBSplCrvDef* out() { return &record_; }
  const ZILKMILBSplCrvDef& get() const { return record_; }

 private:
  ZILKMILBSplCrvDef record_;
};

int ClassOf(int tag) {
  int entityClass = zilkmil::kClassNone;
  PS_KERNEL_CALL_DROPPED(ZILKMILEntityGetClass, tag, &entityClass);
  return entityClass;
}

ZILKBSplineDef2D ReadKernelBSpline(int tag) {
  ZILKBSplineDef2D def;
  KernelCurveRecord record;
  if (PS_KERNEL_CALL(ZILKMILGetBSplineCurve, tag, record.out()) != zilkmil::kResultOk) return def;
  if (!Ps_PCurveTag::ReadRecord(record.get(), def)) Gk_ErrMgr::doAssert(__FILE__, __LINE__);
  return def;
}

// A temporary kernel curve of the definition, made as the connector makes any B-spline curve
// (its repairs included), from which the kernel's box is read; 0 when none was made.
int MakeBoxCurve(const ZILKBSplineDef2D& def) {
  ZILKPolygonWeight3D poles(def.numPoles());
  for (int i = 0; i < def.numPoles(); ++i) {
    const ZILKPoint2D p = def.pole(i).GetCoords();
    poles[i] = ZILKWeightPoint3D(ZILKPoint3D(p.x(), p.y(), 0.0), def.pole(i).GetWeight(), true);
  }
  Ps_CurveTranslator translator(ZILKMorph3D(),
                                Gk_Domain(0.0, 0.0, Gk_Def::FuzzKnot, Gk_Domain::kNoEnd), false);
  translator.doCallback(ZILKBSCurveDef3D(ZILKBSplineDef3D(def.knots(), poles, def.isPeriodic())));
  return translator.GetCurveTag();
}

ZILKMILDomain KernelDomain(const Gk_Domain& domain) {
  ZILKMILDomain d;
  d.low = domain.low();
  d.high = domain.high();
  return d;
}

}  // namespace

int Ps_PCurveTag::GetTag() const {
  return Ps_TagValue(this);
}

int Ps_PCurveTag::GetType() const {
  return GetType(GetTag());
}

int Ps_PCurveTag::GetType(int tag) {
  if (tag == 0) return 0;
  return ClassOf(tag) == zilkmil::kClassBSplineCurve ? 3 : 0;
}

Ps_PCurveTag* Ps_PCurveTag::Copy() const {
  int copy = 0;
  PS_KERNEL_CALL_DROPPED(ZILKMILCopyEntity, GetTag(), &copy);
  return Ps_TagPointer<Ps_PCurveTag>(copy);
}

double Ps_PCurveTag::GetLength(const Gk_Domain& domain) const {
  double length = 0.0;
  PS_KERNEL_CALL_DROPPED(ZILKMILGetCurveLength, GetTag(), KernelDomain(domain), &length);
  return length;
}

Gk_Domain Ps_PCurveTag::GetParametrization() const {
  ZILKMILParamDef param;
  PS_KERNEL_CALL_DROPPED(ZILKMILGetCurveParametrization, GetTag(), &param);
  return Gk_Domain(param.low, param.high, Gk_Def::FuzzKnot);
}

Gk_Domain Ps_PCurveTag::GetDomain() const {
  ZILKMILDomain domain;
  PS_KERNEL_CALL_DROPPED(ZILKMILGetCurveDomain, GetTag(), &domain);
  return Gk_Domain(domain.low, domain.high, Gk_Def::FuzzKnot);
}

ZILKLineDef2D Ps_PCurveTag::GetLine() const {
  Gk_ErrMgr::checkAbort();
  Gk_ErrMgr::doAssert("a pcurve has no line definition", __FILE__, __LINE__);
  return ZILKLineDef2D();
}

ZILKEllipseDef2D Ps_PCurveTag::GetEllipse() const {
  Gk_ErrMgr::checkAbort();
  Gk_ErrMgr::doAssert("a pcurve has no ellipse definition", __FILE__, __LINE__);
  return ZILKEllipseDef2D();
}

ZILKEllipseDef2D Ps_PCurveTag::GetCircle() const {
  Gk_ErrMgr::checkAbort();
  Gk_ErrMgr::doAssert("a pcurve has no circle definition", __FILE__, __LINE__);
  return ZILKEllipseDef2D();
}

ZILPResult Ps_PCurveTag::GetBoundingBox(const Gk_Domain& domain, ZILKBox2D& box) const {
  const int tag = GetTag();
  ZILPResult result;
  if (ClassOf(tag) == zilkmil::kClassBSplineCurve) {
    // The kernel's box of the curve, made again from its definition as a curve in z = 0.
    const int temporary = MakeBoxCurve(GetBSpline(tag));
    if (temporary == 0) {
      box.Reset();
      return zilk_result::kFailure;
    }
    ZILKMILVector centre;
    ZILKMILVector axes[3];
    double halfLengths[3] = {0.0, 0.0, 0.0};
    int nAxes = 0;
    PS_KERNEL_CALL_DROPPED(ZILKMILGetCurveBox, temporary, KernelDomain(domain), &centre, axes,
                           halfLengths, &nAxes);
    PS_KERNEL_CALL_DROPPED(ZILKMILDeleteEntity, 1, &temporary);
    ZILKBox3D box3;
    const ZILKPoint3D c(centre.x, centre.y, centre.z);
    for (int i = 0; i < std::min(nAxes, 3); ++i) {
      const ZILKPoint3D a = ZILKPoint3D(axes[i].x, axes[i].y, axes[i].z) * halfLengths[i];
      // The kernel's box of a curve in z = 0 may carry a third axis of no extent; one that
      // leaves the plane means the curve is not a pcurve.
      if (i >= 2 && std::fabs(a.z()) > Gk_Def::FuzzPos)
        Gk_ErrMgr::doAssert("a pcurve box with a third axis", __FILE__, __LINE__);
      // A point that is not finite is left out of the box.
      (void)box3.ExtendTo(c + a);
      // A point that is not finite is left out of the box.
      (void)box3.ExtendTo(c - a);
    }
    if (!box3.isEmpty()) {
      // Both corners of a box that is not empty are given: the box is set.
      (void)box.Set(ZILKPoint2D(box3.low()[0], box3.low()[1]),
                    ZILKPoint2D(box3.high()[0], box3.high()[1]));
    }
  }
  // Samples of the curve itself make sure the box holds it, whatever the kernel's box was.
  for (int i = 0; i < 20; ++i) {
    const ZILKPoint2D p = Evaluate(tag, domain.locate(i / 19.0));
    result = box.ExtendTo(p) ? ZILPResult() : ZILPResult(zilk_result::kFailure);
  }
  return result;
}

ZILKBSplineDef2D Ps_PCurveTag::GetBSpline() const {
  return GetBSpline(GetTag());
}

ZILKBSplineDef2D Ps_PCurveTag::GetBSpline(int tag) {
  if (tag == 0 || ClassOf(tag) != zilkmil::kClassBSplineCurve) return ZILKBSplineDef2D();
  return ReadKernelBSpline(tag);
}

ZILKBSplineDef2D Ps_PCurveTag::ToBSpline(const Gk_Domain& /*domain*/) const {
  return GetBSpline();
}

ZILKBSplineDef2D Ps_PCurveTag::GetApproxBSpline() const {
  const int tag = GetTag();
  ZILKMILDomain domain;
  PS_KERNEL_CALL_DROPPED(ZILKMILGetCurveDomain, tag, &domain);
  int approximation = 0;
  ZILKMILLogical exact = 0;
  PS_KERNEL_CALL_DROPPED(ZILKMILGetBSplineOfCurve, tag, domain, 1, 0, 1.0e-6, &approximation,
                         &exact);
  if (approximation == 0) return ZILKBSplineDef2D();
  ZILKBSplineDef2D def = ReadKernelBSpline(approximation);
  PS_KERNEL_CALL_DROPPED(ZILKMILDeleteEntity, 1, &approximation);
  return def;
}

ZILKPoint2D Ps_PCurveTag::Evaluate(double t, ZILKCurveDerivatives2D* ders) const {
  return Evaluate(GetTag(), t, ders);
}

ZILKPoint2D Ps_PCurveTag::Evaluate(int tag, double t, ZILKCurveDerivatives2D* ders) {
  // A parameter the kernel cannot evaluate (outside the curve, or no curve) gives no point: the
  // answer is not a number, never a point the caller could take for the curve's.
  const ZILKPoint2D none(std::nan(""), std::nan(""));
  if (ders == nullptr || ders->size() <= 0) {
    ZILKMILVector position;
    if (PS_KERNEL_CALL(ZILKMILEvaluateCurve, tag, t, 0, &position) != zilkmil::kResultOk)
      return none;
    return ZILKPoint2D(position.x, position.y);
  }
  // Entry 0 of the derivatives object is the position, entry i the i-th derivative.
  const int size = ders->size();
  const int asked = std::min(size, kMaxKernelDerivatives);
  std::vector<ZILKMILVector> values(static_cast<size_t>(asked) + 1);
  const bool failed =
      PS_KERNEL_CALL(ZILKMILEvaluateCurve, tag, t, asked, values.data()) != zilkmil::kResultOk;
  for (int i = 0; i < size && i <= asked; ++i) {
    ders->setDerivative(i, failed ? none : ZILKPoint2D(values[i].x, values[i].y));
  }
  if (failed) return none;
  return ZILKPoint2D(values[0].x, values[0].y);
}

double Ps_PCurveTag::Invert(const ZILKPoint2D& p, ZILKCurveDerivatives2D* ders) const {
  ZILKMILVector position;
  position.x = p.x();
  position.y = p.y();
  position.z = 0.0;
  double t = 0.0;
  PS_KERNEL_CALL_DROPPED(ZILKMILInvertCurve, GetTag(), position, &t);
  // The parameter found is the answer; the derivatives come with it where they can be evaluated.
  if (ders != nullptr) (void)Evaluate(t, ders);
  return t;
}

ZILKBSpline2D Ps_PCurveTag::GetSubsetBSpline(int tag, const Gk_Domain& domain, bool sense) {
  const ZILKBSplineDef2D def = GetBSpline(tag);
  const Gk_Domain own = def.domain();
  ZILKBSpline2D result;
  // Trim intervals found by the kernel can run past an end of the curve by a parameter
  // tolerance (a circle's interval starting at -2e-7 of [0, 2pi]); such a piece is cut at that
  // end rather than read as lying outside the curve.
  const double reach = Gk_Def::FuzzSnap * std::max(1.0, own.length());
  if (domain.isFinite() && own.isContained(domain, reach)) {
    const Gk_Domain piece(std::max(domain.low(), own.low()), std::min(domain.high(), own.high()),
                          domain.fuzz(), domain.endCondition());
    if (piece.isSame(own, domain.fuzz()) || piece.length() <= domain.fuzz())
      result = ZILKBSpline2D(def);
    else
      result = ZILKBSplineSplitUtilWeight2D(ZILKBSpline2D(def)).subset(piece);
  } else {
    result = ZILKBSpline2D(def);
  }
  // Refused only by a definition that is no spline; the piece was read from a kernel curve.
  if (!sense) (void)result.reverse();
  return result;
}

ZILKBSCurve2DHandle Ps_PCurveTag::GetMergedBSpline(ZILKDynamicArray<int> tags,
                                                   ZILKDynamicArray<double> limits,
                                                   const Gk_Domain& target, bool sense) {
  const int count = tags.Count();
  if (count == 0) return ZILKBSCurve2DHandle();
  if (limits.Count() < 2 * count) {
    // Every piece needs its two limits; a short list would be read past its end.
    Gk_ErrMgr::doAssert("fewer limits than pcurve pieces", __FILE__, __LINE__);
    return ZILKBSCurve2DHandle();
  }
  ZILKBSpline2D spline = GetSubsetBSpline(
      tags[0], Gk_Domain(limits[0], limits[1], Gk_Def::FuzzKnot, Gk_Domain::kNoEnd), sense);
  for (int k = 1; k < count; ++k) {
    const ZILKBSpline2D next = GetSubsetBSpline(
        tags[k], Gk_Domain(limits[2 * k], limits[2 * k + 1], Gk_Def::FuzzKnot, Gk_Domain::kNoEnd),
        sense);
    spline = ZILKBSplineMergeUtil2D(spline, next).merge(false, Gk_Def::FuzzPos);
  }
  if (spline.isEmpty()) return ZILKBSCurve2DHandle();
  // The target is the coedge's interval: refused only for one of no length or not finite (a
  // degenerate edge), whose pcurve then keeps its own parameter.
  (void)spline.reparametrize(target);
  return ZILKBSCurve2DHandle(new ZILKBSCurve2D(ZILKBSCurveDef2D(spline)));
}

bool Ps_PCurveTag::ReadRecord(const ZILKMILBSplCrvDef& record, ZILKBSplineDef2D& out) {
  const bool rational = record.is_rational != 0;
  const int planarDimension = rational ? 3 : 2;
  if (record.vertex_dim == planarDimension || (!rational && record.vertex_dim == 3)) {
    // A planar record, or a non-rational one whose z column the layout skips.
    return ZILKBSplineLayout::FromKernel(record.degree, record.n_vertices, record.vertex_dim,
                                         rational, record.vertex, record.n_knots, record.knot_mult,
                                         record.knot, record.is_periodic == 1, out)
        .IsSuccess();
  }
  if (!rational || record.vertex_dim != 4 || record.vertex == nullptr || record.n_vertices < 0)
    return false;
  // A rational curve in z = 0: its weighted x, y and the weight make the planar record.
  std::vector<double> planar;
  planar.reserve(static_cast<size_t>(record.n_vertices) * 3);
  for (int i = 0; i < record.n_vertices; ++i) {
    const double* v = record.vertex + static_cast<size_t>(i) * 4;
    planar.insert(planar.end(), {v[0], v[1], v[3]});
  }
  return ZILKBSplineLayout::FromKernel(record.degree, record.n_vertices, 3, true, planar.data(),
                                       record.n_knots, record.knot_mult, record.knot,
                                       record.is_periodic == 1, out)
      .IsSuccess();
}
