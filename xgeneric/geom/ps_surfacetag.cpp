// Surface tag: classification under the export options, parametrisation, box, evaluation,
// inversion, parameter map, poles and the debug dump of a kernel surface.
#include "geom/ps_surfacetag.h"

#include <algorithm>
#include <cmath>

#include "ProtectedInterfaces/ps_continuitycheckguard.h"
#include "ProtectedInterfaces/ps_kernelarray.h"
#include "ProtectedInterfaces/ps_kernelcall.h"
#include "ProtectedInterfaces/ps_selfintersectioncheckguard.h"
#include "ProtectedInterfaces/ps_tag.h"
#include "geom/ps_surfacetagoptions.h"
#include "gk/gk_def.h"
#include "gk/gk_errmgr.h"
#include "util/ps_optiondoc.h"
#include "util/ps_pt2.h"
#include "util/ps_pt3.h"
#include "util/ps_span.h"
#include "zilkbase/zilk_string.h"
#include "zilkmil/zilkmil_algorithms.h"
#include "zilkmil/zilkmil_entity.h"
#include "zilkmil/zilkmil_files.h"
#include "zilkmil/zilkmil_geometry.h"

namespace {

// The kernel answers derivatives up to this order in each direction.
constexpr int kMaxKernelDerivative = 3;

// A domain from one direction of the kernel's parametrisation: ends limited where the kernel
// does not leave the direction open.
Gk_Domain DomainOf(const ZILKMILParamDef& record, double fuzz = Gk_Def::FuzzReal) {
  Gk_Domain d(record.low, record.high, fuzz, Gk_Domain::kNoEnd);
  d.setEndCondition(record.low_kind != 0, record.high_kind != 0);
  return d;
}

Gk_Span SpanOf(const ZILKMILParamDef& u, const ZILKMILParamDef& v) {
  return Gk_Span(DomainOf(u), DomainOf(v));
}

}  // namespace

int Ps_SurfaceTag::GetTag() const {
  return Ps_TagValue(this);
}

int Ps_SurfaceTag::GetClass() const {
  int surfaceClass = zilkmil::kClassNone;
  PS_KERNEL_CALL_DROPPED(ZILKMILEntityGetClass, GetTag(), &surfaceClass);
  return surfaceClass;
}

int Ps_SurfaceTag::GetType() const {
  switch (GetClass()) {
    case zilkmil::kClassPlane:
      return kPlane;
    case zilkmil::kClassCylinder:
      return kCylinder;
    case zilkmil::kClassCone:
      return kCone;
    case zilkmil::kClassSphere:
      return kSphere;
    case zilkmil::kClassTorus:
      return kTorus;
    case zilkmil::kClassBSplineSurface:
      return kBSpline;
    case zilkmil::kClassOffsetSurface:
      return Ps_SurfaceOptionOn(Ps_OptionDoc::OffsetAsApproximate) ? kNone : kOffset;
    case zilkmil::kClassSweptSurface:
      return kSwept;
    case zilkmil::kClassSpunSurface:
      return kSpun;
    case zilkmil::kClassBlendSurface:
      return kBlend;
    default:
      return kNone;
  }
}

bool Ps_SurfaceTag::IsAnalytic() const {
  const int surfaceClass = GetClass();
  return surfaceClass >= zilkmil::kClassPlane && surfaceClass <= zilkmil::kClassTorus;
}

bool Ps_SurfaceTag::NeedsApproximation() const {
  switch (GetClass()) {
    case zilkmil::kClassPlane:
      return Ps_SurfaceOptionOn(Ps_OptionDoc::PlaneAsApproximate);
    case zilkmil::kClassCylinder:
    case zilkmil::kClassCone:
    case zilkmil::kClassSphere:
    case zilkmil::kClassTorus:
    case zilkmil::kClassBSplineSurface:
      return false;
    case zilkmil::kClassOffsetSurface:
      return Ps_SurfaceOptionOn(Ps_OptionDoc::OffsetAsApproximate);
    case zilkmil::kClassSweptSurface:
      return Ps_SurfaceOptionOn(Ps_OptionDoc::SweepAsApproximate);
    case zilkmil::kClassSpunSurface:
      return Ps_SurfaceOptionOn(Ps_OptionDoc::SpunAsApproximate);
    default:
      return true;
  }
}

Ps_SurfaceTag* Ps_SurfaceTag::Copy() const {
  int copy = 0;
  PS_KERNEL_CALL_DROPPED(ZILKMILCopyEntity, GetTag(), &copy);
  return Ps_TagPointer<Ps_SurfaceTag>(copy);
}

double Ps_SurfaceTag::GetULength() const {
  ZILKMILParamDef u, v;
  PS_KERNEL_CALL_DROPPED(ZILKMILSurfaceGetParametrization, GetTag(), &u, &v);
  return u.high - u.low;
}

double Ps_SurfaceTag::GetVLength() const {
  ZILKMILParamDef u, v;
  PS_KERNEL_CALL_DROPPED(ZILKMILSurfaceGetParametrization, GetTag(), &u, &v);
  return v.high - v.low;
}

// The kernel's form flag says 1 for a plain direction and 2 for a periodic one: neither means
// that the direction has no range, so the domain is the record's range in both cases.
Gk_Domain Ps_SurfaceTag::GetUDomain() const {
  ZILKMILParamDef u, v;
  PS_KERNEL_CALL_DROPPED(ZILKMILSurfaceGetParametrization, GetTag(), &u, &v);
  return DomainOf(u);
}

Gk_Domain Ps_SurfaceTag::GetVDomain() const {
  ZILKMILParamDef u, v;
  PS_KERNEL_CALL_DROPPED(ZILKMILSurfaceGetParametrization, GetTag(), &u, &v);
  return DomainOf(v);
}

Gk_Span Ps_SurfaceTag::GetSpan() const {
  ZILKMILParamDef u, v;
  PS_KERNEL_CALL_DROPPED(ZILKMILSurfaceGetParametrization, GetTag(), &u, &v);
  return SpanOf(u, v);
}

Gk_Span Ps_SurfaceTag::GetFaceBoundedSpan() const {
  ZILKMILParamDef u, v;
  PS_KERNEL_CALL_DROPPED(ZILKMILSurfaceGetParametrization, GetTag(), &u, &v);
  const int surfaceClass = GetClass();
  if (surfaceClass < zilkmil::kClassOffsetSurface || surfaceClass > zilkmil::kClassBlendSurface)
    return SpanOf(u, v);
  const bool narrowU = u.low_kind == 0 || u.high_kind == 0;
  const bool narrowV = v.low_kind == 0 || v.high_kind == 0;
  if (!narrowU && !narrowV) return SpanOf(u, v);

  Ps_KernelArray<int> faces;
  PS_KERNEL_CALL_DROPPED(ZILKMILSurfaceGetOwningFaces, GetTag(), faces.count(), faces.out());
  // The extent of the faces: the union of the spans the kernel gives for them (a face whose
  // span cannot be read adds nothing).
  bool haveFaceSpan = false;
  ZILKMILSpan all;
  for (int i = 0; i < faces.Count(); ++i) {
    ZILKMILSpan f;
    if (ZILKMILFaceGetSpan(faces[i], &f) != zilkmil::kResultOk) continue;
    if (!haveFaceSpan) {
      all = f;
      haveFaceSpan = true;
      continue;
    }
    if (Gk_Func::lesseq(f.u_low, all.u_low)) all.u_low = f.u_low;
    if (Gk_Func::lesseq(all.u_high, f.u_high)) all.u_high = f.u_high;
    if (Gk_Func::lesseq(f.v_low, all.v_low)) all.v_low = f.v_low;
    if (Gk_Func::lesseq(all.v_high, f.v_high)) all.v_high = f.v_high;
  }
  faces.Release();
  if (!haveFaceSpan) return SpanOf(u, v);
  auto narrow = [](ZILKMILParamDef& record, double low, double high) {
    if (Gk_Func::lesseq(record.low, low)) record.low = low;
    if (Gk_Func::lesseq(high, record.high)) record.high = high;
  };
  if (narrowU) narrow(u, all.u_low, all.u_high);
  if (narrowV) narrow(v, all.v_low, all.v_high);
  return SpanOf(u, v);
}

ZILPResult Ps_SurfaceTag::GetBoundingBox(Gk_Span span, ZILKBox3D& box) const {
  ZILKMILVector centre;
  ZILKMILVector axes[3];
  double extents[3] = {0.0, 0.0, 0.0};
  int axisCount = 0;
  // No box from the kernel is no box at all: the caller is told, not handed a point at the origin.
  if (ZILKMILSurfaceGetBoxWithinParamSpan(GetTag(), static_cast<ZILKMILSpan>(Ps_Span(span)),
                                          &centre, axes, extents, &axisCount) != zilkmil::kResultOk)
    return zilk_result::kFailure;
  // Only the axes the kernel says it gave count (a flat box has fewer than three); each axis
  // widens the box by its extent along every coordinate it has a part in, so that an oriented
  // box of the kernel is held whole.
  const Ps_Pt3 c(centre);
  double half[3] = {0.0, 0.0, 0.0};
  for (int i = 0; i < std::min(std::max(axisCount, 0), 3); ++i) {
    half[0] += std::fabs(axes[i].x * extents[i]);
    half[1] += std::fabs(axes[i].y * extents[i]);
    half[2] += std::fabs(axes[i].z * extents[i]);
  }
  const ZILKPoint3D h(half[0], half[1], half[2]);
  return box.Set(c - h, c + h);
}

ZILKPoint3D Ps_SurfaceTag::Evaluate(const ZILKPoint2D& uv, ZILKMatrixOfZILKPoint3D* ders) const {
  const ZILKMILUVPoint at = static_cast<ZILKMILUVPoint>(Ps_Pt2(uv));
  if (ders == nullptr || ders->uSize() < 1 || ders->vSize() < 1) {
    ZILKMILVector point;
    PS_KERNEL_CALL_DROPPED(ZILKMILEvaluateSurface, GetTag(), at, 0, 0, ZILKMILLogical(1), &point);
    if (ders != nullptr && ders->uSize() > 0 && ders->vSize() > 0) (*ders)(0, 0) = Ps_Pt3(point);
    return Ps_Pt3(point);
  }
  // Each direction to the order the matrix asks for, as far as the kernel goes; the kernel's
  // vectors run u fastest.
  const int nu = std::min(ders->uSize() - 1, kMaxKernelDerivative);
  const int nv = std::min(ders->vSize() - 1, kMaxKernelDerivative);
  std::vector<ZILKMILVector> vectors(static_cast<size_t>((nu + 1) * (nv + 1)));
  PS_KERNEL_CALL_DROPPED(ZILKMILEvaluateSurface, GetTag(), at, nu, nv, ZILKMILLogical(0),
                         vectors.data());
  for (int i = 0; i < ders->uSize(); ++i) {
    for (int j = 0; j < ders->vSize(); ++j) {
      (*ders)(i, j) = (i <= nu && j <= nv)
                          ? ZILKPoint3D(Ps_Pt3(vectors[static_cast<size_t>(i + j * (nu + 1))]))
                          : ZILKPoint3D(0.0, 0.0, 0.0);
    }
  }
  return Ps_Pt3(vectors[0]);
}

ZILKPoint2D Ps_SurfaceTag::Invert(const ZILKPoint3D& p, ZILKMatrixOfZILKPoint3D* ders) const {
  ZILKMILGeomRangeVectorOpt options;
  options.have_guess = 0;
  options.tolerance = Gk_Def::FuzzPos;
  int rangeResult = 0;
  ZILKMILRangeSingleReport report;
  PS_KERNEL_CALL_DROPPED(ZILKMILGeomGetMinDistanceFromVector, GetTag(),
                         static_cast<ZILKMILVector>(Ps_Pt3(p)), &options, &rangeResult, &report);
  const ZILKPoint2D uv(report.parameter[0], report.parameter[1]);
  // The parameters found are the answer; the derivatives come with them where they can be
  // evaluated.
  if (ders != nullptr) (void)Evaluate(uv, ders);
  return uv;
}

namespace {

// How the kernel's own parametrisation of an analytic surface lies against its record, whose
// frame is always right-handed and whose cone axis points the way the cone widens: whether v
// runs along the record's axis n and whether u turns right-handed about it. Read from the
// derivatives at the middle of the surface's span (v = 0 where the span is unbounded): the v
// derivative of a cone or cylinder has a component along n of the sign sought, that of a sphere
// or torus has it scaled by cos v (the position from the centre, by sin v); the mixed derivative
// of a cone turns its v lines the way u turns.
struct KernelSenses {
  bool vAlongAxis = true;
  bool uRightHanded = true;
};

double MidParameter(double low, double high) {
  return std::isfinite(low) && std::isfinite(high) ? 0.5 * (low + high) : 0.0;
}

KernelSenses SensesOf(int surface, const ZILKMILDualAxisDef& basis, bool aboutCentre) {
  KernelSenses senses;
  ZILKMILSpan span;
  if (PS_KERNEL_CALL(ZILKMILSurfaceGetSpan, surface, &span) != zilkmil::kResultOk) return senses;
  const ZILKMILUVPoint at{MidParameter(span.u_low, span.u_high),
                          MidParameter(span.v_low, span.v_high)};
  ZILKMILVector d[4];  // S, S_u, S_v, S_uv
  if (PS_KERNEL_CALL(ZILKMILEvaluateSurface, surface, at, 1, 1, 0, d) != zilkmil::kResultOk)
    return senses;
  ZILKPoint3D n = Ps_Pt3(basis.axis);
  // Only the direction is wanted (a zero vector is reported by the normalisation and stays zero).
  (void)n.Normalize();
  const ZILKPoint3D sv = Ps_Pt3(d[2]);
  double along = sv * n;
  if (aboutCentre) {
    along = std::cos(at.v) * along + std::sin(at.v) * ((Ps_Pt3(d[0]) - Ps_Pt3(basis.location)) * n);
  }
  senses.vAlongAxis = !(along < 0.0);
  senses.uRightHanded = !(sv.VectorProduct(Ps_Pt3(d[3])) * n < 0.0);
  return senses;
}

}  // namespace

// The toolkit's definitions are made from the kernel's records; the maps take their parameters
// to the kernel's own. The toolkit's cone runs u the other way round from its record (its base
// ellipse's minor axis points against the record's y direction) and measures v along the slant
// from the base, away from the apex; a cone of zero radius has its toolkit base one unit of slant
// away from the apex. The kernel's cone may turn u the other way about the record's axis (a
// left-handed frame) and run v towards its apex (a negative angle): the map follows it. The
// toolkit's cylinder runs v against its axis; the kernel's cylinder, sphere and torus run v along
// or against theirs as their frames' handedness has it. The kernel's spun surface turns by u and
// runs along the profile by v; the toolkit's the other way round.
Gk_BiLinMap Ps_SurfaceTag::GetParamMap() const {
  const int type = GetType();
  if (type == kCone) {
    ZILKMILConeDef cone;
    PS_KERNEL_CALL_DROPPED(ZILKMILGetCone, GetTag(), &cone);
    const KernelSenses senses = SensesOf(GetTag(), cone.basis, false);
    const double vShift = Gk_Func::equal(cone.radius, 0.0, Gk_Def::FuzzReal) ? 1.0 : 0.0;
    const double vSign = senses.vAlongAxis ? 1.0 : -1.0;
    // The toolkit's u turns left-handed about the record's axis: the kernel's u is the toolkit's
    // turned round when the kernel's turns right-handed, and the same otherwise.
    const Gk_LinMap u =
        senses.uRightHanded ? Gk_LinMap(-1.0, 2.0 * Gk_Def::ZILKPI) : Gk_LinMap(1.0, 0.0);
    return Gk_BiLinMap(Gk_LinMapExt(u, true),
                       Gk_LinMapExt(Gk_LinMap(vSign, vSign * vShift), false));
  }
  if (type == kCylinder) {
    ZILKMILCylinderDef cylinder;
    PS_KERNEL_CALL_DROPPED(ZILKMILGetCylinder, GetTag(), &cylinder);
    const double vSign = SensesOf(GetTag(), cylinder.basis, false).vAlongAxis ? -1.0 : 1.0;
    return Gk_BiLinMap(Gk_LinMapExt(Gk_LinMap(1.0, 0.0), true),
                       Gk_LinMapExt(Gk_LinMap(vSign, 0.0), false));
  }
  if (type == kSphere || type == kTorus) {
    ZILKMILDualAxisDef basis;
    if (type == kSphere) {
      ZILKMILSphereDef sphere;
      PS_KERNEL_CALL_DROPPED(ZILKMILGetSphere, GetTag(), &sphere);
      basis = sphere.basis;
    } else {
      ZILKMILTorusDef torus;
      PS_KERNEL_CALL_DROPPED(ZILKMILGetTorus, GetTag(), &torus);
      basis = torus.basis;
    }
    if (!SensesOf(GetTag(), basis, true).vAlongAxis) {
      return Gk_BiLinMap(Gk_LinMapExt(Gk_LinMap(1.0, 0.0), true),
                         Gk_LinMapExt(Gk_LinMap(-1.0, 0.0), false));
    }
  }
  if (type == kSpun) return Gk_BiLinMap(Gk_LinMapExt(0.0, 1.0, 0.0), Gk_LinMapExt(1.0, 0.0, 0.0));
  return Gk_BiLinMap(Gk_LinMapExt(true), Gk_LinMapExt(false));
}

void Ps_SurfaceTag::GetPoles(std::vector<Gk_SurfacePole>& poles) const {
  ZILKMILParamDef u, v;
  PS_KERNEL_CALL_DROPPED(ZILKMILSurfaceGetParametrization, GetTag(), &u, &v);
  std::vector<Gk_SurfacePole> uPoles, vPoles;
  GetUPoles(v, uPoles);
  GetVPoles(u, vPoles);
  poles.clear();
  poles.reserve(std::max<size_t>(10, uPoles.size() + vPoles.size()));
  poles.insert(poles.end(), uPoles.begin(), uPoles.end());
  poles.insert(poles.end(), vPoles.begin(), vPoles.end());
}

void Ps_SurfaceTag::GetUPoles(const ZILKMILParamDef& vRecord,
                              std::vector<Gk_SurfacePole>& poles) const {
  const Gk_Domain u = GetUDomain();
  auto add = [&](double v) {
    const ZILKPoint2D start(u.low(), v), end(u.high(), v);
    poles.emplace_back(Evaluate(start), start, end);
  };
  if (vRecord.low_kind == 1) add(vRecord.low);
  if (vRecord.high_kind == 1) add(vRecord.high);
}

void Ps_SurfaceTag::GetVPoles(const ZILKMILParamDef& uRecord,
                              std::vector<Gk_SurfacePole>& poles) const {
  const Gk_Domain v = GetVDomain();
  auto add = [&](double u) {
    const ZILKPoint2D start(u, v.low()), end(u, v.high());
    poles.emplace_back(Evaluate(start), start, end);
  };
  if (uRecord.low_kind == 1) add(uRecord.low);
  if (uRecord.high_kind == 1) add(uRecord.high);
}

bool Ps_SurfaceTag::Dump(const Gk_String& path) const {
  const Ps_ContinuityCheckGuard continuity(false);
  const Ps_SelfIntersectionCheckGuard selfIntersection(false);
  int copy = 0;
  PS_KERNEL_CALL_DROPPED(ZILKMILCopyEntity, GetTag(), &copy);
  if (copy == 0) return false;
  ZILKMILSpan span;
  PS_KERNEL_CALL_DROPPED(ZILKMILSurfaceGetSpan, copy, &span);
  int body = 0;
  PS_KERNEL_CALL_DROPPED(ZILKMILSurfaceMakeSheetBody, copy, span, &body);
  if (body == 0) {
    PS_KERNEL_CALL_DROPPED(ZILKMILDeleteEntity, 1, &copy);
    return false;
  }
  const ZILKString name(path.toWide().c_str());
  std::vector<char16_t> utf16(name.getConvertToUTF16Size());
  bool saved = false;
  if (name.convertToUTF16(utf16.data(), utf16.size()).IsSuccess()) {
    ZILKMILFileSaveOpt options;
    options.mode = 0;
    saved = PS_KERNEL_CALL(ZILKMILSave, 1, &body, utf16.data(), &options) == zilkmil::kResultOk;
  }
  PS_KERNEL_CALL_DROPPED(ZILKMILDeleteEntity, 1, &body);
  return saved;
}
