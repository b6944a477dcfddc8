// ZILKGkGeometryExporter: answers for the geometry-kernel library's curves and points.
#include "dravo/zilk_gk_geometry_exporter.h"

#include <cmath>
#include <vector>

#include "gk/gk_geometryregistry.h"
#include "gk/zilkbscurvedef.h"
#include "gk/zilkcurvecallback.h"
#include "gk/zilkellipsedef.h"
#include "gk/zilklinedef.h"
#include "zilk_gk_surface_data.h"

namespace {

// Picks the definition a curve hands to its traverse.
class DefinitionReader : public ZILKCurveCallback3D {
 public:
  // The curve's traverse calls the overload that fits its definition. The definition is copied, so
  // it can be read after the traverse has returned, and kind tells which of the two copies is
  // filled.
  void doCallback(const ZILKLineDef3D& def) override {
    line = def;
    kind = ZILKCurveType::kLine;
  }
  void doCallback(const ZILKEllipseDef3D& def) override {
    ellipse = def;
    kind = ZILKCurveType::kEllipse;
  }
  // Only the kind is noted for B-spline and intersection curves, because their data is fetched
  // through bspline() and not from the definition.
  void doCallback(const ZILKBSCurveDef3D&) override { kind = ZILKCurveType::kBSpline; }
  void doCallback(const ZILKICurveDef3D&) override { kind = ZILKCurveType::kIntersection; }
  void doDefaultCallback() override { kind = ZILKCurveType::kUnknown; }

  // Starts as unknown, so a traverse that makes no callback reads the same as one that makes the
  // default callback.
  ZILKCurveType::Enum kind = ZILKCurveType::kUnknown;
  ZILKLineDef3D line;
  ZILKEllipseDef3D ellipse;
};

// Decides only whether GetCurveType says circle or ellipse. GetEllipticalCurveData hands out both
// radii in either case.
constexpr double kCircleTolerance = 1e-12;

// The caller's array must have room for three doubles; nothing here can check that.
void Put(double* out, const ZILKPoint3D& p) {
  out[0] = p.x();
  out[1] = p.y();
  out[2] = p.z();
}

}  // namespace

// The map holds untyped addresses, so each entry brings the function that deletes it with its real
// element type. DeleteArrays takes an entry out when it frees the array, so none is freed twice.
// Array pointers a reader still holds are dead after this.
ZILKGkGeometryExporter::~ZILKGkGeometryExporter() {
  // Arrays a reader never gave back are freed with the exporter that made them.
  for (const auto& [array, free] : arrays_) free(array);
}

ZILPResult ZILKGkGeometryExporter::AddCurve(const ZILKCurve3DHandle& curve) {
  if (!curve) return zilk_result::kNullArgument;
  // The key is the curve's own persistent identifier, so adding a curve again replaces its entry
  // and a single Remove takes it out.
  curves_[curve->GetPersistentIdentifier()] = curve;
  return zilk_result::kSuccess;
}

ZILPResult ZILKGkGeometryExporter::AddPCurve(const ZILKCurve2DHandle& pcurve) {
  if (!pcurve) return zilk_result::kNullArgument;
  pcurves_[pcurve->GetPersistentIdentifier()] = pcurve;
  return zilk_result::kSuccess;
}

ZILPResult ZILKGkGeometryExporter::AddPoint(const ZILKPoint3D* point) {
  if (point == nullptr) return zilk_result::kNullArgument;
  // Points are known by address, and GetCartesianPointData reads through that address later. The
  // point must therefore stay alive and in place until it is removed or the exporter is gone.
  points_.insert(point);
  return zilk_result::kSuccess;
}

ZILPResult ZILKGkGeometryExporter::AddSurface(const Gk_Surface3Handle& surface) {
  if (!surface) return zilk_result::kNullArgument;
  surfaces_[surface->GetPersistentIdentifier()] = surface;
  return zilk_result::kSuccess;
}

ZILPResult ZILKGkGeometryExporter::Remove(const ZILKIdentifier& geometry) {
  const uintptr_t v = geometry.GetEntityValue();
  // Points come first because their value is an address, which may well be above the 32-bit limit
  // tested below for the other kinds.
  if (geometry.HasType(ZILKGeometryTypePoint)) {
    return points_.erase(reinterpret_cast<const ZILKPoint3D*>(v)) ? zilk_result::kSuccess
                                                                  : zilk_result::kNotFound;
  }
  // Without this test the cast would drop the upper bits: the value 0x100000005 would become 5 and
  // remove an unrelated geometry.
  if (v > UINT32_MAX) return zilk_result::kNotFound;
  const uint32_t id = static_cast<uint32_t>(v);
  // A type that is neither a 2D curve nor a surface is looked for among the 3D curves. Removal
  // ends only the registration here: the Find methods can still get the same geometry from the
  // kernel's registry.
  const size_t erased = geometry.HasType(ZILKGeometryTypePCurve)    ? pcurves_.erase(id)
                        : geometry.HasType(ZILKGeometryTypeSurface) ? surfaces_.erase(id)
                                                                    : curves_.erase(id);
  return erased ? zilk_result::kSuccess : zilk_result::kNotFound;
}

namespace {

// The persistent identifier an identifier carries; 0 (never a valid identifier) otherwise.
uint32_t PersistentIdOf(const ZILKIdentifier& id) {
  // An oversized value becomes 0 and not a shortened number, and Resolve turns 0 into an empty
  // handle. Callers thus see one case, not found.
  const uintptr_t v = id.GetEntityValue();
  return v > UINT32_MAX ? 0 : static_cast<uint32_t>(v);
}

// Geometry registered with this exporter wins, and the kernel's own lookup is asked only when the
// map has no entry. Handle cannot be deduced from the arguments, so callers name it.
template <class Handle, class Map, class Lookup>
Handle Resolve(const Map& registered, uint32_t id, Lookup lookup) {
  if (id == 0) return Handle();
  auto found = registered.find(id);
  return found != registered.end() ? found->second : lookup(id);
}

}  // namespace

// Only the number in the identifier is used, not its type name. The choice between curves, 2D
// curves and surfaces is made by which Find method is called.
ZILKCurve3DHandle ZILKGkGeometryExporter::FindCurve(const ZILKIdentifier& id) const {
  return Resolve<ZILKCurve3DHandle>(curves_, PersistentIdOf(id), Gk_FindCurve3D);
}

ZILKCurve2DHandle ZILKGkGeometryExporter::FindPCurve(const ZILKIdentifier& id) const {
  return Resolve<ZILKCurve2DHandle>(pcurves_, PersistentIdOf(id), Gk_FindCurve2D);
}

Gk_Surface3Handle ZILKGkGeometryExporter::FindSurface(const ZILKIdentifier& id) const {
  return Resolve<Gk_Surface3Handle>(surfaces_, PersistentIdOf(id), Gk_FindSurface3);
}

// Makes a zero-filled array and lists it in arrays_, which keeps ownership until DeleteArrays or
// the destructor frees it. A count of zero or less still gives one element, so the result has a
// distinct address to list. The lambda captures nothing and knows T, which the untyped key has
// lost.
template <class T>
T* ZILKGkGeometryExporter::NewArray(int n) {
  T* array = new T[static_cast<size_t>(n > 0 ? n : 1)]();
  arrays_.emplace(array, [](const void* p) { delete[] static_cast<const T*>(p); });
  return array;
}

ZILPResult ZILKGkGeometryExporter::DeleteArrays(double*& points, double*& knots,
                                                int*& multiplicities, double*& weights) {
  // Only arrays this exporter made are freed: anything else is refused and left alone.
  ZILPResult result;
  // Works on a reference, so the caller's pointer becomes null once its array is freed. Null is
  // skipped without complaint, which lets callers pass null weights of a non-rational curve. A
  // refused array adds kInvalidValue to the result but does not keep the remaining ones from being
  // freed.
  auto Free = [&](auto*& array) {
    if (array == nullptr) return;
    // The erase is both the ownership test and the sign-off. If the entry stayed in the map, the
    // destructor would delete the same memory again.
    if (arrays_.erase(array) == 0) {
      result &= zilk_result::kInvalidValue;
      return;
    }
    delete[] array;
    array = nullptr;
  };
  Free(points);
  Free(knots);
  Free(multiplicities);
  Free(weights);
  return result;
}

ZILPResult ZILKGkGeometryExporter::GetCartesianPointData(const ZILKIdentifier& point, double& x,
                                                         double& y, double& z) {
  const auto* p = static_cast<const ZILKPoint3D*>(point.GetEntity());
  // The address is looked up before it is read, so an unregistered one is not dereferenced. Unlike
  // curves and surfaces, points have no kernel lookup to fall back on.
  if (p == nullptr || points_.count(p) == 0) return zilk_result::kNotFound;
  x = p->x();
  y = p->y();
  z = p->z();
  return zilk_result::kSuccess;
}

ZILPResult ZILKGkGeometryExporter::GetCurveType(const ZILKIdentifier& curve, int& kind) {
  const ZILKCurve3DHandle c = FindCurve(curve);
  if (!c) return zilk_result::kNotFound;
  DefinitionReader reader;
  c->traverse(&reader);
  switch (reader.kind) {
    case ZILKCurveType::kLine:
      kind = ZILKCurveLine;
      break;
    case ZILKCurveType::kEllipse:
      // The kernel has one definition for both, so a circle is an ellipse that passes isCircle.
      // Its data comes from GetEllipticalCurveData either way.
      kind = reader.ellipse.isCircle(kCircleTolerance) ? ZILKCurveCircle : ZILKCurveEllipse;
      break;
    // B-spline, intersection and unknown curves all land here, since GetNurbsCurveData can ask
    // each of them for its B-spline form.
    default:
      kind = ZILKCurveBSpline;
  }
  return zilk_result::kSuccess;
}

ZILPResult ZILKGkGeometryExporter::GetCurveDomain(const ZILKIdentifier& curve, double& low,
                                                  double& high) {
  const ZILKCurve3DHandle c = FindCurve(curve);
  if (!c) return zilk_result::kNotFound;
  const Gk_Domain domain = c->getDomain();
  low = domain.low();
  high = domain.high();
  return zilk_result::kSuccess;
}

ZILPResult ZILKGkGeometryExporter::GetCurveParameterization(const ZILKIdentifier& curve,
                                                            double& scale, double& shift,
                                                            bool& forward) {
  const ZILKCurve3DHandle c = FindCurve(curve);
  if (!c) return zilk_result::kNotFound;
  DefinitionReader reader;
  c->traverse(&reader);
  forward = true;
  scale = 1.0;
  shift = 0.0;
  const Gk_LinMap& map = c->getMap();
  // Only lines and ellipses are handed out by their definition, whose parameter may differ from
  // the curve's. The others go out in B-spline form and keep the identity map set above.
  const bool ownDefinition =
      reader.kind == ZILKCurveType::kLine || reader.kind == ZILKCurveType::kEllipse;
  // A zero scale cannot be inverted, so it leaves the identity map and avoids a division by zero.
  if (ownDefinition && map.applyFlag() && map.scale() != 0.0) {
    // The definition's parameter s and the curve's t = scale * s + shift: s = t / scale - ...
    scale = 1.0 / map.scale();
    // With a map of scale 2 and shift 3, t = 2s + 3 turns into s = 0.5t - 1.5, so t = 7 gives s =
    // 2. A reversed map shows as a negative scale; forward stays true.
    shift = -map.shift() / map.scale();
  }
  return zilk_result::kSuccess;
}

ZILPResult ZILKGkGeometryExporter::GetLinearCurveData(const ZILKIdentifier& curve, double* point,
                                                      double* direction) {
  const ZILKCurve3DHandle c = FindCurve(curve);
  if (!c) return zilk_result::kNotFound;
  DefinitionReader reader;
  c->traverse(&reader);
  // Refused before anything is written, so both arrays keep their contents for a curve of another
  // kind.
  if (reader.kind != ZILKCurveType::kLine) return zilk_result::kInvalidValue;
  Put(point, reader.line.rootPoint());
  Put(direction, reader.line.direction());
  return zilk_result::kSuccess;
}

ZILPResult ZILKGkGeometryExporter::GetEllipticalCurveData(const ZILKIdentifier& curve,
                                                          double& radius1, double& radius2,
                                                          double* centre, double* reference,
                                                          double* normal) {
  const ZILKCurve3DHandle c = FindCurve(curve);
  if (!c) return zilk_result::kNotFound;
  DefinitionReader reader;
  c->traverse(&reader);
  if (reader.kind != ZILKCurveType::kEllipse) return zilk_result::kInvalidValue;
  const ZILKEllipseDef3D& e = reader.ellipse;
  radius1 = e.majorRadius();
  radius2 = e.minorRadius();
  Put(centre, e.center());
  ZILKPoint3D axis = e.majorAxis();
  const double length = axis.Length();
  // The reference goes out as a unit vector: (3, 0, 4) has length 5 and becomes (0.6, 0, 0.8). The
  // size is not lost, as the radii are handed over on their own. A zero axis stays zero instead of
  // being divided by its length.
  if (length > 0.0) axis = ZILKPoint3D(axis.x() / length, axis.y() / length, axis.z() / length);
  Put(reference, axis);
  Put(normal, e.normal());
  return zilk_result::kSuccess;
}

namespace {

// Fills the exporter arrays from a B-spline definition: poles (dimension values each), weights
// only when rational, distinct knots with multiplicities, closure.
template <class Def, class MakeArray>
void FillNurbs(const Def& def, int dimension, MakeArray make, int& degree, int& numberOfPoints,
               double*& points, int& numberOfKnots, double*& knots, int*& multiplicities,
               double*& weights, int& closure) {
  const int n = def.numPoles();
  degree = def.degree();
  numberOfPoints = n;
  // The first argument of make carries only the element type; its value is not used. Coordinates
  // lie pole after pole, so with dimension 3 the y of pole 2 is at 3 * 2 + 1 = 7.
  points = make(double(), n * dimension);
  // Null weights are how a reader learns that the curve is not rational.
  weights = def.isRational() ? make(double(), n) : nullptr;
  for (int i = 0; i < n; ++i) {
    const auto coords = def.pole(i).GetCoords();
    for (int k = 0; k < dimension; ++k) points[dimension * i + k] = coords[k];
    if (weights) weights[i] = def.pole(i).GetWeight();
  }
  std::vector<double> values;
  std::vector<int> mults;
  // Repeated knots are folded: 0 0 0 0 1 1 1 1 gives the values 0 and 1 with multiplicities 4 and
  // 4. numberOfKnots is then 2, not 8.
  def.knots().breakMultList(values, mults);
  numberOfKnots = static_cast<int>(values.size());
  knots = make(double(), numberOfKnots);
  multiplicities = make(int(), numberOfKnots);
  for (int i = 0; i < numberOfKnots; ++i) {
    knots[i] = values[static_cast<size_t>(i)];
    multiplicities[i] = mults[static_cast<size_t>(i)];
  }
  // A single pole would be compared with itself and count as closed, hence n > 1. Otherwise the
  // first and last pole must agree in each coordinate; the loop stops at the first one that
  // differs.
  bool closed = n > 1;
  for (int k = 0; closed && k < dimension; ++k) {
    closed = std::fabs(points[k] - points[dimension * (n - 1) + k]) <= 1e-12;
  }
  // Periodic is tested first, so a periodic curve is reported as such whether or not its end poles
  // coincide.
  closure = def.isPeriodic() ? ZILKGeometryExporter::ZILKClosurePeriodic
            : closed         ? ZILKGeometryExporter::ZILKClosureClosed
                             : ZILKGeometryExporter::ZILKClosureOpen;
}

}  // namespace

ZILPResult ZILKGkGeometryExporter::GetNurbsCurveData(const ZILKIdentifier& curve, int& degree,
                                                     int& numberOfPoints, double*& points,
                                                     int& numberOfKnots, double*& knots,
                                                     int*& multiplicities, double*& weights,
                                                     int& closure) {
  const ZILKCurve3DHandle c = FindCurve(curve);
  if (!c) return zilk_result::kNotFound;
  const ZILKBSplineDef3D def = c->bspline();
  // Checked before the first array is made, so a failed call leaves nothing for the reader to give
  // back.
  if (def.isEmpty()) return zilk_result::kFailure;
  // Ties the free function FillNurbs to this exporter's list of arrays. zero is taken by value, so
  // decltype gives plain double or int.
  auto make = [this](auto zero, int n) { return NewArray<decltype(zero)>(n); };
  FillNurbs(def, 3, make, degree, numberOfPoints, points, numberOfKnots, knots, multiplicities,
            weights, closure);
  return zilk_result::kSuccess;
}

ZILPResult ZILKGkGeometryExporter::DeleteNurbsCurveData(double*& points, double*& knots,
                                                        int*& multiplicities, double*& weights) {
  return DeleteArrays(points, knots, multiplicities, weights);
}

ZILPResult ZILKGkGeometryExporter::GetPCurveType(const ZILKIdentifier& pcurve, int& kind) {
  if (FindPCurve(pcurve).get() == nullptr) return zilk_result::kNotFound;
  kind = ZILKPCurveBSpline;  // every 2D curve is handed out in its B-spline form
  return zilk_result::kSuccess;
}

ZILPResult ZILKGkGeometryExporter::GetPCurveParameterization(const ZILKIdentifier& pcurve,
                                                             double& scale, double& shift,
                                                             bool& forward) {
  if (FindPCurve(pcurve).get() == nullptr) return zilk_result::kNotFound;
  scale = 1.0;  // the B-spline form is in the curve's own parameter
  shift = 0.0;
  forward = true;
  return zilk_result::kSuccess;
}

ZILPResult ZILKGkGeometryExporter::GetNurbsPCurveData(const ZILKIdentifier& pcurve, int& degree,
                                                      int& numberOfPoints, double*& points,
                                                      int& numberOfKnots, double*& knots,
                                                      int*& multiplicities, double*& weights,
                                                      int& closure) {
  const ZILKCurve2DHandle c = FindPCurve(pcurve);
  if (!c) return zilk_result::kNotFound;
  const ZILKBSplineDef2D def = c->bspline();
  if (def.isEmpty()) return zilk_result::kFailure;
  auto make = [this](auto zero, int n) { return NewArray<decltype(zero)>(n); };
  // Two values for each pole here, so pole i starts at points[2 * i].
  FillNurbs(def, 2, make, degree, numberOfPoints, points, numberOfKnots, knots, multiplicities,
            weights, closure);
  return zilk_result::kSuccess;
}

ZILPResult ZILKGkGeometryExporter::DeleteNurbsPCurveData(double*& points, double*& knots,
                                                         int*& multiplicities, double*& weights) {
  return DeleteArrays(points, knots, multiplicities, weights);
}

ZILPResult ZILKGkGeometryExporter::GetSurfaceType(const ZILKIdentifier& surface, int& kind) {
  const Gk_Surface3Handle s = FindSurface(surface);
  if (!s) return zilk_result::kNotFound;
  // ReadData uses the same reading of the surface, so the kind reported here is the one the data
  // methods below accept.
  kind = ReadGkSurfaceData(*s).kind;
  return zilk_result::kSuccess;
}

ZILPResult ZILKGkGeometryExporter::GetSurfaceParameterization(const ZILKIdentifier& surface,
                                                              double* coefficients, bool& forward) {
  const Gk_Surface3Handle s = FindSurface(surface);
  if (!s) return zilk_result::kNotFound;
  const ZILKGkSurfaceData data = ReadGkSurfaceData(*s);
  // Surface parameters back to the definition's, then on to the data's.
  Gk_BiLinMap map;
  // A map without an inverse ends the call before the coefficients or the flag are written.
  if (!data.surfaceMap.tryInverse(map)) return zilk_result::kInvalidValue;
  map.compose(data.toData, false);
  for (int i = 0; i < 3; ++i) {
    // The caller's array needs six places: the first three are the coefficients for u, the last
    // three those for v.
    coefficients[i] = map.uMap()[i];
    coefficients[3 + i] = map.vMap()[i];
  }
  // The surface's normal is its base's, turned around when the surface's sense is false. The
  // base's normal is d/du x d/dv of the base's own parameters: the definition's when the forward
  // flag handed over agrees with the orientation of the map from the definition's parameters to
  // the base's, which is the traversal's map with the surface's own map taken off (a kernel
  // cylinder runs v against its definition, a kernel cone u: their normal is the definition's
  // turned around). The data's normal S_a x S_b is the definition's when the map to the data
  // keeps the orientation.
  const bool baseMapForward = data.surfaceMap.isForward() == s->getMap().isForward();
  const bool baseAlongDefinition = data.definitionForward == baseMapForward;
  // Comparing two flags with == works like multiplying signs: one reversal turns the normal, two
  // cancel out. Say the base runs against the definition. With sense true the surface does too,
  // and forward is false if toData keeps the orientation. With sense false the two reversals
  // cancel and forward is true.
  const bool surfaceAlongDefinition = data.sense == baseAlongDefinition;
  forward = surfaceAlongDefinition == data.toData.isForward();
  return zilk_result::kSuccess;
}

namespace {

void Put3(double* out, const ZILKPoint3D& p) {
  out[0] = p.x();
  out[1] = p.y();
  out[2] = p.z();
}

}  // namespace

// Takes two kinds because cylinders and cones share one data call; the others pass their kind
// twice. data is filled even when the kind does not fit, so callers return on failure before they
// copy from it.
ZILPResult ZILKGkGeometryExporter::ReadData(const ZILKIdentifier& surface, int kind1, int kind2,
                                            ZILKGkSurfaceData& data) const {
  const Gk_Surface3Handle s = FindSurface(surface);
  if (!s) return zilk_result::kNotFound;
  data = ReadGkSurfaceData(*s);
  // A surface of another kind has no such data.
  return data.kind == kind1 || data.kind == kind2 ? zilk_result::kSuccess
                                                  : zilk_result::kInvalidValue;
}

ZILPResult ZILKGkGeometryExporter::GetPlanarSurfaceData(const ZILKIdentifier& surface,
                                                        double* origin, double* direction,
                                                        double* normal) {
  ZILKGkSurfaceData d;
  const ZILPResult result = ReadData(surface, ZILKSurfacePlane, ZILKSurfacePlane, d);
  if (result.IsFailure()) return result;
  Put3(origin, d.origin);
  Put3(direction, d.reference);
  Put3(normal, d.direction);
  return result;
}

ZILPResult ZILKGkGeometryExporter::GetSphericalSurfaceData(const ZILKIdentifier& surface,
                                                           double& radius, double* centre,
                                                           double* direction1, double* direction2) {
  ZILKGkSurfaceData d;
  const ZILPResult result = ReadData(surface, ZILKSurfaceSphere, ZILKSurfaceSphere, d);
  if (result.IsFailure()) return result;
  radius = d.radius;
  Put3(centre, d.origin);
  Put3(direction1, d.reference);
  Put3(direction2, d.direction);
  return result;
}

ZILPResult ZILKGkGeometryExporter::GetConicalSurfaceData(const ZILKIdentifier& surface,
                                                         double& radius, double& semiAngle,
                                                         double& coneIndicator, double* origin,
                                                         double* reference, double* axis) {
  ZILKGkSurfaceData d;
  const ZILPResult result = ReadData(surface, ZILKSurfaceCylinder, ZILKSurfaceCone, d);
  if (result.IsFailure()) return result;
  radius = d.radius;
  // radius2 depends on the kind: it is handed out as the semi-angle here and as the minor radius
  // for a torus.
  semiAngle = d.radius2;
  // The only value that tells a reader which of the two accepted kinds the surface was.
  coneIndicator = d.kind == ZILKSurfaceCone ? 1.0 : 0.0;
  Put3(origin, d.origin);
  Put3(reference, d.reference);
  Put3(axis, d.direction);
  return result;
}

ZILPResult ZILKGkGeometryExporter::GetToroidalSurfaceData(const ZILKIdentifier& surface,
                                                          double& majorRadius, double& minorRadius,
                                                          int& toroidalType, double* centre,
                                                          double* reference, double* normal) {
  ZILKGkSurfaceData d;
  const ZILPResult result = ReadData(surface, ZILKSurfaceTorus, ZILKSurfaceTorus, d);
  if (result.IsFailure()) return result;
  majorRadius = d.radius;
  minorRadius = d.radius2;
  toroidalType = d.toroidalType;
  Put3(centre, d.origin);
  Put3(reference, d.reference);
  Put3(normal, d.direction);
  return result;
}

ZILPResult ZILKGkGeometryExporter::GetRevolvedSurfaceData(const ZILKIdentifier& surface,
                                                          double* axisPoint, double* axisDirection,
                                                          ZILKIdentifier& profile) {
  ZILKGkSurfaceData d;
  ZILPResult result = ReadData(surface, ZILKSurfaceRevolved, ZILKSurfaceRevolved, d);
  if (result.IsFailure()) return result;
  result = AddCurve(d.profile);  // the profile stays readable as long as this exporter
  // A surface without a profile has come back as kNullArgument by now, so the profile can be
  // dereferenced below.
  if (result.IsFailure()) return result;
  Put3(axisPoint, d.origin);
  Put3(axisDirection, d.direction);
  // The pointer is the persistent identifier in disguise, not an address, and must not be
  // dereferenced. PersistentIdOf turns it back into the number when the reader asks about the
  // profile, and the registration above makes sure it is found.
  profile =
      ZILKIdentifier(reinterpret_cast<const void*>(uintptr_t(d.profile->GetPersistentIdentifier())),
                     ZILKGeometryTypeCurve, surface.GetRepresentation(), "ZILKCurve3D");
  return result;
}

ZILPResult ZILKGkGeometryExporter::GetExtrudedSurfaceData(const ZILKIdentifier& surface,
                                                          double* direction,
                                                          ZILKIdentifier& profile) {
  ZILKGkSurfaceData d;
  ZILPResult result = ReadData(surface, ZILKSurfaceExtruded, ZILKSurfaceExtruded, d);
  if (result.IsFailure()) return result;
  // Registered for the same reason as a revolved surface's profile. Repeated calls for the same
  // profile reuse its key, so the map does not grow.
  result = AddCurve(d.profile);
  if (result.IsFailure()) return result;
  Put3(direction, d.direction);
  profile =
      ZILKIdentifier(reinterpret_cast<const void*>(uintptr_t(d.profile->GetPersistentIdentifier())),
                     ZILKGeometryTypeCurve, surface.GetRepresentation(), "ZILKCurve3D");
  return result;
}

ZILPResult ZILKGkGeometryExporter::GetOffsetSurfaceData(const ZILKIdentifier& surface,
                                                        double& distance, ZILKIdentifier& base) {
  ZILKGkSurfaceData d;
  ZILPResult result = ReadData(surface, ZILKSurfaceOffset, ZILKSurfaceOffset, d);
  if (result.IsFailure()) return result;
  // The base must be known here before its identifier goes out, since the reader asks for its type
  // and data next.
  result = AddSurface(d.base);
  if (result.IsFailure()) return result;
  // The offset distance travels in the radius field of the shared data.
  distance = d.radius;
  base = ZILKIdentifier(reinterpret_cast<const void*>(uintptr_t(d.base->GetPersistentIdentifier())),
                        ZILKGeometryTypeSurface, surface.GetRepresentation(), "Gk_Surface3");
  return result;
}

ZILPResult ZILKGkGeometryExporter::GetSurfaceSpan(const ZILKIdentifier& surface, double* u,
                                                  double* v) {
  const Gk_Surface3Handle s = FindSurface(surface);
  if (!s) return zilk_result::kNotFound;
  // The span is passed on as the surface gives it, with no test for infinite ends.
  // GetNurbsSurfaceData makes that test itself.
  s->GetSpan().GetDoubles(u, v);
  return zilk_result::kSuccess;
}

ZILPResult ZILKGkGeometryExporter::GetNurbsSurfaceData(
    const ZILKIdentifier& surface, int& uDegree, int& vDegree, int& numberOfRows, int& pointsPerRow,
    double*& points, double*& weights, int& numberOfUKnots, double*& uKnots, int*& uMultiplicities,
    int& numberOfVKnots, double*& vKnots, int*& vMultiplicities, int& uClosure, int& vClosure) {
  const Gk_Surface3Handle s = FindSurface(surface);
  if (!s) return zilk_result::kNotFound;
  // Only B-spline kinds come as nets: the others' data is in other parameters (see the map).
  if (ReadGkSurfaceData(*s).kind != ZILKSurfaceBSpline) return zilk_result::kInvalidValue;
  const Gk_Span span = s->GetSpan();
  // The net is built over this span, so an infinite or collapsed one is refused before the kernel
  // is asked.
  if (!span.isFinite() || span.isDegenerate()) return zilk_result::kInvalidValue;
  ZILPResult err;
  const ZILKBSplineNetDef3D net = s->bspline(span, 1e-6, &err);
  // The conversion's own error goes to the caller first; the test for an empty net covers a
  // conversion that reported none.
  if (err.IsFailure()) return err;
  if (net.isEmpty()) return zilk_result::kFailure;

  const int rows = net.uSize(), perRow = net.vSize();
  const bool rational = net.isRational();
  double* p = NewArray<double>(3 * rows * perRow);
  double* w = rational ? NewArray<double>(rows * perRow) : nullptr;
  for (int i = 0; i < rows; ++i) {
    for (int j = 0; j < perRow; ++j) {
      const ZILKWeightPoint3D& pole = net.controlPoint(i, j);
      const ZILKPoint3D c = pole.GetCoords();
      // v runs fastest. With 4 rows of 3 poles, pole (2, 1) has k = 2 * 3 + 1 = 7: its coordinates
      // are at p[21] to p[23] and its weight at w[7].
      const int k = i * perRow + j;
      p[3 * k] = c.x();
      p[3 * k + 1] = c.y();
      p[3 * k + 2] = c.z();
      if (w) w[k] = pole.GetWeight();
    }
  }
  // Writes straight into the caller's outputs, which is fine at this point because no refusal
  // follows any more. Knots are folded into distinct values and multiplicities as for curves.
  auto Knots = [this](const Gk_Partition& partition, int& count, double*& values, int*& mults) {
    std::vector<double> v;
    std::vector<int> m;
    partition.breakMultList(v, m);
    count = static_cast<int>(v.size());
    values = NewArray<double>(count);
    mults = NewArray<int>(count);
    for (int i = 0; i < count; ++i) {
      values[i] = v[static_cast<size_t>(i)];
      mults[i] = m[static_cast<size_t>(i)];
    }
  };
  Knots(net.uKnots(), numberOfUKnots, uKnots, uMultiplicities);
  Knots(net.vKnots(), numberOfVKnots, vKnots, vMultiplicities);
  uDegree = net.uDegree();
  vDegree = net.vDegree();
  numberOfRows = rows;
  pointsPerRow = perRow;
  points = p;
  weights = w;
  // Only periodic and open are told apart here. A net whose opposite edges merely meet is reported
  // as open, while FillNurbs compares the end poles of a curve and can say closed.
  uClosure = net.isUPeriodic() ? ZILKClosurePeriodic : ZILKClosureOpen;
  vClosure = net.isVPeriodic() ? ZILKClosurePeriodic : ZILKClosureOpen;
  return zilk_result::kSuccess;
}

ZILPResult ZILKGkGeometryExporter::DeleteNurbsSurfaceData(double*& points, double*& weights,
                                                          double*& uKnots, int*& uMultiplicities,
                                                          double*& vKnots, int*& vMultiplicities) {
  // DeleteArrays takes four arrays in the curve order, so the weights move to the end and the v
  // knots need a second call.
  ZILPResult result = DeleteArrays(points, uKnots, uMultiplicities, weights);
  double* none = nullptr;
  // none fills both unused places; null is skipped and stays null, so one variable can serve
  // twice. The call runs even when the first one refused an array, and &= keeps that earlier
  // failure in the result.
  result &= DeleteArrays(none, vKnots, vMultiplicities, none);
  return result;
}
