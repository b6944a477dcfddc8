// The surface importer: the source's parametrisation and sense, and the analytic kinds (plane,
// cylinder, cone, sphere, torus).
#include "representation/entities/zilkgenericsurfaceimporter.h"

#include <cmath>

#include "dravo/zilk_geometry_exporter.h"
#include "geom/ps_kernelsurfacemaker.h"
#include "gk/gk_def.h"
#include "representation/entities/zilkgenericsurfaceimporter_data.h"
#include "zilkbase/zilp_result.h"

using zilk_surface_import::DataPoint;
using zilk_surface_import::MadeResult;
using zilk_surface_import::UnitVector;

namespace {

// A major radius (kernel units) this close to zero is no torus but the sphere of its tube.
constexpr double kZeroMajorRadius = 1.0e-8;

// A map of the kernel's parameters (p, q) to the data form's: a = au p + av q + a0, b likewise.
Gk_BiLinMap KernelToData(double au, double av, double a0, double bu, double bv, double b0) {
  return Gk_BiLinMap(Gk_LinMapExt(au, av, a0), Gk_LinMapExt(bu, bv, b0));
}

}  // namespace

ZILKGenericSurfaceImporter::ZILKGenericSurfaceImporter() = default;

ZILKGenericSurfaceImporter::ZILKGenericSurfaceImporter(ZILKGeometryExporter* exporter,
                                                       bool faceSense, const Gk_Span& span)
    : exporter_(exporter), faceSense_(faceSense), span_(span) {}

ZILKGenericSurfaceImporter::~ZILKGenericSurfaceImporter() = default;

bool ZILKGenericSurfaceImporter::ResultSense(bool faceSense, bool exporterForward,
                                             bool kernelToDataForward) {
  return faceSense == (exporterForward == kernelToDataForward);
}

ZILPResult ZILKGenericSurfaceImporter::ImportSurface(const ZILKIdentifier& surface) {
  tag_ = 0;
  resultSense_ = true;
  map_ = Gk_BiLinMap();
  // Without an exporter nothing can be read; a morph that shrinks everything to a point makes
  // no surface.
  if (exporter_ == nullptr || !(morph_.scaleFactor() > 0.0)) return zilk_result::kFailure;
  exporterDirection_ = true;
  // Preset to the identity: an exporter that cannot say otherwise hands out its data in the
  // surface's own parameters.
  double c[6] = {1.0, 0.0, 0.0, 0.0, 1.0, 0.0};
  if (exporter_->GetSurfaceParameterization(surface, c, exporterDirection_).IsFailure()) {
    exporterDirection_ = true;
    c[0] = 1.0, c[1] = 0.0, c[2] = 0.0, c[3] = 0.0, c[4] = 1.0, c[5] = 0.0;
  }
  sourceToData_ = Gk_BiLinMap(Gk_LinMapExt(c[0], c[1], c[2]), Gk_LinMapExt(c[3], c[4], c[5]));
  Gk_BiLinMap dataToSource;
  // A singular parametrisation leaves no way back to the surface's own parameters.
  if (!sourceToData_.tryInverse(dataToSource)) return zilk_result::kFailure;
  int kind = 0;
  ZILPResult result = exporter_->GetSurfaceType(surface, kind);
  if (result.IsFailure()) return result;
  Made made;
  switch (kind) {
    case ZILKGeometryExporter::ZILKSurfacePlane:
      result = ImportPlane(surface, made);
      break;
    case ZILKGeometryExporter::ZILKSurfaceCylinder:
    case ZILKGeometryExporter::ZILKSurfaceCone:
      result = ImportConical(surface, made);
      break;
    case ZILKGeometryExporter::ZILKSurfaceSphere:
      result = ImportSphere(surface, made);
      break;
    case ZILKGeometryExporter::ZILKSurfaceTorus:
      result = ImportTorus(surface, made);
      break;
    case ZILKGeometryExporter::ZILKSurfaceRevolved:
      result = ImportSpun(surface, made);
      break;
    case ZILKGeometryExporter::ZILKSurfaceExtruded:
      result = ImportSwept(surface, made);
      break;
    case ZILKGeometryExporter::ZILKSurfaceOffset:
      result = ImportOffset(surface, made);
      break;
    default:
      result = ImportBSpline(surface, made);
      break;
  }
  if (made.tag == 0) return result.IsFailure() ? result : ZILPResult(zilk_result::kFailure);
  tag_ = made.tag;
  smoothingMove_ = made.smoothingMove;
  // Kernel parameters to the data form's, then back to the surface's own.
  map_ = made.kernelToData;
  map_.compose(dataToSource, false);
  resultSense_ = ResultSense(faceSense_, exporterDirection_,
                             made.kernelToData.isForward() == made.normalFollowsMap);
  return zilk_result::kSuccess;
}

ZILPResult ZILKGenericSurfaceImporter::ImportPlane(const ZILKIdentifier& surface, Made& made) {
  double o[3] = {}, x[3] = {}, n[3] = {};
  const ZILPResult read = exporter_->GetPlanarSurfaceData(surface, o, x, n);
  if (read.IsFailure()) return read;
  made.tag = Ps_KernelSurfaceMaker::Plane(DataPoint(o), UnitVector(DataPoint(n)),
                                          UnitVector(DataPoint(x)), morph_);
  // The kernel plane runs at unit speed in kernel units along its reference direction and
  // axis x reference direction: a = p / s, b = q / s.
  const double s = morph_.scaleFactor();
  made.kernelToData = KernelToData(1.0 / s, 0.0, 0.0, 0.0, 1.0 / s, 0.0);
  return MadeResult(made.tag);
}

ZILPResult ZILKGenericSurfaceImporter::ImportSphere(const ZILKIdentifier& surface, Made& made) {
  double r = 0.0, o[3] = {}, a[3] = {}, b[3] = {};
  const ZILPResult read = exporter_->GetSphericalSurfaceData(surface, r, o, a, b);
  if (read.IsFailure()) return read;
  made.tag =
      Ps_KernelSurfaceMaker::Sphere(DataPoint(o), UnitVector(DataPoint(b)),
                                    UnitVector(DataPoint(a)), r * morph_.scaleFactor(), morph_);
  made.kernelToData = Gk_BiLinMap();
  return MadeResult(made.tag);
}

ZILPResult ZILKGenericSurfaceImporter::ImportConical(const ZILKIdentifier& surface, Made& made) {
  double radius = 0.0, angle = 0.0, indicator = 0.0, o[3] = {}, x[3] = {}, v[3] = {};
  const ZILPResult read =
      exporter_->GetConicalSurfaceData(surface, radius, angle, indicator, o, x, v);
  if (read.IsFailure()) return read;
  const double s = morph_.scaleFactor();
  ZILKPoint3D axis = -UnitVector(DataPoint(v));
  const ZILKPoint3D reference = UnitVector(DataPoint(x));
  if (Gk_Func::equal(indicator, 0.0, Gk_Def::FuzzReal)) {
    made.tag = Ps_KernelSurfaceMaker::Cylinder(DataPoint(o), axis, reference, radius * s, morph_);
    // Round the axis -V from X as the data's a; along it by length: b = q / s.
    made.kernelToData = KernelToData(1.0, 0.0, 0.0, 0.0, 1.0 / s, 0.0);
  } else {
    // The kernel cone opens along its axis. A cone of negative semi-angle opens against -V: it
    // is the kernel cone about V, whose p and q run against the data's a and b.
    const double turn = angle < 0.0 ? -1.0 : 1.0;
    if (turn < 0.0) axis = -axis;
    const double halfAngle = std::fabs(angle);
    made.tag =
        Ps_KernelSurfaceMaker::Cone(DataPoint(o), axis, reference, radius * s, halfAngle, morph_);
    // Along the slant q; along the axis q cos(angle).
    made.kernelToData = KernelToData(turn, 0.0, 0.0, 0.0, turn * std::cos(halfAngle) / s, 0.0);
  }
  return MadeResult(made.tag);
}

ZILPResult ZILKGenericSurfaceImporter::ImportTorus(const ZILKIdentifier& surface, Made& made) {
  double R = 0.0, r = 0.0, o[3] = {}, x[3] = {}, n[3] = {};
  int type = 0;
  const ZILPResult read = exporter_->GetToroidalSurfaceData(surface, R, r, type, o, x, n);
  if (read.IsFailure()) return read;
  const double s = morph_.scaleFactor();
  double major = R * s;
  ZILKPoint3D reference = UnitVector(DataPoint(x));
  if (type == ZILKGeometryExporter::ZILKTorusLemon) {
    // The lemon's data form turns its major radius and reference direction round.
    major = -major;
    reference = -reference;
  }
  made.kernelToData = Gk_BiLinMap();
  if (major <= -kZeroMajorRadius) {
    // The kernel holds no torus of negative major radius. (R + r cos b) round X is
    // (|R| + r cos(pi - b)) round -X: the kernel torus of major radius |R| about -X, whose q is
    // pi - b.
    major = -major;
    reference = -reference;
    made.kernelToData = KernelToData(1.0, 0.0, 0.0, 0.0, -1.0, Gk_Def::ZILKPI);
  }
  made.tag = Ps_KernelSurfaceMaker::Torus(DataPoint(o), UnitVector(DataPoint(n)), reference, major,
                                          r * s, morph_);
  return MadeResult(made.tag);
}
