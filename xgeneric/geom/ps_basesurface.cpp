// Surface adapter: forwards the toolkit's questions to the surface tag and hands the surface's
// definition to the toolkit's surface callbacks.
#include "geom/ps_basesurface.h"

#include <new>

#include "ProtectedInterfaces/ps_tag.h"
#include "geom/ps_surfacetagoptions.h"
#include "gk/gk_bsplnetutil.h"
#include "gk/gk_errmgr.h"
#include "gk/gk_surfacecallback3.h"
#include "util/ps_optiondoc.h"

namespace {

// Both texts begin with a space and name no particular surface.
const char* const kNotConverted = " surface not converted. skipping...";
const char* const kBlendNotConverted = " Blend surface not converted/created. skipping...";

// traverse returns nothing, so a skipped surface shows only in this message and in the callback
// never receiving a definition.
void ReportNotConverted(const char* text) {
  Ps_OptionDoc::ErrorMsg.setString(Gk_String(text));
}

}  // namespace

Ps_BaseSurface::Ps_BaseSurface(Ps_SurfaceTag* surface, const Gk_Span& span)
    : surface_(surface), span_(span) {}

// The copy stands on the same kernel surface as the original and takes over its cached handles as
// they are; clone is the way to get separate geometry.
Ps_BaseSurface::Ps_BaseSurface(const Ps_BaseSurface& other)
    : Gk_BaseSurface3(other),
      surface_(other.surface_),
      firstSurface_(other.firstSurface_),
      secondSurface_(other.secondSurface_),
      curve_(other.curve_),
      span_(other.span_) {}

// Lets go of the cached toolkit objects only. The kernel surface is not deleted here, since the
// adapter does not own it.
Ps_BaseSurface::~Ps_BaseSurface() {
  curve_.reset();
  secondSurface_.reset();
  firstSurface_.reset();
}

// Builds the twin through the ordinary constructor, so its cache starts empty and is then filled
// with copies. A null surface gives a twin without a surface, and a failed allocation gives an
// empty handle.
Gk_BaseSurface3Handle Ps_BaseSurface::clone() const {
  Ps_SurfaceTag* copy = surface_ != nullptr ? surface_->Copy() : nullptr;
  Ps_BaseSurface* twin = new (std::nothrow) Ps_BaseSurface(copy, span_);
  if (twin == nullptr) return Gk_BaseSurface3Handle();
  // Only handles already filled by an earlier traversal are copied; the twin fills the others
  // itself when it is first traversed.
  if (firstSurface_.IsValid()) twin->firstSurface_ = firstSurface_->Copy();
  if (secondSurface_.IsValid()) twin->secondSurface_ = secondSurface_->Copy();
  if (curve_.IsValid()) twin->curve_ = curve_->Copy();
  return Gk_BaseSurface3Handle(twin);
}

// Dereferences surface_ unchecked, so the caller must have ruled out null, as GetGkSurfaceType3
// does. The condition must stay the same as the one in TraverseTorus, or the announced type would
// differ from the definition handed over.
bool Ps_BaseSurface::IsSpecialTorus() const {
  return surface_->GetTorus().type() != 0 && Ps_SurfaceOptionOn(Ps_OptionDoc::NoSpecialTorus);
}

Gk_SurfaceType3::Enum Ps_BaseSurface::GetGkSurfaceType3() const {
  if (surface_ == nullptr) return Gk_SurfaceType3::BSpline;
  switch (surface_->GetType()) {
    case Ps_SurfaceTag::kPlane:
      return Gk_SurfaceType3::Plane;
    // The toolkit types are coarser than the kernel kinds here: a cylinder is announced as a cone,
    // and below a sphere as an ellipsoid, although traverse hands over their own cylinder and
    // sphere definitions.
    case Ps_SurfaceTag::kCylinder:
    case Ps_SurfaceTag::kCone:
      return Gk_SurfaceType3::Cone;
    case Ps_SurfaceTag::kSphere:
      return Gk_SurfaceType3::Ellipsoid;
    case Ps_SurfaceTag::kTorus:
      return IsSpecialTorus() ? Gk_SurfaceType3::BSpline : Gk_SurfaceType3::Torus;
    case Ps_SurfaceTag::kSpun:
      return Gk_SurfaceType3::Spun;
    case Ps_SurfaceTag::kOffset:
      return Gk_SurfaceType3::Offset;
    case Ps_SurfaceTag::kSwept:
      return Gk_SurfaceType3::Swept;
    case Ps_SurfaceTag::kBSpline:
      return Gk_SurfaceType3::BSpline;
    case Ps_SurfaceTag::kBlend:
      return Gk_SurfaceType3::Blend;
    // Kinds without a case are announced as B-splines, which matches the default branch of
    // traverse, where they go over in B-spline form.
    default:
      return Gk_SurfaceType3::BSpline;
  }
}

bool Ps_BaseSurface::isAnalytic() const {
  return surface_ != nullptr && surface_->IsAnalytic();
}

ZILKPoint3D Ps_BaseSurface::eval(const ZILKPoint2D& uv, ZILKMatrixOfZILKPoint3D* ders) const {
  if (surface_ == nullptr) return ZILKPoint3D();
  return surface_->Evaluate(uv, ders);
}

ZILKPoint2D Ps_BaseSurface::invert(const ZILKPoint3D& p, ZILKMatrixOfZILKPoint3D* ders) const {
  if (surface_ == nullptr) return ZILKPoint2D();
  return surface_->Invert(p, ders);
}

Gk_Domain Ps_BaseSurface::uDomain() const {
  return surface_ != nullptr ? surface_->GetUDomain() : Gk_Domain();
}

Gk_Domain Ps_BaseSurface::vDomain() const {
  return surface_ != nullptr ? surface_->GetVDomain() : Gk_Domain();
}

ZILKBSplineNetDef3D Ps_BaseSurface::bspline(const Gk_Span& span) const {
  if (surface_ == nullptr) return ZILKBSplineNetDef3D();
  // The tag works on a local copy, so the caller's span stays as it was whatever the conversion
  // does with its argument.
  Gk_Span copy(span);
  return surface_->ToBSpline(copy);
}

ZILKBSplineNetDef3D Ps_BaseSurface::bspline() const {
  return bspline(span_);
}

// The tolerance matters only on the path to the base class; a kernel B-spline surface returns its
// own net without any fitting. err may be null on both paths handled here.
ZILKBSplineNetDef3D Ps_BaseSurface::bspline(const Gk_Span& span, double tol,
                                            ZILPResult* err) const {
  if (surface_ == nullptr || surface_->GetType() != Ps_SurfaceTag::kBSpline)
    return Gk_BaseSurface3::bspline(span, tol, err);
  const ZILKBSplineNetDef3D net = surface_->GetSpline();
  // An empty net is the one case reported as a failure on this path.
  if (net.isEmpty()) {
    if (err != nullptr) *err = zilk_result::kFailure;
    return net;
  }
  if (err != nullptr) *err = zilk_result::kSuccess;
  // A request for the full span skips the cutting and returns the net untouched.
  if (span.isSame(net.span())) return net;
  ZILKBSplineNetDef3D piece;
  // A failed cut is not an error: the whole net is returned and err keeps the success set above.
  if (Gk_BSplNetUtil::subset(net, span, piece).IsSuccess()) return piece;
  return net;
}

ZILPResult Ps_BaseSurface::GetBoundingBox(const Gk_Span& span, ZILKBox3D& box) const {
  if (surface_ == nullptr) return zilk_result::kNullArgument;
  return surface_->GetBoundingBox(span, box);
}

void Ps_BaseSurface::apply(const ZILKMorph3D& /*morph*/) {
  Gk_ErrMgr::checkAbort();
  Gk_ErrMgr::doAssert("ps_surface", __LINE__);
}

void Ps_BaseSurface::getPoles(std::vector<Gk_SurfacePole>& poles) const {
  // Cleared before the null test, so poles left from an earlier call never survive, even when
  // there is no surface.
  poles.clear();
  if (surface_ != nullptr) surface_->GetPoles(poles);
}

uint32_t Ps_BaseSurface::GetPersistentIdentifier() const {
  // The identifier is the kernel tag itself, so adapters made by the copy constructor share it
  // with their original.
  return static_cast<uint32_t>(Ps_TagValue(surface_));
}

Gk_Span Ps_BaseSurface::GetSpan() const {
  return surface_ != nullptr ? surface_->GetSpan() : Gk_Span();
}

Gk_Span Ps_BaseSurface::GetFaceBoundedSpan() const {
  return surface_ != nullptr ? surface_->GetFaceBoundedSpan() : Gk_Span();
}

double Ps_BaseSurface::GetULength() const {
  return surface_ != nullptr ? surface_->GetULength() : 0.0;
}

double Ps_BaseSurface::GetVLength() const {
  return surface_ != nullptr ? surface_->GetVLength() : 0.0;
}

// The callback's map arrives set by the toolkit (from the surface being traversed to its own
// parameters); the definition's parameters reach the kernel's through the surface's map first.
void Ps_BaseSurface::traverse(Gk_SurfaceCallback3* callback) const {
  // Leaves before the callback's map is touched, so a null surface changes nothing.
  if (callback == nullptr || surface_ == nullptr) return;
  const int kind = surface_->GetType();
  Gk_BiLinMap map = surface_->GetParamMap();
  map.compose(callback->getMap(), false);
  // The composed map replaces the callback's own and is not put back afterwards. A caller that
  // reuses the callback must set its map again, or the next traversal composes on top of this one.
  callback->setMap(map);
  const bool forward = surface_->IsForward();

  switch (kind) {
    case Ps_SurfaceTag::kPlane:
      callback->doCallback(surface_->GetPlane(), forward);
      return;
    case Ps_SurfaceTag::kCylinder:
      callback->doCallback(surface_->GetCylinder(), forward);
      return;
    case Ps_SurfaceTag::kCone:
      callback->doCallback(surface_->GetCone(), forward);
      return;
    case Ps_SurfaceTag::kSphere:
      callback->doCallback(surface_->GetSphere(), forward);
      return;
    case Ps_SurfaceTag::kTorus:
      TraverseTorus(callback);
      return;
    case Ps_SurfaceTag::kSpun: {
      // The cached curve goes in with the request so that it can be reused. On the first traversal
      // the handle is still empty and is filled from the definition on the next line.
      const Gk_SpunSurface3Def def = surface_->GetSpun(&curve_);
      if (!curve_.IsValid()) curve_ = def.RevolvedCurve();
      // Without a profile curve the definition is not handed over. The handle stays empty, so a
      // later traversal tries again.
      if (!curve_.IsValid()) {
        ReportNotConverted(kNotConverted);
        return;
      }
      callback->doCallback(def, forward);
      return;
    }
    case Ps_SurfaceTag::kOffset: {
      // Same scheme as the spun case, with the reference surface kept in firstSurface_, which a
      // blend uses for its first support.
      const Gk_OffsetSurface3Def def = surface_->GetOffset(&firstSurface_);
      if (!firstSurface_.IsValid()) firstSurface_ = def.ReferenceSurface();
      if (!firstSurface_.IsValid()) {
        ReportNotConverted(kNotConverted);
        return;
      }
      callback->doCallback(def, forward);
      return;
    }
    case Ps_SurfaceTag::kSwept: {
      // Shares curve_ with the spun and blend cases; this is sound because one adapter stands for
      // one kernel surface and so for one kind.
      const Gk_SweptSurface3Def def = surface_->GetSwept(&curve_);
      if (!curve_.IsValid()) curve_ = def.SweptCurve();
      if (!curve_.IsValid()) {
        ReportNotConverted(kNotConverted);
        return;
      }
      callback->doCallback(def, forward);
      return;
    }
    case Ps_SurfaceTag::kBSpline:
      callback->doCallback(static_cast<const Gk_BSSurface3Def&>(surface_->GetSpline()), forward);
      return;
    case Ps_SurfaceTag::kBlend:
      // The option is read on each traversal; while it is off, the blend goes over as an
      // approximated net and its supports and spine are not requested.
      if (Ps_SurfaceOptionOn(Ps_OptionDoc::CreateBlendSurface)) {
        TraverseBlend(callback);
        return;
      }
      TraverseAsBSpline(callback);
      return;
    default:
      TraverseAsBSpline(callback);
      return;
  }
}

void Ps_BaseSurface::TraverseTorus(Gk_SurfaceCallback3* callback) const {
  const Gk_Torus3Def torus = surface_->GetTorus();
  if (torus.type() != 0 && Ps_SurfaceOptionOn(Ps_OptionDoc::NoSpecialTorus)) {
    // Approximated over the adapter's own span, not the kernel surface's whole parametrisation.
    const Gk_BSSurface3Def net = surface_->GetApproxBSpline(span_.uDomain(), span_.vDomain());
    callback->doCallback(net, surface_->IsForward());
    return;
  }
  callback->doCallback(torus, surface_->IsForward());
}

void Ps_BaseSurface::TraverseBlend(Gk_SurfaceCallback3* callback) const {
  // The cache counts only when all three parts are present. With two of three valid, everything is
  // requested afresh and all three handles are overwritten, so parts from different requests are
  // never mixed.
  const bool cached = firstSurface_.IsValid() && secondSurface_.IsValid() && curve_.IsValid();
  ZILKConstRadiusRBBlendDef def;
  if (cached) {
    def = surface_->GetConstRadiusBlend(&firstSurface_, &secondSurface_, &curve_);
  } else {
    def = surface_->GetConstRadiusBlend(nullptr, nullptr, nullptr);
    firstSurface_ = def.FirstSupportSurface();
    secondSurface_ = def.SecondSupportSurface();
    curve_ = def.GetSpineCurve();
  }
  // Also reached after a partly failed request; the incomplete set stays in the handles, and the
  // next traversal sees it as not cached and asks again.
  if (!firstSurface_.IsValid() || !secondSurface_.IsValid() || !curve_.IsValid()) {
    ReportNotConverted(kBlendNotConverted);
    return;
  }
  callback->doCallback(def, surface_->IsForward());
}

void Ps_BaseSurface::TraverseAsBSpline(Gk_SurfaceCallback3* callback) const {
  const Gk_BSSurface3Def net = surface_->GetApproxBSpline(span_.uDomain(), span_.vDomain());
  // Degree zero in u marks a net that was not made, so it is reported rather than handed over.
  if (net.uDegree() == 0) {
    ReportNotConverted(kNotConverted);
    return;
  }
  callback->doCallback(net, surface_->IsForward());
}
