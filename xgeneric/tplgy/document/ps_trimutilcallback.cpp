// Face surfaces rebuilt on the face's parameter range, one overload per surface kind.
#include "tplgy/document/ps_trimutilcallback.h"

#include "ProtectedInterfaces/ps_kernelarray.h"
#include "ProtectedInterfaces/ps_kernelcall.h"
#include "ProtectedInterfaces/ps_kernelqueries.h"
#include "ProtectedInterfaces/ps_tag.h"
#include "geom/ps_curvetag.h"
#include "geom/ps_surfacetag.h"
#include "geom/ps_surfacetranslator.h"
#include "gk/gk_def.h"
#include "gk/gk_errmgr.h"
#include "gk/gk_offsetsurface3def.h"
#include "gk/gk_span.h"
#include "gk/gk_surface3.h"
#include "gk/zilkbsplinenetdef3d.h"
#include "gk/zilkmorph3d.h"
#include "gk/zilkpoint3d.h"
#include "tplgy/tags/ps_facetag.h"
#include "tplgy/tags/ps_optionvalue.h"
#include "util/ps_optiondoc.h"
#include "util/ps_span.h"
#include "util/ps_trimmingutil.h"
#include "zilkmil/zilkmil_algorithms.h"
#include "zilkmil/zilkmil_entity.h"
#include "zilkmil/zilkmil_geometry.h"
#include "zilkmil/zilkmil_memory.h"

namespace {

// The ends of a cut profile that come this close to the ends of its curve's range are put on them.
constexpr double kProfileEndSnap = 1.0e-5;

int KindOf(int surface) {
  return surface == 0 ? Ps_SurfaceTag::kNone : Ps_TagPointer<Ps_SurfaceTag>(surface)->GetType();
}

void DeleteGuarded(int entity) {
  if (entity != 0) PS_KERNEL_CALL_DROPPED(ZILKMILDeleteEntity, 1, &entity);
}

ZILKMILVector UnitVector(const ZILKMILVector& v) {
  ZILKPoint3D p(v.x, v.y, v.z);
  if (p.Length() > 0.0) p.Normalize();
  return ZILKMILVector{p.x(), p.y(), p.z()};
}

// An offset over a B-spline base periodic in u or v and is shared by
// several faces is left alone when the option asks for that check.
bool SharedOffsetToKeep(int offset) {
  if (!Ps_OptionIsOn(Ps_OptionDoc::CheckOffsetBeforeTrimming)) return false;
  ZILKMILOffsetSurfaceDef def;
  PS_KERNEL_CALL_DROPPED(ZILKMILGetOffsetSurface, offset, &def);
  int baseClass = zilkmil::kClassNone;
  PS_KERNEL_CALL_DROPPED(ZILKMILEntityGetClass, def.base_surface, &baseClass);
  Ps_KernelArray<int> owners;
  PS_KERNEL_CALL_DROPPED(ZILKMILSurfaceGetOwningFaces, offset, owners.count(), owners.out());
  if (baseClass != zilkmil::kClassBSplineSurface) return false;
  ZILKMILBSplSrfDef record;
  PS_KERNEL_CALL_DROPPED(ZILKMILGetBSplineSurface, def.base_surface, &record);
  const bool flagged = record.is_u_periodic == 1 || record.is_v_periodic == 1;
  PS_KERNEL_CALL_QUIET(ZILKMILBSplSrfMemoryFree, record);
  return flagged && owners.Count() > 1;
}

}  // namespace

Ps_TrimUtilCallback::Ps_TrimUtilCallback(Ps_FaceTag* face) : face_(face) {
  if (face_ != nullptr) Read(face_->GetSurfaceTag());
}

Ps_TrimUtilCallback::Ps_TrimUtilCallback(Ps_FaceTag* face, int source) : face_(face) {
  if (face_ != nullptr) Read(source);
}

void Ps_TrimUtilCallback::Read(int source) {
  surface_ = source;
  source_ = source;
  kind_ = KindOf(source);
  if (kind_ != Ps_SurfaceTag::kBSpline && kind_ != Ps_SurfaceTag::kOffset &&
      kind_ != Ps_SurfaceTag::kSwept && kind_ != Ps_SurfaceTag::kSpun)
    return;
  const Ps_SurfaceTag* surface = Ps_TagPointer<Ps_SurfaceTag>(source);
  surfaceU_ = surface->GetUDomain();
  surfaceV_ = surface->GetVDomain();
  if (!surfaceU_.isFinite() && !surfaceV_.isFinite() && kind_ != Ps_SurfaceTag::kOffset) return;
  const Gk_Span span = face_->GetSpan();
  faceU_ = span.uDomain();
  faceV_ = span.vDomain();
  const bool offset = kind_ == Ps_SurfaceTag::kOffset;
  rebuildU_ =
      (surfaceU_.isFinite() && surfaceU_.length() - Gk_Def::FuzzReal > faceU_.length()) || offset;
  rebuildV_ =
      (surfaceV_.isFinite() && surfaceV_.length() - Gk_Def::FuzzReal > faceV_.length()) || offset;
  if (kind_ == Ps_SurfaceTag::kSpun) {
    // A spun surface goes round the whole of its axis (u): only its profile (v) can be cut.
    rebuildU_ = false;
    // A turn whose range is not known (given as the empty domain) over a circle profile: the
    // profile is handed on as a B-spline arc over the face.
    if (!rebuildV_ && surfaceU_.isSame(Gk_Domain(0.0, 0.0, Gk_Def::FuzzKnot))) {
      ZILKMILSpunSurfaceDef def;
      PS_KERNEL_CALL_DROPPED(ZILKMILGetSpunSurface, source, &def);
      rebuildV_ = def.profile != 0 && Ps_ClassOf(def.profile) == zilkmil::kClassCircle;
    }
  }
}

int Ps_TrimUtilCallback::CutProfile(int profile, const Gk_Domain& range) const {
  if (profile == 0 || !range.isFinite() || range.length() <= 0.0) return 0;
  double a = range.low(), b = range.high();
  if (Ps_TrimmingUtil::IsCurveClosed(profile)) {
    const Gk_Domain r = Ps_TagPointer<Ps_CurveTag>(profile)->GetParametrization();
    if (!r.isContained(range)) {
      a -= r.length();
      b -= r.length();
    }
    if (Gk_Func::equal(a, r.low(), kProfileEndSnap)) a = r.low();
    if (Gk_Func::equal(b, r.high(), kProfileEndSnap)) b = r.high();
  }
  bool inexact = false;
  return Ps_TagPointer<Ps_CurveTag>(profile)->CreateBSplineCurve(Gk_Domain(a, b, Gk_Def::FuzzKnot),
                                                                 inexact);
}

void Ps_TrimUtilCallback::doCallback(const Gk_OffsetSurface3Def& def, bool) {
  if (kind_ != Ps_SurfaceTag::kOffset || !def.ReferenceSurface().IsValid()) return;
  ZILKMILOffsetSurfaceDef offset;
  PS_KERNEL_CALL_DROPPED(ZILKMILGetOffsetSurface, source_, &offset);
  if (offset.base_surface == 0) return;
  // The kernel base in its own parameters, which the offset shares: cut on the face's range.
  Ps_TrimUtilCallback base(face_, offset.base_surface);
  def.ReferenceSurface()->traverse(&base);
  const int rebuilt = base.GetSurface();
  if (rebuilt == offset.base_surface || rebuilt == 0) return;  // the face keeps its own
  ZILKMILOffsetSurfaceDef made;
  made.distance = offset.distance;
  made.base_surface = rebuilt;
  int created = 0;
  PS_KERNEL_CALL_DROPPED(ZILKMILCreateOffsetSurface, &made, &created);
  if (created != 0)
    surface_ = created;
  else
    DeleteGuarded(rebuilt);
}

void Ps_TrimUtilCallback::doCallback(const Gk_SweptSurface3Def&, bool) {
  RebuildSwept();
}

void Ps_TrimUtilCallback::RebuildSwept() {
  if (kind_ != Ps_SurfaceTag::kSwept || !rebuildU_) return;
  ZILKMILSweptSurfaceDef swept;
  PS_KERNEL_CALL_DROPPED(ZILKMILGetSweptSurface, source_, &swept);
  // The swept surface runs along its profile in u.
  const int cut = CutProfile(swept.profile, faceU_);
  if (cut == 0) return;
  {
    ZILKMILGeomCheckOpt options;
    Ps_KernelArray<ZILKMILCheckError> faults;
    PS_KERNEL_CALL_DROPPED(ZILKMILGeometryCheck, cut, &options, faults.count(), faults.out());
    for (int i = 0; i < faults.Count(); ++i) {
      if (faults[i].code == zilkmil::kFaultGeomDegenerate ||
          faults[i].code == zilkmil::kFaultSPCurveInvalid) {
        DeleteGuarded(cut);
        return;
      }
    }
  }
  ZILKMILSweptSurfaceDef made;
  made.direction = UnitVector(swept.direction);
  made.profile = cut;
  int created = 0;
  PS_KERNEL_CALL_DROPPED(ZILKMILCreateSweptSurface, &made, &created);
  if (created != 0)
    surface_ = created;
  else
    DeleteGuarded(cut);
}

void Ps_TrimUtilCallback::doCallback(const Gk_SpunSurface3Def&, bool) {
  RebuildSpun();
}

void Ps_TrimUtilCallback::RebuildSpun() {
  if (kind_ != Ps_SurfaceTag::kSpun || !rebuildV_) return;
  ZILKMILSpunSurfaceDef spun;
  PS_KERNEL_CALL_DROPPED(ZILKMILGetSpunSurface, source_, &spun);
  // The spun surface turns in u and runs along its profile in v.
  const int cut = CutProfile(spun.profile, faceV_);
  if (cut == 0) return;
  ZILKMILSpunSurfaceDef made;
  made.axis_point = spun.axis_point;
  made.axis_direction = UnitVector(spun.axis_direction);
  made.profile = cut;
  int created = 0;
  PS_KERNEL_CALL_DROPPED(ZILKMILCreateSpunSurface, &made, &created);
  if (created != 0)
    surface_ = created;
  else
    DeleteGuarded(cut);
}

void Ps_TrimUtilCallback::doCallback(const Gk_Torus3Def&, bool) {}
void Ps_TrimUtilCallback::doCallback(const Gk_Cone3Def&, bool) {}
void Ps_TrimUtilCallback::doCallback(const Gk_Ellipsoid3Def&, bool) {}
void Ps_TrimUtilCallback::doCallback(const Gk_Plane3Def&, bool) {}

void Ps_TrimUtilCallback::doCallback(const Gk_BSSurface3Def& def, bool) {
  // Swept and spun surfaces handed over as their B-spline nets are remade from their kernel
  // profiles all the same.
  if (kind_ == Ps_SurfaceTag::kSwept) return RebuildSwept();
  if (kind_ == Ps_SurfaceTag::kSpun) return RebuildSpun();
  int s = source_;
  int intermediate = 0;
  if (KindOf(s) == Ps_SurfaceTag::kOffset) {
    // The offset came over as its B-spline net: made a kernel B-spline first.
    if (SharedOffsetToKeep(s)) return;
    intermediate = Ps_SurfaceTranslator::CreateSplineSurface(def.Copy(), ZILKMorph3D());
    s = intermediate;
  }
  if (KindOf(s) != Ps_SurfaceTag::kBSpline) {
    DeleteGuarded(intermediate);
    return;
  }
  Gk_Span span = Ps_TagPointer<Ps_SurfaceTag>(s)->GetSpan();
  if (rebuildU_) span.uDomain() = faceU_;
  if (rebuildV_) span.vDomain() = faceV_;
  int created = 0;
  ZILKMILLogical exact = 1;
  PS_KERNEL_CALL_DROPPED(ZILKMILSurfaceConvertToBSpline, s, static_cast<ZILKMILSpan>(Ps_Span(span)),
                         0, ZILKMILLogical(0), 0.0, &created, &exact);
  if (exact != 1) Gk_ErrMgr::doAssert("ps_trimmingutil", __LINE__);
  if (created != 0) surface_ = created;
  DeleteGuarded(intermediate);
}
