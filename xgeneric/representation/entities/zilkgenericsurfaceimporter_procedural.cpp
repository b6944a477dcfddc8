// The surface importer's kinds built on other geometry: swept and spun profiles, and offsets.
#include <algorithm>
#include <cmath>
#include <new>

#include "ProtectedInterfaces/ps_kernelcall.h"
#include "ProtectedInterfaces/ps_tag.h"
#include "dravo/zilk_geometry_exporter.h"
#include "geom/ps_basesurface.h"
#include "geom/ps_kernelsurfacemaker.h"
#include "geom/ps_scopedentitylist.h"
#include "gk/gk_def.h"
#include "gk/gk_offsetsurface3def.h"
#include "representation/entities/zilkgenericcurveimporter.h"
#include "representation/entities/zilkgenericsurfaceimporter.h"
#include "representation/entities/zilkgenericsurfaceimporter_data.h"
#include "zilkmil/zilkmil_entity.h"
#include "zilkmil/zilkmil_geometry.h"

using zilk_surface_import::DataPoint;
using zilk_surface_import::MadeResult;
using zilk_surface_import::UnitVector;

namespace {

// An offset the kernel cannot hold is approximated within this distance (source units).
constexpr double kOffsetApproximationTolerance = 1.0e-5;

void Delete(int entity) {
  if (entity != 0) PS_KERNEL_CALL_QUIET(ZILKMILDeleteEntity, 1, &entity);
}

bool Finite(const double* d) {
  return std::isfinite(d[0]) && std::isfinite(d[1]);
}

// The smallest box holding the image of the box u x v under the map.
Gk_Span MapBox(const Gk_BiLinMap& map, const double* u, const double* v) {
  double low[2] = {HUGE_VAL, HUGE_VAL}, high[2] = {-HUGE_VAL, -HUGE_VAL};
  for (double uu : {u[0], u[1]}) {
    for (double vv : {v[0], v[1]}) {
      const ZILKPoint2D p = map.apply(ZILKPoint2D(uu, vv));
      low[0] = std::min(low[0], p.x()), high[0] = std::max(high[0], p.x());
      low[1] = std::min(low[1], p.y()), high[1] = std::max(high[1], p.y());
    }
  }
  return Gk_Span(Gk_Domain(low[0], high[0], Gk_Def::FuzzKnot),
                 Gk_Domain(low[1], high[1], Gk_Def::FuzzKnot));
}

}  // namespace

int ZILKGenericSurfaceImporter::ImportProfile(const ZILKIdentifier& profile, Gk_Domain& interval,
                                              double& scale, double& shift, ZILPResult& result) {
  // The curve importer hands the interval back in the kernel curve's parameter, a rising affine
  // function of the profile's: an interval asked for (any, when none is known) shows which.
  const bool known = !Gk_Func::equal(interval.length(), 0.0, Gk_Def::FuzzReal);
  const Gk_Domain asked = known ? interval : Gk_Domain(0.0, 1.0, Gk_Def::FuzzKnot);
  ZILKGenericCurveImporter curves;
  curves.SetMorph(morph_);
  curves.SetDomain(asked);
  ZILKGeometryExporter* exporter = exporter_;
  const bool sense = true;
  result = curves.ImportCurve(profile, exporter, sense);
  const int curve = curves.GetTag();
  if (curve == 0) return 0;
  const Gk_Domain kernel = curves.GetDomain();
  if (Gk_Func::equal(kernel.length(), 0.0, Gk_Def::FuzzReal)) {
    // No way to relate the parameters: the profile is of no use.
    Delete(curve);
    result = zilk_result::kFailure;
    return 0;
  }
  scale = asked.length() / kernel.length();
  shift = asked.low() - scale * kernel.low();
  interval = known ? kernel : Gk_Domain();
  return curve;
}

ZILPResult ZILKGenericSurfaceImporter::ImportSwept(const ZILKIdentifier& surface, Made& made) {
  double d[3] = {};
  ZILKIdentifier profile;
  const ZILPResult read = exporter_->GetExtrudedSurfaceData(surface, d, profile);
  if (read.IsFailure()) return read;
  const double s = morph_.scaleFactor();
  const double length = DataPoint(d).Length() * s;
  if (!(length > 0.0) || !std::isfinite(length)) return zilk_result::kFailure;
  ZILKPoint3D direction = DataPoint(d);
  direction.Transform(morph_, true);
  direction = UnitVector(direction);
  Gk_Domain interval;
  double scale = 1.0, shift = 0.0;
  ZILPResult curveResult;
  const int curve = ImportProfile(profile, interval, scale, shift, curveResult);
  if (curve == 0) return curveResult.IsFailure() ? curveResult : MadeResult(0);
  made.tag = Ps_KernelSurfaceMaker::Swept(direction, curve);
  // The surface is built on the profile, which stays while the surface lives; a profile that
  // made no surface goes.
  if (made.tag == 0) Delete(curve);
  // Kernel p runs along the kernel curve, q by length along the unit direction.
  made.kernelToData =
      Gk_BiLinMap(Gk_LinMapExt(scale, 0.0, shift), Gk_LinMapExt(0.0, 1.0 / length, 0.0));
  return MadeResult(made.tag);
}

ZILPResult ZILKGenericSurfaceImporter::ImportSpun(const ZILKIdentifier& surface, Made& made) {
  double p[3] = {}, a[3] = {};
  ZILKIdentifier profile;
  const ZILPResult read = exporter_->GetRevolvedSurfaceData(surface, p, a, profile);
  if (read.IsFailure()) return read;
  ZILKPoint3D point = DataPoint(p);
  point.Transform(morph_, false);
  ZILKPoint3D direction = DataPoint(a);
  direction.Transform(morph_, true);
  direction = UnitVector(direction);
  // The profile's interval: the data form's a (the profile's parameter) over the surface's span.
  Gk_Domain interval;
  double u[2] = {0.0, 0.0}, v[2] = {0.0, 0.0};
  if (exporter_->GetSurfaceSpan(surface, u, v).IsSuccess() && Finite(u) && Finite(v))
    interval = MapBox(sourceToData_, u, v).uDomain();
  double scale = 1.0, shift = 0.0;
  ZILPResult curveResult;
  const int k = ImportProfile(profile, interval, scale, shift, curveResult);
  if (k == 0) return curveResult.IsFailure() ? curveResult : MadeResult(0);
  int t = k;
  if (!Gk_Func::equal(interval.length(), 0.0, Gk_Def::FuzzReal)) {
    int trimmed = 0;
    // A profile the kernel will not trim is spun whole.
    if (PS_KERNEL_CALL_EXPECTING(ZILKMILCreateTrimCurve, k, interval.low(), interval.high(),
                                 &trimmed) == zilkmil::kResultOk &&
        trimmed != 0)
      t = trimmed;
  }
  bool turned = false;
  made.tag = Ps_KernelSurfaceMaker::Spun(point, direction, t, turned);
  {
    // The profile curves go once each; the one the surface is built on stays with it.
    const Ps_ScopedEntityList profiles(k, t);
  }
  // Kernel p turns about the axis (about the reversed axis after the fallback: angle 2 pi - p),
  // q runs along the kernel curve.
  made.kernelToData = Gk_BiLinMap(
      Gk_LinMapExt(0.0, scale, shift),
      turned ? Gk_LinMapExt(-1.0, 0.0, 2.0 * Gk_Def::ZILKPI) : Gk_LinMapExt(1.0, 0.0, 0.0));
  return MadeResult(made.tag);
}

ZILPResult ZILKGenericSurfaceImporter::ImportOffset(const ZILKIdentifier& surface, Made& made) {
  double d = 0.0;
  ZILKIdentifier baseId;
  const ZILPResult read = exporter_->GetOffsetSurfaceData(surface, d, baseId);
  if (read.IsFailure()) return read;
  ZILKGenericSurfaceImporter baseImporter(exporter_, true, Gk_Span());
  baseImporter.SetMorph(morph_);
  const ZILPResult baseResult = baseImporter.ImportSurface(baseId);
  int base = baseImporter.GetTag();
  if (base == 0) return baseResult.IsFailure() ? baseResult : MadeResult(0);
  // The data form offsets along the base's own normal, the kernel along its base's.
  double distance = d * morph_.scaleFactor();
  if (!baseImporter.GetSense()) distance = -distance;
  // The data form's (a, b) are the base's own parameters.
  const Gk_BiLinMap baseMap = baseImporter.GetParamMap();
  made.kernelToData = baseMap;
  made.tag = Ps_KernelSurfaceMaker::Offset(base, distance);
  if (made.tag != 0) return MadeResult(made.tag);
  // The kernel holds no offset of this base at this distance, and the base lies the distance
  // away: the offset is fitted by a B-spline over the face's span instead, in the kernel base's
  // parameters, and the base goes.
  Gk_BiLinMap dataToKernel;
  if (span_.isFinite() && !span_.isDegenerate() && baseMap.tryInverse(dataToKernel)) {
    Gk_BiLinMap sourceToKernel = sourceToData_;
    sourceToKernel.compose(dataToKernel, false);
    const double u[2] = {span_.uDomain().low(), span_.uDomain().high()};
    const double v[2] = {span_.vDomain().low(), span_.vDomain().high()};
    const Gk_Span kernelSpan = MapBox(sourceToKernel, u, v);
    const Gk_OffsetSurface3Def def(Gk_BaseSurface3Handle(new (std::nothrow) Ps_BaseSurface(
                                       Ps_TagPointer<Ps_SurfaceTag>(base), kernelSpan)),
                                   distance);
    made.tag = Ps_KernelSurfaceMaker::ApproximateOffset(
        def, kernelSpan, kOffsetApproximationTolerance * morph_.scaleFactor(), ZILKMorph3D());
  }
  Delete(base);
  return MadeResult(made.tag);
}
