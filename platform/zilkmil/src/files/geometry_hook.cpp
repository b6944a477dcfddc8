// Geometry records of native files. Each curve, pcurve or surface is written so that reading it
// back gives the very geometry saved, parameter for parameter (a pcurve is only right with its
// surface and its edge's curve when all three keep their parametrisations), and goes through
// validating constructors (bad degrees, knot counts, non-finite numbers and degenerate frames
// are refused there), so that a file can never hold a shape the library would not make.
// Geometry built on other geometry (trimmed curves, offset, swept, spun and blend surfaces)
// carries its bases inline, nested at most kMaxNesting deep.
//
// Layout, after the entity class the part writer has written:
//   curve or surface node: its class, then the values of its record (below);
//   intersection curve or SP-curve: the count and file ids of its surfaces, then a curve node;
//   pcurve: the file id of its surface (0 for none), then a 2D curve node.
// Frames are location, axis, reference direction (9 doubles). B-splines: degree(s), vertex
// counts, vertex dimension, periodic flag(s), knot counts, then vertices, knots and
// multiplicities, every count checked against what the file can still hold.
//
// Record versions: 1 plain curves, surfaces and B-spline pcurves; 2 adds intersection curves,
// SP-curves and 2D lines (as degree-1 B-splines); 3 keeps the engine's own forms: elementary
// surfaces with their frame's handedness and the cone's signed angle (frame, a right-handed flag,
// then radius / radius and angle / major and minor radius), and pcurves as 2D curve nodes (line:
// location, direction; circle and ellipse: location, x and y directions, radii; B-spline;
// trimmed: interval and basis node); 4 adds hyperbolas, parabolas and offset curves in 3D and 2D,
// so that every curve the library holds is written exactly; 5 (written now) lets a pcurve whose
// 2D curve node would repeat an earlier pcurve record's, value for value, write the node code
// kNodeSamePCurve and that record's file id instead. Older records still read.
//
// Every value read is held to the modelling size (core/model_size.h): positions to its cube,
// lengths and parameters to its longest length, and the ends of trimmed
// curves to the cube (3D) or that length (2D); a record beyond it answers 47.
#include "files/geometry_hook.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "core/model_size.h"
#include "occt/conversion.h"
#include "store/geometry_records.h"

namespace zilkmil::files {

using namespace store;

namespace {

constexpr int kMaxNesting = 16;

// Record version 2 adds intersection curves and SP-curves: the file ids of the surfaces they lie
// on, then the exact curve as a node (so that reading gives the same curve, parameter for
// parameter, without recomputing the intersection or the embedding).
constexpr int kSurfaceCurvesSince = 2;
constexpr int kMaxCurveSurfaces = 2;
// Record version 3 keeps elementary surfaces and pcurves in the engine's own forms.
constexpr int kEngineFormsSince = 3;
// Record version 4 adds the curves no entity class names (the library holds them as B-spline
// curves), 3D and 2D, under node codes of their own.
constexpr int kCurveFormsSince = 4;
constexpr int kNodeHyperbola = 401;  // frame, major and minor radius
constexpr int kNodeParabola = 402;   // frame, focal distance
constexpr int kNodeOffset = 403;     // distance, (3D) direction, then the basis node
// Record version 5: a pcurve's 2D curve may be an earlier pcurve record's (its file id follows).
constexpr int kSharedPCurvesSince = 5;
constexpr int kNodeSamePCurve = 404;

bool IsSurfaceCurveClass(int cls) {
  return cls == kClassIntersectionCurve || cls == kClassSPCurve;
}
bool IsElementarySurfaceClass(int cls) {
  return cls == kClassPlane || cls == kClassCylinder || cls == kClassCone || cls == kClassSphere ||
         cls == kClassTorus;
}

// ---- Writing ------------------------------------------------------------------------------------

class NodeWriter {
 public:
  explicit NodeWriter(RecordWriter& out) : out_(out) {}

  void Vector(const ZILKMILVector& v) {
    out_.Double(v.x);
    out_.Double(v.y);
    out_.Double(v.z);
  }
  void Frame(const ZILKMILDualAxisDef& f) {
    Vector(f.location);
    Vector(f.axis);
    Vector(f.ref_direction);
  }
  void Curve(const occt::BSplineCurveData& d) {
    out_.Int(d.def.degree);
    out_.Int(d.def.n_vertices);
    out_.Int(d.def.vertex_dim);
    out_.Int(d.def.is_periodic ? 1 : 0);
    out_.Int(d.def.n_knots);
    for (double v : d.vertex) out_.Double(v);
    for (double k : d.knot) out_.Double(k);
    for (int m : d.knot_mult) out_.Int(m);
  }

  ZILKMILResult CurveNode(const CurveRef& c) {
    const int cls = occt::CurveClass(*c);
    if (cls == kClassBSplineCurve && !occt::HasExactBSplineForm(*c)) return CurveFormNode(c);
    out_.Int(cls);
    switch (cls) {
      case kClassLine: {
        ZILKMILLineDef d;
        if (occt::GetLine(*c, d) != record::Status::kOk) return kResultFailure;
        Vector(d.location);
        Vector(d.direction);
        return kResultOk;
      }
      case kClassCircle: {
        ZILKMILCircleDef d;
        if (occt::GetCircle(*c, d) != record::Status::kOk) return kResultFailure;
        Frame(d.basis);
        out_.Double(d.radius);
        return kResultOk;
      }
      case kClassEllipse: {
        ZILKMILEllipseDef d;
        if (occt::GetEllipse(*c, d) != record::Status::kOk) return kResultFailure;
        Frame(d.basis);
        out_.Double(d.major_radius);
        out_.Double(d.minor_radius);
        return kResultOk;
      }
      case kClassBSplineCurve: {
        occt::BSplineCurveData d;
        if (occt::GetBSplineCurve(*c, d) != record::Status::kOk) return kResultFailure;
        Curve(d);
        return kResultOk;
      }
      case kClassTrimmedCurve: {
        CurveRef basis;
        ZILKMILTrimCurveDef d;
        if (occt::GetTrimCurve(*c, basis, d) != record::Status::kOk) return kResultFailure;
        out_.Double(d.parm_1);
        out_.Double(d.parm_2);
        return CurveNode(basis);
      }
      default:
        return kResultNotImplemented;  // intersection curves and SP-curves have no record yet
    }
  }

  // Hyperbolas, parabolas and offset curves in their own forms (an approximation would come
  // back with another parametrisation).
  ZILKMILResult CurveFormNode(const CurveRef& c) {
    occt::SpaceCurveForm f;
    if (occt::GetSpaceCurveForm(*c, f) != record::Status::kOk) return kResultNotImplemented;
    switch (f.kind) {
      case occt::CurveFormKind::kHyperbola:
        out_.Int(kNodeHyperbola);
        Frame(f.basis);
        out_.Double(f.radius_1);
        out_.Double(f.radius_2);
        return kResultOk;
      case occt::CurveFormKind::kParabola:
        out_.Int(kNodeParabola);
        Frame(f.basis);
        out_.Double(f.radius_1);
        return kResultOk;
      case occt::CurveFormKind::kOffset:
        out_.Int(kNodeOffset);
        out_.Double(f.distance);
        Vector(f.direction);
        return CurveNode(f.offset_basis);
    }
    return kResultNotImplemented;
  }

  void Planar(const double v[2]) {
    out_.Double(v[0]);
    out_.Double(v[1]);
  }
  ZILKMILResult PCurveFormNode(const PCurveRef& p) {
    occt::PlaneCurveForm f;
    if (occt::GetPlaneCurveForm(*p, f) != record::Status::kOk) return kResultNotImplemented;
    switch (f.kind) {
      case occt::CurveFormKind::kHyperbola:
      case occt::CurveFormKind::kParabola:
        out_.Int(f.kind == occt::CurveFormKind::kHyperbola ? kNodeHyperbola : kNodeParabola);
        Planar(f.frame.location);
        Planar(f.frame.x_direction);
        Planar(f.frame.y_direction);
        out_.Double(f.radius_1);
        if (f.kind == occt::CurveFormKind::kHyperbola) out_.Double(f.radius_2);
        return kResultOk;
      case occt::CurveFormKind::kOffset:
        out_.Int(kNodeOffset);
        out_.Double(f.distance);
        return PCurveNode(f.offset_basis);
    }
    return kResultNotImplemented;
  }
  // A pcurve's 2D curve in the engine's own form.
  ZILKMILResult PCurveNode(const PCurveRef& p) {
    occt::PCurveForm f;
    const record::Status st = occt::GetPCurveForm(*p, f);
    if (st == record::Status::kUnsupported) return PCurveFormNode(p);
    if (st != record::Status::kOk) return kResultNotImplemented;
    out_.Int(f.curve_class);
    switch (f.curve_class) {
      case kClassLine:
        Planar(f.conic.location);
        Planar(f.conic.x_direction);
        return kResultOk;
      case kClassCircle:
      case kClassEllipse:
        Planar(f.conic.location);
        Planar(f.conic.x_direction);
        Planar(f.conic.y_direction);
        out_.Double(f.conic.major_radius);
        if (f.curve_class == kClassEllipse) out_.Double(f.conic.minor_radius);
        return kResultOk;
      case kClassBSplineCurve:
        Curve(f.bspline);
        return kResultOk;
      case kClassTrimmedCurve:
        out_.Double(f.low);
        out_.Double(f.high);
        return PCurveNode(f.basis);
      default:
        return kResultFailure;
    }
  }

  ZILKMILResult SurfaceNode(const SurfaceRef& s) {
    const int cls = occt::SurfaceClass(*s);
    out_.Int(cls);
    if (IsElementarySurfaceClass(cls)) {
      occt::ElementarySurfaceData d;
      if (occt::GetElementarySurface(*s, d) != record::Status::kOk || d.surface_class != cls)
        return kResultFailure;
      Frame(d.basis);
      out_.Int(d.right_handed ? 1 : 0);
      if (cls == kClassCylinder || cls == kClassSphere) {
        out_.Double(d.radius_1);
      } else if (cls == kClassCone) {
        out_.Double(d.radius_1);
        out_.Double(d.angle);
      } else if (cls == kClassTorus) {
        out_.Double(d.radius_1);
        out_.Double(d.radius_2);
      }
      return kResultOk;
    }
    switch (cls) {
      case kClassBSplineSurface: {
        occt::BSplineSurfaceData d;
        if (occt::GetBSplineSurface(*s, d, false) != record::Status::kOk) return kResultFailure;
        out_.Int(d.def.u_degree);
        out_.Int(d.def.v_degree);
        out_.Int(d.def.n_u_vertices);
        out_.Int(d.def.n_v_vertices);
        out_.Int(d.def.vertex_dim);
        out_.Int(d.def.is_u_periodic ? 1 : 0);
        out_.Int(d.def.is_v_periodic ? 1 : 0);
        out_.Int(d.def.n_u_knots);
        out_.Int(d.def.n_v_knots);
        for (double v : d.vertex) out_.Double(v);
        for (double k : d.u_knot) out_.Double(k);
        for (double k : d.v_knot) out_.Double(k);
        for (int m : d.u_knot_mult) out_.Int(m);
        for (int m : d.v_knot_mult) out_.Int(m);
        return kResultOk;
      }
      case kClassOffsetSurface: {
        SurfaceRef base;
        ZILKMILOffsetSurfaceDef d;
        if (occt::GetOffset(*s, base, d) != record::Status::kOk) return kResultFailure;
        out_.Double(d.distance);
        return SurfaceNode(base);
      }
      case kClassSweptSurface: {
        CurveRef profile;
        ZILKMILSweptSurfaceDef d;
        if (occt::GetSwept(*s, profile, d) != record::Status::kOk) return kResultFailure;
        Vector(d.direction);
        return CurveNode(profile);
      }
      case kClassSpunSurface: {
        CurveRef profile;
        ZILKMILSpunSurfaceDef d;
        if (occt::GetSpun(*s, profile, d) != record::Status::kOk) return kResultFailure;
        Vector(d.axis_point);
        Vector(d.axis_direction);
        return CurveNode(profile);
      }
      case kClassBlendSurface: {
        SurfaceRef s1, s2;
        CurveRef spine;
        ZILKMILBlendSurfDef d;
        if (occt::GetBlend(*s, s1, s2, spine, d) != record::Status::kOk) return kResultFailure;
        out_.Double(d.range_1);
        out_.Double(d.range_2);
        out_.Double(d.radius_1);
        out_.Double(d.radius_2);
        if (ZILKMILResult r = SurfaceNode(s1)) return r;
        if (ZILKMILResult r = SurfaceNode(s2)) return r;
        return CurveNode(spine);
      }
      default:
        return kResultNotImplemented;
    }
  }

 private:
  RecordWriter& out_;
};

// ---- Reading ------------------------------------------------------------------------------------

// The B-spline definitions a read fills, one of each per thread: reused by every record, their
// arrays grow to the largest curve or surface read instead of being allocated for each record.
// Each use fills and converts one definition before the next node is read.
occt::BSplineCurveData& ScratchCurve() {
  thread_local occt::BSplineCurveData d;
  d.def = ZILKMILBSplCrvDef{};
  return d;
}
occt::BSplineSurfaceData& ScratchSurface() {
  thread_local occt::BSplineSurfaceData d;
  d.def = ZILKMILBSplSrfDef{};
  return d;
}

class NodeReader {
 public:
  NodeReader(RecordReader& in, int version) : in_(in), version_(version) {}

  bool Real(double* v) { return in_.Double(v) && std::isfinite(*v); }
  // A finite value within the limit; beyond it the node is outside the modelling size.
  bool Within(double* v, double limit) {
    if (!Real(v)) return false;
    if (std::fabs(*v) <= limit) return true;
    outside_ = true;
    return false;
  }
  bool Coordinate(double* v) { return Within(v, core::kModelHalfSize); }
  // Lengths and parameters (of curves and of surfaces' parameter planes).
  bool Length(double* v) { return Within(v, core::kModelMaxLength); }
  bool Position(ZILKMILVector* v) {
    return Coordinate(&v->x) && Coordinate(&v->y) && Coordinate(&v->z);
  }
  // Directions are normalised by the engine: only their being finite matters.
  bool Direction(ZILKMILVector* v) { return Real(&v->x) && Real(&v->y) && Real(&v->z); }
  bool Frame(ZILKMILDualAxisDef* f) {
    return Position(&f->location) && Direction(&f->axis) && Direction(&f->ref_direction);
  }
  // True once a value was well-formed but outside the modelling size.
  bool outside() const { return outside_; }
  template <class T>
  bool Flag(T* v) {
    int32_t x = 0;
    if (!in_.Int(&x) || (x != 0 && x != 1)) return false;
    *v = static_cast<T>(x);
    return true;
  }
  bool Small(int* v, int low, int high) {
    int32_t x = 0;
    if (!in_.Int(&x) || x < low || x > high) return false;
    *v = x;
    return true;
  }
  // n reals, the count checked against the file before anything is allocated.
  bool Reals(int64_t n, std::vector<double>* out) {
    if (n < 0 || n > INT32_MAX) return false;
    int32_t count = static_cast<int32_t>(n);
    if (!CountFits(count)) return false;
    out->resize(static_cast<size_t>(n));
    for (double& v : *out)
      if (!Real(&v)) return false;
    return true;
  }
  bool Ints(int n, std::vector<int>* out) {
    if (n < 0 || !CountFits(n)) return false;
    out->resize(static_cast<size_t>(n));
    for (int& v : *out) {
      int32_t x = 0;
      if (!in_.Int(&x)) return false;
      v = x;
    }
    return true;
  }
  // A count of single values fits in what is left (each value takes at least one byte more).
  bool CountFits(int32_t n) const { return static_cast<size_t>(n) <= in_.Remaining(); }

  // A B-spline curve record (3D, or 2D with `planar`).
  bool BSplineCurve(bool planar, occt::BSplineCurveData* d) {
    const int max_dim = planar ? 3 : 4, min_dim = planar ? 2 : 3;
    if (!Small(&d->def.degree, 1, 25) || !Small(&d->def.n_vertices, 2, INT32_MAX - 1) ||
        !Small(&d->def.vertex_dim, min_dim, max_dim) || !Flag(&d->def.is_periodic) ||
        !Small(&d->def.n_knots, 2, INT32_MAX - 1))
      return false;
    d->def.is_rational = d->def.vertex_dim == max_dim ? 1 : 0;
    if (!Reals(static_cast<int64_t>(d->def.n_vertices) * d->def.vertex_dim, &d->vertex) ||
        !Reals(d->def.n_knots, &d->knot) || !Ints(d->def.n_knots, &d->knot_mult))
      return false;
    if (!Poles(d->vertex, d->def.vertex_dim, d->def.is_rational != 0,
               planar ? core::kModelMaxLength : core::kModelHalfSize) ||
        !Knots(d->knot))
      return false;
    d->def.vertex = d->vertex.data();
    d->def.knot = d->knot.data();
    d->def.knot_mult = d->knot_mult.data();
    return true;
  }
  // The poles of homogeneous vertices (the last value of a rational one its weight) lie within
  // the limit: positions for 3D curves and surfaces, parameters for pcurves.
  bool Poles(const std::vector<double>& vertex, int dim, bool rational, double limit) {
    for (size_t i = 0; i + static_cast<size_t>(dim) <= vertex.size(); i += dim) {
      const double w = rational ? vertex[i + dim - 1] : 1.0;
      if (!(w > 0.0)) return false;  // the engine refuses it too
      for (int k = 0; k < (rational ? dim - 1 : dim); ++k) {
        const double pole = vertex[i + k] / w;
        if (!std::isfinite(pole) || std::fabs(pole) > limit) {
          outside_ = true;
          return false;
        }
      }
    }
    return true;
  }
  bool Knots(const std::vector<double>& knots) {
    for (double k : knots)
      if (std::fabs(k) > core::kModelMaxLength) {
        outside_ = true;
        return false;
      }
    return true;
  }

  ZILKMILResult CurveNode(int depth, CurveRef* out) {
    if (depth > kMaxNesting) return kResultFileCorrupt;
    int32_t cls = 0;
    if (!in_.Int(&cls)) return kResultFileCorrupt;
    record::Status st = record::Status::kBadArgument;
    switch (cls) {
      case kClassLine: {
        ZILKMILLineDef d;
        if (!Position(&d.location) || !Direction(&d.direction)) return kResultFileCorrupt;
        st = occt::MakeLine(d, *out);
        break;
      }
      case kClassCircle: {
        ZILKMILCircleDef d;
        if (!Frame(&d.basis) || !Length(&d.radius)) return kResultFileCorrupt;
        st = occt::MakeCircle(d, *out);
        break;
      }
      case kClassEllipse: {
        ZILKMILEllipseDef d;
        if (!Frame(&d.basis) || !Length(&d.major_radius) || !Length(&d.minor_radius))
          return kResultFileCorrupt;
        st = occt::MakeEllipse(d, *out);
        break;
      }
      case kClassBSplineCurve: {
        occt::BSplineCurveData& d = ScratchCurve();
        if (!BSplineCurve(false, &d)) return kResultFileCorrupt;
        st = occt::MakeBSplineCurve(d.def, *out);
        break;
      }
      case kClassTrimmedCurve: {
        double low = 0, high = 0;
        CurveRef basis;
        if (!Length(&low) || !Length(&high)) return kResultFileCorrupt;
        if (ZILKMILResult r = CurveNode(depth + 1, &basis)) return r;
        st = occt::MakeTrimCurve(basis, low, high, *out);
        // A bounded curve ends inside the modelling size (a hyperbola grows fast).
        if (st == record::Status::kOk && *out && !occt::EndsWithin(**out, core::kModelHalfSize)) {
          outside_ = true;
          return kResultFileCorrupt;
        }
        break;
      }
      case kNodeHyperbola:
      case kNodeParabola: {
        if (version_ < kCurveFormsSince) return kResultFileCorrupt;
        occt::SpaceCurveForm f;
        f.kind = cls == kNodeHyperbola ? occt::CurveFormKind::kHyperbola
                                       : occt::CurveFormKind::kParabola;
        if (!Frame(&f.basis) || !Length(&f.radius_1)) return kResultFileCorrupt;
        if (cls == kNodeHyperbola && !Length(&f.radius_2)) return kResultFileCorrupt;
        st = occt::MakeSpaceCurve(f, *out);
        break;
      }
      case kNodeOffset: {
        if (version_ < kCurveFormsSince) return kResultFileCorrupt;
        occt::SpaceCurveForm f;
        f.kind = occt::CurveFormKind::kOffset;
        if (!Length(&f.distance) || !Direction(&f.direction)) return kResultFileCorrupt;
        if (ZILKMILResult r = CurveNode(depth + 1, &f.offset_basis)) return r;
        st = occt::MakeSpaceCurve(f, *out);
        break;
      }
      default:
        return kResultFileCorrupt;
    }
    return st == record::Status::kOk && *out ? kResultOk : kResultFileCorrupt;
  }

  bool Planar(double v[2]) { return Length(&v[0]) && Length(&v[1]); }
  // A pcurve's 2D curve node (record version 3 on).
  ZILKMILResult PCurveNode(int depth, PCurveRef* out) {
    int32_t cls = 0;
    if (!in_.Int(&cls)) return kResultFileCorrupt;
    return PCurveNodeOf(cls, depth, out);
  }
  // The rest of a 2D curve node whose code `cls` is read.
  ZILKMILResult PCurveNodeOf(int32_t cls, int depth, PCurveRef* out) {
    if (depth > kMaxNesting) return kResultFileCorrupt;
    record::Status st = record::Status::kBadArgument;
    switch (cls) {
      case kClassLine:
      case kClassCircle:
      case kClassEllipse: {
        occt::PlanarConicData d;
        d.curve_class = cls;
        if (!Planar(d.location) || !Planar(d.x_direction)) return kResultFileCorrupt;
        if (cls != kClassLine && (!Planar(d.y_direction) || !Length(&d.major_radius)))
          return kResultFileCorrupt;
        if (cls == kClassEllipse && !Length(&d.minor_radius)) return kResultFileCorrupt;
        st = occt::MakePlanarConic(d, *out);
        break;
      }
      case kClassBSplineCurve: {
        occt::BSplineCurveData& d = ScratchCurve();
        if (!BSplineCurve(true, &d)) return kResultFileCorrupt;
        st = occt::MakeBSplinePCurve(d.def, *out);
        break;
      }
      case kClassTrimmedCurve: {
        double low = 0, high = 0;
        PCurveRef basis;
        if (!Length(&low) || !Length(&high)) return kResultFileCorrupt;
        if (ZILKMILResult r = PCurveNode(depth + 1, &basis)) return r;
        st = occt::MakeTrimPCurve(basis, low, high, *out);
        if (st == record::Status::kOk && *out && !occt::EndsWithin(**out, core::kModelMaxLength)) {
          outside_ = true;
          return kResultFileCorrupt;
        }
        break;
      }
      case kNodeHyperbola:
      case kNodeParabola: {
        if (version_ < kCurveFormsSince) return kResultFileCorrupt;
        occt::PlaneCurveForm f;
        f.kind = cls == kNodeHyperbola ? occt::CurveFormKind::kHyperbola
                                       : occt::CurveFormKind::kParabola;
        if (!Planar(f.frame.location) || !Planar(f.frame.x_direction) ||
            !Planar(f.frame.y_direction) || !Length(&f.radius_1))
          return kResultFileCorrupt;
        if (cls == kNodeHyperbola && !Length(&f.radius_2)) return kResultFileCorrupt;
        st = occt::MakePlaneCurve(f, *out);
        break;
      }
      case kNodeOffset: {
        if (version_ < kCurveFormsSince) return kResultFileCorrupt;
        occt::PlaneCurveForm f;
        f.kind = occt::CurveFormKind::kOffset;
        if (!Length(&f.distance)) return kResultFileCorrupt;
        if (ZILKMILResult r = PCurveNode(depth + 1, &f.offset_basis)) return r;
        st = occt::MakePlaneCurve(f, *out);
        break;
      }
      default:
        return kResultFileCorrupt;
    }
    return st == record::Status::kOk && *out ? kResultOk : kResultFileCorrupt;
  }

  // An elementary surface in the engine's own form (record version 3 on).
  ZILKMILResult ElementarySurface(int cls, SurfaceRef* out) {
    occt::ElementarySurfaceData d;
    d.surface_class = cls;
    if (!Frame(&d.basis) || !Flag(&d.right_handed)) return kResultFileCorrupt;
    if (cls != kClassPlane && !Length(&d.radius_1)) return kResultFileCorrupt;
    if (cls == kClassCone && !Real(&d.angle)) return kResultFileCorrupt;
    if (cls == kClassTorus && !Length(&d.radius_2)) return kResultFileCorrupt;
    const record::Status st = occt::MakeElementarySurface(d, *out);
    return st == record::Status::kOk && *out ? kResultOk : kResultFileCorrupt;
  }

  ZILKMILResult SurfaceNode(int depth, SurfaceRef* out) {
    if (depth > kMaxNesting) return kResultFileCorrupt;
    int32_t cls = 0;
    if (!in_.Int(&cls)) return kResultFileCorrupt;
    if (version_ >= kEngineFormsSince && IsElementarySurfaceClass(cls))
      return ElementarySurface(cls, out);
    record::Status st = record::Status::kBadArgument;
    switch (cls) {
      case kClassPlane: {
        ZILKMILPlaneDef d;
        if (!Frame(&d.basis)) return kResultFileCorrupt;
        st = occt::MakePlane(d, *out);
        break;
      }
      case kClassCylinder: {
        ZILKMILCylinderDef d;
        if (!Frame(&d.basis) || !Length(&d.radius)) return kResultFileCorrupt;
        st = occt::MakeCylinder(d, *out);
        break;
      }
      case kClassCone: {
        ZILKMILConeDef d;
        if (!Frame(&d.basis) || !Length(&d.radius) || !Real(&d.half_angle))
          return kResultFileCorrupt;
        st = occt::MakeCone(d, *out);
        break;
      }
      case kClassSphere: {
        ZILKMILSphereDef d;
        if (!Frame(&d.basis) || !Length(&d.radius)) return kResultFileCorrupt;
        st = occt::MakeSphere(d, *out);
        break;
      }
      case kClassTorus: {
        ZILKMILTorusDef d;
        if (!Frame(&d.basis) || !Length(&d.major_radius) || !Length(&d.minor_radius))
          return kResultFileCorrupt;
        st = occt::MakeTorus(d, *out);
        break;
      }
      case kClassBSplineSurface: {
        occt::BSplineSurfaceData& d = ScratchSurface();
        ZILKMILBSplSrfDef& def = d.def;
        if (!Small(&def.u_degree, 1, 25) || !Small(&def.v_degree, 1, 25) ||
            !Small(&def.n_u_vertices, 2, INT32_MAX - 1) ||
            !Small(&def.n_v_vertices, 2, INT32_MAX - 1) || !Small(&def.vertex_dim, 3, 4) ||
            !Flag(&def.is_u_periodic) || !Flag(&def.is_v_periodic) ||
            !Small(&def.n_u_knots, 2, INT32_MAX - 1) || !Small(&def.n_v_knots, 2, INT32_MAX - 1))
          return kResultFileCorrupt;
        def.is_rational = def.vertex_dim == 4 ? 1 : 0;
        const int64_t n_values =
            static_cast<int64_t>(def.n_u_vertices) * def.n_v_vertices * def.vertex_dim;
        if (!Reals(n_values, &d.vertex) || !Reals(def.n_u_knots, &d.u_knot) ||
            !Reals(def.n_v_knots, &d.v_knot) || !Ints(def.n_u_knots, &d.u_knot_mult) ||
            !Ints(def.n_v_knots, &d.v_knot_mult) ||
            !Poles(d.vertex, def.vertex_dim, def.is_rational != 0, core::kModelHalfSize) ||
            !Knots(d.u_knot) || !Knots(d.v_knot))
          return kResultFileCorrupt;
        def.vertex = d.vertex.data();
        def.u_knot = d.u_knot.data();
        def.v_knot = d.v_knot.data();
        def.u_knot_mult = d.u_knot_mult.data();
        def.v_knot_mult = d.v_knot_mult.data();
        st = occt::MakeBSplineSurface(def, *out);
        break;
      }
      case kClassOffsetSurface: {
        ZILKMILOffsetSurfaceDef d;
        SurfaceRef base;
        if (!Length(&d.distance)) return kResultFileCorrupt;
        if (ZILKMILResult r = SurfaceNode(depth + 1, &base)) return r;
        st = occt::MakeOffset(d, base, *out);
        break;
      }
      case kClassSweptSurface: {
        ZILKMILSweptSurfaceDef d;
        CurveRef profile;
        if (!Direction(&d.direction)) return kResultFileCorrupt;
        if (ZILKMILResult r = CurveNode(depth + 1, &profile)) return r;
        st = occt::MakeSwept(d, profile, *out);
        break;
      }
      case kClassSpunSurface: {
        ZILKMILSpunSurfaceDef d;
        CurveRef profile;
        if (!Position(&d.axis_point) || !Direction(&d.axis_direction)) return kResultFileCorrupt;
        if (ZILKMILResult r = CurveNode(depth + 1, &profile)) return r;
        st = occt::MakeSpun(d, profile, *out);
        break;
      }
      case kClassBlendSurface: {
        ZILKMILBlendSurfDef d;
        SurfaceRef s1, s2;
        CurveRef spine;
        if (!Length(&d.range_1) || !Length(&d.range_2) || !Length(&d.radius_1) ||
            !Length(&d.radius_2))
          return kResultFileCorrupt;
        if (ZILKMILResult r = SurfaceNode(depth + 1, &s1)) return r;
        if (ZILKMILResult r = SurfaceNode(depth + 1, &s2)) return r;
        if (ZILKMILResult r = CurveNode(depth + 1, &spine)) return r;
        st = occt::MakeBlend(d, s1, s2, spine, *out);
        break;
      }
      default:
        return kResultFileCorrupt;
    }
    return st == record::Status::kOk && *out ? kResultOk : kResultFileCorrupt;
  }

 private:
  RecordReader& in_;
  int version_;
  bool outside_ = false;
};

}  // namespace

ZILKMILResult WriteGeometryValues(const Store& store, int tag, const FileIds& ids,
                                  WrittenPCurves& pcurves, RecordWriter& writer) {
  NodeWriter out(writer);
  if (const Curve* c = store.Get<Curve>(tag)) {
    if (!c->geom) return kResultFailure;
    if (IsSurfaceCurveClass(c->entity_class())) {
      std::vector<int> surfaces;
      for (int b : c->bases)
        if (store.Get<Surface>(b) && ids.IdOf(b) && surfaces.size() < kMaxCurveSurfaces)
          surfaces.push_back(ids.IdOf(b));
      writer.Int(static_cast<int32_t>(surfaces.size()));
      for (int id : surfaces) writer.Int(id);
    }
    return out.CurveNode(c->geom);
  }
  if (const Surface* s = store.Get<Surface>(tag)) {
    if (!s->geom) return kResultFailure;
    return out.SurfaceNode(s->geom);
  }
  if (const PCurve* p = store.Get<PCurve>(tag)) {
    if (!p->geom) return kResultFailure;
    writer.Int(p->surface ? ids.IdOf(p->surface) : 0);
    const size_t node = writer.Mark();
    if (ZILKMILResult r = out.PCurveNode(p->geom)) return r;
    if (const int first = pcurves.FirstWith(writer.Since(node), ids.IdOf(tag))) {
      writer.Truncate(node);
      writer.Int(kNodeSamePCurve);
      writer.Int(first);
    }
    return kResultOk;
  }
  return kResultFailure;
}

int WrittenPCurves::FirstWith(std::string_view values, int id) {
  const auto [at, added] = first_.try_emplace(std::string(values), id);
  return added ? 0 : at->second;
}

namespace {
// The 2D curve of the earlier pcurve record that a kNodeSamePCurve node names.
ZILKMILResult SamePCurve(RecordReader& reader, const ReadRecords& earlier, PCurveRef* out) {
  int32_t id = 0;
  if (!reader.Int(&id)) return kResultFileCorrupt;
  const Entity* e = earlier.Find(id);
  const PCurve* p =
      e && e->entity_class() == kClassPCurve ? static_cast<const PCurve*>(e) : nullptr;
  if (!p || !p->geom) return kResultFileCorrupt;
  *out = p->geom;  // immutable: both records hold the one curve
  return kResultOk;
}

ZILKMILResult ReadValues(NodeReader& in, RecordReader& reader, int entity_class, int record_version,
                         const ReadRecords& earlier, std::unique_ptr<Entity>* record) {
  if (entity_class == kClassPCurve) {
    int32_t surface = 0;
    if (!reader.Int(&surface) || surface < 0) return kResultFileCorrupt;
    auto p = std::make_unique<PCurve>();
    if (record_version >= kSharedPCurvesSince) {
      int32_t node = 0;
      if (!reader.Int(&node)) return kResultFileCorrupt;
      const ZILKMILResult r = node == kNodeSamePCurve ? SamePCurve(reader, earlier, &p->geom)
                                                      : in.PCurveNodeOf(node, 0, &p->geom);
      if (r) return r;
    } else if (record_version >= kEngineFormsSince) {
      if (ZILKMILResult r = in.PCurveNode(0, &p->geom)) return r;
    } else {
      // Older records hold a pcurve as a 2D B-spline.
      occt::BSplineCurveData& d = ScratchCurve();
      if (!in.BSplineCurve(true, &d) ||
          occt::MakeBSplinePCurve(d.def, p->geom) != record::Status::kOk || !p->geom)
        return kResultFileCorrupt;
    }
    p->surface = surface;
    *record = std::move(p);
    return kResultOk;
  }
  if (IsCurveClass(entity_class)) {
    std::vector<int> surfaces;
    const bool on_surfaces = IsSurfaceCurveClass(entity_class);
    if (on_surfaces) {
      int32_t n = 0;
      if (record_version < kSurfaceCurvesSince || !reader.Int(&n) || n < 0 || n > kMaxCurveSurfaces)
        return kResultFileCorrupt;
      for (int32_t i = 0; i < n; ++i) {
        int32_t id = 0;
        if (!reader.Int(&id) || id <= 0) return kResultFileCorrupt;
        if (std::find(surfaces.begin(), surfaces.end(), id) != surfaces.end())
          return kResultFileCorrupt;  // a curve lies on a surface once
        surfaces.push_back(id);
      }
    }
    CurveRef geom;
    if (ZILKMILResult r = in.CurveNode(0, &geom)) return r;
    if (!on_surfaces && occt::CurveClass(*geom) != entity_class) return kResultFileCorrupt;
    auto c = std::make_unique<Curve>(entity_class);
    c->geom = std::move(geom);
    c->bases = std::move(surfaces);  // file ids until the commit maps them
    *record = std::move(c);
    return kResultOk;
  }
  if (IsSurfaceClass(entity_class)) {
    SurfaceRef geom;
    if (ZILKMILResult r = in.SurfaceNode(0, &geom)) return r;
    if (occt::SurfaceClass(*geom) != entity_class) return kResultFileCorrupt;
    auto s = std::make_unique<Surface>(entity_class);
    s->geom = std::move(geom);
    *record = std::move(s);
    return kResultOk;
  }
  return kResultFileCorrupt;
}

}  // namespace

ZILKMILResult ReadGeometryValues(int entity_class, int record_version, RecordReader& reader,
                                 const ReadRecords& earlier, std::unique_ptr<Entity>* record) {
  NodeReader in(reader, record_version);
  const ZILKMILResult r = ReadValues(in, reader, entity_class, record_version, earlier, record);
  // A value outside the modelling size is the reason, whatever else the record held.
  return r != kResultOk && in.outside() ? kResultOutsideSizeBox : r;
}

}  // namespace zilkmil::files
