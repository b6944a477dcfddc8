// ZILKPeerGeometryExporter: the answers of the geometry queries from the registry's located
// Open CASCADE geometry, each identifier's form worked out once.
#include "zilkpeer/zilk_peer_geometry_exporter.h"

#include <Precision.hxx>
#include <Standard_Failure.hxx>
#include <TColStd_Array1OfInteger.hxx>
#include <TColStd_Array1OfReal.hxx>
#include <algorithm>
#include <cstdint>
#include <gp_Pnt.hxx>
#include <gp_Pnt2d.hxx>
#include <map>

#include "source/peer_source_forms.h"
#include "source/peer_source_geometry.h"
#include "zilkbase/zilk_message_event.h"

namespace {

// Looks each identifier up in a registry of located geometry, works its form out on the first
// query that needs it and keeps form and result for the later ones. The getters check result and
// kind before writing any output, so a failed query leaves the caller's variables as they were.
// Points, curve domains and surface spans come straight from the registry. B-spline data goes out
// in arrays recorded in arrays_, which the caller gives back through the Delete methods or the
// destructor frees. Swept and offset queries add their profile or base to the same registry and
// return an identifier that can be queried in turn.
void GeoPut(const gp_XYZ& xyz, double* out) {
  out[0] = xyz.X();
  out[1] = xyz.Y();
  out[2] = xyz.Z();
}

// The two overloads let HandOutNurbs serve space curves and parameter-space curves with one body:
// the pole's type picks how many doubles are written.
void GeoPutPole(const gp_Pnt& pole, double* out) {
  GeoPut(pole.XYZ(), out);
}
// Writes two doubles, to match the dimension of 2 that GetNurbsPCurveData passes; a third would
// spill into the next pole, and past the array at the last one.
void GeoPutPole(const gp_Pnt2d& pole, double* out) {
  out[0] = pole.X();
  out[1] = pole.Y();
}

// Tells how a B-spline curve, in space or in a surface's parameters, closes on itself. The test
// compares the first and last poles and evaluates no point of the curve.
template <class BSpline>
int GeoClosure(const BSpline& nurbs) {
  // Asked first because a periodic B-spline does not repeat its first pole at the end: by the
  // distance test below it would usually pass for open.
  if (nurbs->IsPeriodic()) return ZILKGeometryExporter::ZILKClosurePeriodic;
  const auto first = nurbs->Pole(1), last = nurbs->Pole(nurbs->NbPoles());
  // Confusion is 1e-7, so the limit is 1e-10: end poles 1e-11 apart count as closed, a gap of 1e-9
  // as open.
  return first.Distance(last) <= Precision::Confusion() * 1e-3
             ? ZILKGeometryExporter::ZILKClosureClosed
             : ZILKGeometryExporter::ZILKClosureOpen;
}

}  // namespace

// Keeps worked-out forms, one map for each sort of geometry. Entries are never removed or
// replaced, and a std::map does not move its nodes on insertion, so a form pointer handed out
// stays good for as long as this object lives.
struct ZILKPeerGeometryExporter::Forms {
  // The result is stored beside the form so that a failure is remembered like a success and the
  // costly work is not tried again.
  template <class Form>
  struct Worked {
    ZILPResult result;
    // To be read only when result is a success; after a failure it holds whatever the conversion
    // left there.
    Form form;
  };
  // Holds a B-spline and no kind, since parameter-space curves are handed out in that one form.
  struct PCurveForm {
    Handle(Geom2d_BSplineCurve) nurbs;
  };

  // Keeps a reference to the registry, which therefore has to outlive this object.
  explicit Forms(PeerSourceGeometry& registry) : geometry(registry) {}

  // The identifier's form, worked out on the first query; kNotFound when the registry does not
  // name such a geometry, the failure of working it out on every later query too.
  ZILPResult Curve(const ZILKIdentifier& id, const PeerCurveForm*& form) {
    // The registry is asked before the map, and an unknown identifier is not stored: once the
    // registry knows it, the same query can succeed.
    const PeerSourceCurve* entry = geometry.FindCurve(id);
    if (!entry) return zilk_result::kNotFound;
    auto found = curves.find(id.GetEntityValue());
    if (found == curves.end()) {
      Worked<PeerCurveForm> worked;
      worked.result =
          PeerCurveFormOf(entry->curve, entry->first, entry->last, entry->tolerance, worked.form);
      // Sits inside the first-query branch, so a curve is warned of once however often it is asked
      // for. An exact form passes without a word.
      if (worked.result.IsSuccess() && worked.form.approximated) {
        ZILKWarningEvent::Fire(
            "A curve of kind %s is handed out as a B-spline approximated within %g",
            entry->curve->DynamicType()->Name(), worked.form.deviation);
      }
      // Stored whether it succeeded or not. From here on found points at the map's copy, as worked
      // ends with this block.
      found = curves.emplace(id.GetEntityValue(), worked).first;
    }
    // Set after a failed conversion too, so callers have to test the result before they read the
    // form.
    form = &found->second.form;
    return found->second.result;
  }

  // Works like Curve, but with up to two fits, a close one and then one as loose as the edge
  // allows, and with engine exceptions turned into a stored failure.
  ZILPResult PCurve(const ZILKIdentifier& id, const PCurveForm*& form) {
    const PeerSourcePCurve* entry = geometry.FindPCurve(id);
    if (!entry) return zilk_result::kNotFound;
    auto found = pcurves.find(id.GetEntityValue());
    if (found == pcurves.end()) {
      Worked<PCurveForm> worked;
      bool approximated = false;
      try {
        // A curve without an exact form of its own (a circle's rational form runs at another
        // pace than its angle) is fitted as closely as the engine tells points apart: a fit as
        // loose as a wide edge tolerance would let the face it bounds measure other than the
        // source's. Only where no such fit is found does the edge's tolerance bound it.
        const double tolerance = PeerParameterTolerance(entry->surface, entry->tolerance);
        // The smaller of the two bounds, so an edge tighter than Confusion keeps its own. If the
        // edge's tolerance comes to 1e-3 in parameters and Confusion to 1e-7, the first fit is
        // held to 1e-7 and the second to 1e-3.
        const double close = std::min(
            tolerance, PeerParameterTolerance(entry->surface, Precision::Confusion()));
        worked.result = PeerPCurveFormOf(entry->pcurve, entry->first, entry->last, close,
                                         worked.form.nurbs, approximated);
        // When both bounds are equal a second try would only repeat the call that has just failed,
        // so it is left out.
        if (worked.result.IsFailure() && close < tolerance)
          worked.result = PeerPCurveFormOf(entry->pcurve, entry->first, entry->last, tolerance,
                                           worked.form.nurbs, approximated);
      } catch (const Standard_Failure&) {
        // An exception ends as an ordinary failure and is stored below, so later queries get the
        // same answer without running the fit again.
        worked.result = zilk_result::kFailure;
      }
      found = pcurves.emplace(id.GetEntityValue(), worked).first;
    }
    form = &found->second.form;
    return found->second.result;
  }

  // Follows the same steps as Curve. The fit is held to Confusion, as no tolerance of the entry is
  // used here.
  ZILPResult Surface(const ZILKIdentifier& id, const PeerSurfaceForm*& form) {
    const PeerSourceSurface* entry = geometry.FindSurface(id);
    if (!entry) return zilk_result::kNotFound;
    auto found = surfaces.find(id.GetEntityValue());
    if (found == surfaces.end()) {
      Worked<PeerSurfaceForm> worked;
      worked.result = PeerSurfaceFormOf(entry->surface, Precision::Confusion(), worked.form);
      if (worked.result.IsSuccess() && worked.form.approximated) {
        ZILKWarningEvent::Fire(
            "A surface of kind %s is handed out as a B-spline approximated within %g",
            entry->surface->DynamicType()->Name(), worked.form.deviation);
      }
      found = surfaces.emplace(id.GetEntityValue(), worked).first;
    }
    form = &found->second.form;
    return found->second.result;
  }

  // A surface form of one of the kinds asked (kInvalidValue for another kind).
  ZILPResult SurfaceOfKind(const ZILKIdentifier& id, int kind1, int kind2,
                           const PeerSurfaceForm*& form) {
    // The result has to be tested before the kind: for an unknown identifier form is never set and
    // is still the caller's null.
    const ZILPResult result = Surface(id, form);
    if (result.IsFailure()) return result;
    // A caller that accepts a single kind passes it twice; the conical query passes cylinder and
    // cone.
    return form->kind == kind1 || form->kind == kind2 ? zilk_result::kSuccess
                                                      : zilk_result::kInvalidValue;
  }

  // Not owned: it is either the exporter's own registry or the one its creator passed in.
  PeerSourceGeometry& geometry;
  // The keys are bare entity values. With a map for each sort of geometry, a curve and a surface
  // of equal value cannot be taken for each other.
  std::map<uintptr_t, Worked<PeerCurveForm>> curves;
  std::map<uintptr_t, Worked<PCurveForm>> pcurves;
  std::map<uintptr_t, Worked<PeerSurfaceForm>> surfaces;
};

// Makes an exporter with a registry of its own. Members are initialised in the order of their
// declaration, so owned_ has to be declared before forms_ and geometry_, which both read it here.
ZILKPeerGeometryExporter::ZILKPeerGeometryExporter()
    : owned_(std::make_unique<PeerSourceGeometry>()),
      forms_(std::make_unique<Forms>(*owned_)),
      geometry_(owned_.get()) {}

// Works on the caller's registry: owned_ stays empty, and the registry has to outlive the
// exporter. It is not only read, since swept and offset queries add geometry to it.
ZILKPeerGeometryExporter::ZILKPeerGeometryExporter(PeerSourceGeometry& geometry)
    : forms_(std::make_unique<Forms>(geometry)), geometry_(&geometry) {}

// Frees the arrays the caller has not given back; pointers to them are dead once the exporter is
// gone.
ZILKPeerGeometryExporter::~ZILKPeerGeometryExporter() {
  for (const auto& [array, free] : arrays_) free(array);
}

// Makes a zero-filled array and records it in arrays_, which is what later lets DeleteArrays
// accept it. A count of zero or less still gives one element, so a negative number never reaches
// new[].
template <class T>
T* ZILKPeerGeometryExporter::NewArray(int n) {
  T* array = new T[static_cast<size_t>(n > 0 ? n : 1)]();
  // delete[] needs the type the array was made with, and the record holds a plain address. The
  // function stored beside it has T built in, so the destructor can free doubles and ints alike.
  arrays_.emplace(array, [](const void* p) { delete[] static_cast<const T*>(p); });
  return array;
}

// Copies a B-spline curve from the engine's one-based poles and knots into flat zero-based arrays.
// It serves both dimensions; the caller has to pass the one that fits the pole type, 3 for space
// curves and 2 for parameter-space curves.
template <class BSpline>
void ZILKPeerGeometryExporter::HandOutNurbs(const BSpline& nurbs, int dimension, int& degree,
                                            int& numberOfPoints, double*& points,
                                            int& numberOfKnots, double*& knots,
                                            int*& multiplicities, double*& weights, int& closure) {
  // NbKnots counts distinct knots, with repeats told by the multiplicities: a cubic with 4 poles
  // and no inner knot gives 2 knots of multiplicity 4, not 8 knots.
  const int n = nurbs->NbPoles(), k = nurbs->NbKnots();
  double* p = NewArray<double>(dimension * n);
  // A null weights array is how the caller learns that the curve is not rational; DeleteArrays
  // takes the null back without complaint.
  double* w = nurbs->IsRational() ? NewArray<double>(n) : nullptr;
  for (int i = 0; i < n; ++i) {
    // Poles lie one after another: with dimension 3, pole 2 (i = 1) fills doubles 3 to 5.
    GeoPutPole(nurbs->Pole(i + 1), p + dimension * i);
    if (w) w[i] = nurbs->Weight(i + 1);
  }
  double* kv = NewArray<double>(k);
  int* m = NewArray<int>(k);
  for (int i = 0; i < k; ++i) {
    kv[i] = nurbs->Knot(i + 1);
    m[i] = nurbs->Multiplicity(i + 1);
  }
  // The outputs are set after the last allocation. If one throws, the caller's variables are
  // unchanged and the arrays already made are still on record for the destructor.
  degree = nurbs->Degree();
  numberOfPoints = n;
  points = p;
  numberOfKnots = k;
  knots = kv;
  multiplicities = m;
  weights = w;
  closure = GeoClosure(nurbs);
}

// Frees up to four arrays, each on its own: a refused one does not keep the others from being
// freed. Null is skipped, so giving back the same variables twice succeeds.
ZILPResult ZILKPeerGeometryExporter::DeleteArrays(double*& a, double*& b, int*& c, double*& d) {
  // Only arrays this exporter made are freed: anything else is refused and left alone.
  ZILPResult result;
  // The element type is deduced for each call, so delete[] below runs on double or int as the
  // caller's variable says.
  auto Free = [&](auto*& array) {
    if (array == nullptr) return;
    // Erasing does two jobs: its count tells whether the array is on record, and the removal keeps
    // the destructor from freeing it a second time.
    if (arrays_.erase(array) == 0) {
      result &= zilk_result::kInvalidValue;
      return;
    }
    delete[] array;
    // Clears the caller's own variable, which turns a repeated call into the null case above.
    array = nullptr;
  };
  Free(a);
  Free(b);
  Free(c);
  Free(d);
  return result;
}

ZILPResult ZILKPeerGeometryExporter::GetCartesianPointData(const ZILKIdentifier& point, double& x,
                                                           double& y, double& z) {
  const PeerSourcePoint* entry = geometry_->FindPoint(point);
  if (!entry) return zilk_result::kNotFound;
  x = entry->point.X();
  y = entry->point.Y();
  z = entry->point.Z();
  return zilk_result::kSuccess;
}

// Gives the kind of the worked-out form, which need not be the source curve's own type. It decides
// which data getter will answer; the others return kInvalidValue.
ZILPResult ZILKPeerGeometryExporter::GetCurveType(const ZILKIdentifier& curve, int& kind) {
  const PeerCurveForm* form = nullptr;
  const ZILPResult result = forms_->Curve(curve, form);
  if (result.IsFailure()) return result;
  kind = form->kind;
  return zilk_result::kSuccess;
}

// Read from the registry without working out a form, so it answers even for a curve whose
// conversion fails.
ZILPResult ZILKPeerGeometryExporter::GetCurveDomain(const ZILKIdentifier& curve, double& low,
                                                    double& high) {
  const PeerSourceCurve* entry = geometry_->FindCurve(curve);
  if (!entry) return zilk_result::kNotFound;
  low = entry->first;
  high = entry->last;
  return zilk_result::kSuccess;
}

// The values are constant, yet the form is still worked out, so an unknown or unconvertible curve
// reports its failure here as in the other queries.
ZILPResult ZILKPeerGeometryExporter::GetCurveParameterization(const ZILKIdentifier& curve,
                                                              double& scale, double& shift,
                                                              bool& forward) {
  const PeerCurveForm* form = nullptr;
  const ZILPResult result = forms_->Curve(curve, form);
  if (result.IsFailure()) return result;
  // Every form keeps the curve's own parameter.
  scale = 1.0;
  shift = 0.0;
  forward = true;
  return zilk_result::kSuccess;
}

// point and direction are the caller's own arrays of at least three doubles; nothing here has to
// be given back.
ZILPResult ZILKPeerGeometryExporter::GetLinearCurveData(const ZILKIdentifier& curve, double* point,
                                                        double* direction) {
  const PeerCurveForm* form = nullptr;
  const ZILPResult result = forms_->Curve(curve, form);
  if (result.IsFailure()) return result;
  if (form->kind != ZILKCurveLine) return zilk_result::kInvalidValue;
  GeoPut(form->point.XYZ(), point);
  GeoPut(form->direction.XYZ(), direction);
  return zilk_result::kSuccess;
}

ZILPResult ZILKPeerGeometryExporter::GetEllipticalCurveData(const ZILKIdentifier& curve,
                                                            double& radius1, double& radius2,
                                                            double* centre, double* reference,
                                                            double* normal) {
  const PeerCurveForm* form = nullptr;
  const ZILPResult result = forms_->Curve(curve, form);
  if (result.IsFailure()) return result;
  // One query serves circles and ellipses, and both radii are filled in either case.
  if (form->kind != ZILKCurveCircle && form->kind != ZILKCurveEllipse) {
    return zilk_result::kInvalidValue;
  }
  radius1 = form->radius1;
  radius2 = form->radius2;
  GeoPut(form->frame.Location().XYZ(), centre);
  GeoPut(form->frame.XDirection().XYZ(), reference);
  GeoPut(form->frame.Direction().XYZ(), normal);
  return zilk_result::kSuccess;
}

// On success the arrays belong to this exporter's record and go back through DeleteNurbsCurveData,
// not through a delete of the caller's.
ZILPResult ZILKPeerGeometryExporter::GetNurbsCurveData(const ZILKIdentifier& curve, int& degree,
                                                       int& numberOfPoints, double*& points,
                                                       int& numberOfKnots, double*& knots,
                                                       int*& multiplicities, double*& weights,
                                                       int& closure) {
  const PeerCurveForm* form = nullptr;
  const ZILPResult result = forms_->Curve(curve, form);
  if (result.IsFailure()) return result;
  if (form->kind != ZILKCurveBSpline) return zilk_result::kInvalidValue;
  HandOutNurbs(form->nurbs, 3, degree, numberOfPoints, points, numberOfKnots, knots, multiplicities,
               weights, closure);
  return zilk_result::kSuccess;
}

ZILPResult ZILKPeerGeometryExporter::DeleteNurbsCurveData(double*& points, double*& knots,
                                                          int*& multiplicities, double*& weights) {
  return DeleteArrays(points, knots, multiplicities, weights);
}

// The kind is fixed, but the conversion runs first: success here means that GetNurbsPCurveData
// will find a B-spline.
ZILPResult ZILKPeerGeometryExporter::GetPCurveType(const ZILKIdentifier& pcurve, int& kind) {
  const Forms::PCurveForm* form = nullptr;
  const ZILPResult result = forms_->PCurve(pcurve, form);
  if (result.IsFailure()) return result;
  kind = ZILKPCurveBSpline;
  return zilk_result::kSuccess;
}

ZILPResult ZILKPeerGeometryExporter::GetPCurveParameterization(const ZILKIdentifier& pcurve,
                                                               double& scale, double& shift,
                                                               bool& forward) {
  const Forms::PCurveForm* form = nullptr;
  const ZILPResult result = forms_->PCurve(pcurve, form);
  if (result.IsFailure()) return result;
  scale = 1.0;  // the B-spline runs over the edge's range in the edge's parameter
  shift = 0.0;
  forward = true;
  return zilk_result::kSuccess;
}

ZILPResult ZILKPeerGeometryExporter::GetNurbsPCurveData(const ZILKIdentifier& pcurve, int& degree,
                                                        int& numberOfPoints, double*& points,
                                                        int& numberOfKnots, double*& knots,
                                                        int*& multiplicities, double*& weights,
                                                        int& closure) {
  const Forms::PCurveForm* form = nullptr;
  const ZILPResult result = forms_->PCurve(pcurve, form);
  if (result.IsFailure()) return result;
  // The 2 goes with the Geom2d poles: u and v lie in pairs, with no third coordinate between them.
  HandOutNurbs(form->nurbs, 2, degree, numberOfPoints, points, numberOfKnots, knots, multiplicities,
               weights, closure);
  return zilk_result::kSuccess;
}

ZILPResult ZILKPeerGeometryExporter::DeleteNurbsPCurveData(double*& points, double*& knots,
                                                           int*& multiplicities, double*& weights) {
  return DeleteArrays(points, knots, multiplicities, weights);
}

ZILPResult ZILKPeerGeometryExporter::GetSurfaceType(const ZILKIdentifier& surface, int& kind) {
  const PeerSurfaceForm* form = nullptr;
  const ZILPResult result = forms_->Surface(surface, form);
  if (result.IsFailure()) return result;
  kind = form->kind;
  return zilk_result::kSuccess;
}

// coefficients takes six doubles in the order that ZILKPeerParametrisation::SurfaceNativeToData
// copies into a ZILKPeerMap2: three for the first parameter, then three for the second.
ZILPResult ZILKPeerGeometryExporter::GetSurfaceParameterization(const ZILKIdentifier& surface,
                                                                double* coefficients,
                                                                bool& forward) {
  const PeerSurfaceForm* form = nullptr;
  const ZILPResult result = forms_->Surface(surface, form);
  if (result.IsFailure()) return result;
  std::copy(form->map, form->map + 6, coefficients);
  forward = form->forward;
  return zilk_result::kSuccess;
}

// Gives the bounds of the registered surface in its own parameters, not those of a face on it.
// Unbounded directions come as the engine's huge numbers: a plane spans -2e100 to 2e100.
ZILPResult ZILKPeerGeometryExporter::GetSurfaceSpan(const ZILKIdentifier& surface, double* u,
                                                    double* v) {
  const PeerSourceSurface* entry = geometry_->FindSurface(surface);
  if (!entry) return zilk_result::kNotFound;
  // Bounds writes into locals, so an exception on the way leaves u and v untouched.
  double u0 = 0.0, u1 = 0.0, v0 = 0.0, v1 = 0.0;
  try {
    entry->surface->Bounds(u0, u1, v0, v1);
  } catch (const Standard_Failure&) {
    return zilk_result::kFailure;
  }
  u[0] = u0;
  u[1] = u1;
  v[0] = v0;
  v[1] = v1;
  return zilk_result::kSuccess;
}

ZILPResult ZILKPeerGeometryExporter::GetPlanarSurfaceData(const ZILKIdentifier& surface,
                                                          double* origin, double* direction,
                                                          double* normal) {
  const PeerSurfaceForm* form = nullptr;
  const ZILPResult result =
      forms_->SurfaceOfKind(surface, ZILKSurfacePlane, ZILKSurfacePlane, form);
  if (result.IsFailure()) return result;
  GeoPut(form->origin.XYZ(), origin);
  GeoPut(form->reference.XYZ(), direction);
  GeoPut(form->normal.XYZ(), normal);
  return zilk_result::kSuccess;
}

ZILPResult ZILKPeerGeometryExporter::GetSphericalSurfaceData(const ZILKIdentifier& surface,
                                                             double& radius, double* centre,
                                                             double* direction1,
                                                             double* direction2) {
  const PeerSurfaceForm* form = nullptr;
  const ZILPResult result =
      forms_->SurfaceOfKind(surface, ZILKSurfaceSphere, ZILKSurfaceSphere, form);
  if (result.IsFailure()) return result;
  radius = form->radius;
  GeoPut(form->origin.XYZ(), centre);
  GeoPut(form->reference.XYZ(), direction1);
  GeoPut(form->normal.XYZ(), direction2);
  return zilk_result::kSuccess;
}

ZILPResult ZILKPeerGeometryExporter::GetConicalSurfaceData(const ZILKIdentifier& surface,
                                                           double& radius, double& semiAngle,
                                                           double& coneIndicator, double* origin,
                                                           double* reference, double* axis) {
  const PeerSurfaceForm* form = nullptr;
  const ZILPResult result =
      forms_->SurfaceOfKind(surface, ZILKSurfaceCylinder, ZILKSurfaceCone, form);
  if (result.IsFailure()) return result;
  radius = form->radius;
  semiAngle = form->semiAngle;
  coneIndicator = form->kind == ZILKSurfaceCone ? 1.0 : 0.0;
  GeoPut(form->origin.XYZ(), origin);
  GeoPut(form->reference.XYZ(), reference);
  GeoPut(form->normal.XYZ(), axis);
  return zilk_result::kSuccess;
}

ZILPResult ZILKPeerGeometryExporter::GetToroidalSurfaceData(const ZILKIdentifier& surface,
                                                            double& majorRadius,
                                                            double& minorRadius, int& toroidalType,
                                                            double* centre, double* reference,
                                                            double* normal) {
  const PeerSurfaceForm* form = nullptr;
  const ZILPResult result =
      forms_->SurfaceOfKind(surface, ZILKSurfaceTorus, ZILKSurfaceTorus, form);
  if (result.IsFailure()) return result;
  majorRadius = form->majorRadius;
  // In a torus form the plain radius is the tube's, and the distance from the axis has its own
  // field.
  minorRadius = form->radius;
  toroidalType = form->toroidalType;
  GeoPut(form->origin.XYZ(), centre);
  GeoPut(form->reference.XYZ(), reference);
  GeoPut(form->normal.XYZ(), normal);
  return zilk_result::kSuccess;
}

namespace {

// A profile is read in its own parameter over its own bounds (a swept surface has no edge range
// of its own); one without finite bounds has only its exact forms.
ZILKIdentifier GeoRegisterProfile(PeerSourceGeometry& geometry,
                                  const Handle(Geom_Curve) & profile) {
  return geometry.AddCurve(profile, profile->FirstParameter(), profile->LastParameter(),
                           Precision::Confusion());
}

}  // namespace

// Besides reading the form it registers the profile curve, so a query can change the registry. The
// identifier returned works with the curve queries of this exporter, because Forms looks in the
// same registry.
ZILPResult ZILKPeerGeometryExporter::GetRevolvedSurfaceData(const ZILKIdentifier& surface,
                                                            double* axisPoint,
                                                            double* axisDirection,
                                                            ZILKIdentifier& profile) {
  const PeerSurfaceForm* form = nullptr;
  const ZILPResult result =
      forms_->SurfaceOfKind(surface, ZILKSurfaceRevolved, ZILKSurfaceRevolved, form);
  if (result.IsFailure()) return result;
  const ZILKIdentifier made = GeoRegisterProfile(*geometry_, form->profile);
  // Tested before the first output is written, so a profile the registry refuses leaves all three
  // outputs alone.
  if (!made.IsValid()) return zilk_result::kFailure;
  GeoPut(form->axis.Location().XYZ(), axisPoint);
  GeoPut(form->axis.Direction().XYZ(), axisDirection);
  profile = made;
  return zilk_result::kSuccess;
}

ZILPResult ZILKPeerGeometryExporter::GetExtrudedSurfaceData(const ZILKIdentifier& surface,
                                                            double* direction,
                                                            ZILKIdentifier& profile) {
  const PeerSurfaceForm* form = nullptr;
  const ZILPResult result =
      forms_->SurfaceOfKind(surface, ZILKSurfaceExtruded, ZILKSurfaceExtruded, form);
  if (result.IsFailure()) return result;
  const ZILKIdentifier made = GeoRegisterProfile(*geometry_, form->profile);
  if (!made.IsValid()) return zilk_result::kFailure;
  // Only the direction of the axis is handed out; an extrusion is settled by its profile and that
  // direction.
  GeoPut(form->axis.Direction().XYZ(), direction);
  profile = made;
  return zilk_result::kSuccess;
}

// Peels off one layer: the base is registered as a surface of its own, and its kind and data come
// from further queries. If the base is again an offset, the caller repeats the step.
ZILPResult ZILKPeerGeometryExporter::GetOffsetSurfaceData(const ZILKIdentifier& surface,
                                                          double& distance, ZILKIdentifier& base) {
  const PeerSurfaceForm* form = nullptr;
  const ZILPResult result =
      forms_->SurfaceOfKind(surface, ZILKSurfaceOffset, ZILKSurfaceOffset, form);
  if (result.IsFailure()) return result;
  const ZILKIdentifier made = geometry_->AddSurface(form->base);
  if (!made.IsValid()) return zilk_result::kFailure;
  distance = form->distance;
  base = made;
  return zilk_result::kSuccess;
}

// Copies the surface into up to seven arrays, to be given back through DeleteNurbsSurfaceData. A
// row follows V: numberOfRows counts the poles along U, pointsPerRow those along V.
ZILPResult ZILKPeerGeometryExporter::GetNurbsSurfaceData(
    const ZILKIdentifier& surface, int& uDegree, int& vDegree, int& numberOfRows, int& pointsPerRow,
    double*& points, double*& weights, int& numberOfUKnots, double*& uKnots, int*& uMultiplicities,
    int& numberOfVKnots, double*& vKnots, int*& vMultiplicities, int& uClosure, int& vClosure) {
  const PeerSurfaceForm* form = nullptr;
  const ZILPResult result =
      forms_->SurfaceOfKind(surface, ZILKSurfaceBSpline, ZILKSurfaceBSpline, form);
  if (result.IsFailure()) return result;
  const Handle(Geom_BSplineSurface)& nurbs = form->nurbs;
  const int rows = nurbs->NbUPoles(), perRow = nurbs->NbVPoles();
  const int nu = nurbs->NbUKnots(), nv = nurbs->NbVKnots();
  // Weights are needed as soon as one direction is rational; otherwise the array is null.
  const bool rational = nurbs->IsURational() || nurbs->IsVRational();
  double* p = NewArray<double>(3 * rows * perRow);
  double* w = rational ? NewArray<double>(rows * perRow) : nullptr;
  for (int i = 0; i < rows; ++i) {
    for (int j = 0; j < perRow; ++j) {
      // V runs fastest. With 2 rows of 3, pole (2, 3) has i = 1 and j = 2, so its index is 1 * 3 +
      // 2 = 5 and it fills doubles 15 to 17; its weight is number 5.
      GeoPut(nurbs->Pole(i + 1, j + 1).XYZ(), p + 3 * (i * perRow + j));
      if (w) w[i * perRow + j] = nurbs->Weight(i + 1, j + 1);
    }
  }
  double* uk = NewArray<double>(nu);
  int* um = NewArray<int>(nu);
  for (int i = 0; i < nu; ++i) {
    uk[i] = nurbs->UKnot(i + 1);
    um[i] = nurbs->UMultiplicity(i + 1);
  }
  double* vk = NewArray<double>(nv);
  int* vm = NewArray<int>(nv);
  for (int i = 0; i < nv; ++i) {
    vk[i] = nurbs->VKnot(i + 1);
    vm[i] = nurbs->VMultiplicity(i + 1);
  }
  uDegree = nurbs->UDegree();
  vDegree = nurbs->VDegree();
  numberOfRows = rows;
  pointsPerRow = perRow;
  points = p;
  weights = w;
  numberOfUKnots = nu;
  uKnots = uk;
  uMultiplicities = um;
  numberOfVKnots = nv;
  vKnots = vk;
  vMultiplicities = vm;
  // Periodic is asked before closed, since a periodic surface is closed as well and would
  // otherwise lose the distinction. Closure is left to the engine here, unlike the pole comparison
  // for curves.
  uClosure = nurbs->IsUPeriodic() ? ZILKClosurePeriodic
             : nurbs->IsUClosed() ? ZILKClosureClosed
                                  : ZILKClosureOpen;
  vClosure = nurbs->IsVPeriodic() ? ZILKClosurePeriodic
             : nurbs->IsVClosed() ? ZILKClosureClosed
                                  : ZILKClosureOpen;
  return zilk_result::kSuccess;
}

ZILPResult ZILKPeerGeometryExporter::DeleteNurbsSurfaceData(double*& points, double*& weights,
                                                            double*& uKnots, int*& uMultiplicities,
                                                            double*& vKnots,
                                                            int*& vMultiplicities) {
  // DeleteArrays has one int slot, so the arrays are split over two calls with one multiplicity
  // array in each. The second call runs even when the first has refused something.
  ZILPResult result = DeleteArrays(points, weights, uMultiplicities, uKnots);
  // Fills the unused double slots of the second call; null is skipped there.
  double* none = nullptr;
  result &= DeleteArrays(vKnots, none, vMultiplicities, none);
  return result;
}
