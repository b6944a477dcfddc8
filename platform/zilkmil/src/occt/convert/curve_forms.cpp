// Hyperbolas, parabolas and offset curves to and from their exact record forms.
#include "occt/convert/curve_forms.h"

#include <Geom2d_Hyperbola.hxx>
#include <Geom2d_OffsetCurve.hxx>
#include <Geom2d_Parabola.hxx>
#include <Geom_Hyperbola.hxx>
#include <Geom_OffsetCurve.hxx>
#include <Geom_Parabola.hxx>
#include <Precision.hxx>
#include <cmath>

#include "occt/base/guard.h"
#include "occt/convert/curve_geom.h"
#include "occt/convert/finite_values.h"
#include "occt/convert/pcurve_geom.h"

namespace zilkmil {
namespace occt {

namespace {

// Reads hyperbolas, parabolas and offset curves out of engine handles into plain records and
// builds engine curves from such records, once for space and once for a parameter plane. The Get
// functions try one engine type after another and fill a local record that reaches the caller only
// on success. The Make functions test the numbers first and then construct inside Guarded, so that
// an engine exception comes back as a status. An offset curve holds its basis as a separate
// reference, so the basis must exist before the offset is made. EndsWithin is a separate test on a
// finished curve.
ZILKMILVector Vec(const gp_XYZ& p) {
  ZILKMILVector v;
  v.x = p.X();
  v.y = p.Y();
  v.z = p.Z();
  return v;
}
// Radii and distances as the engine's constructors take them: finite and not negative.
bool Radius(double r) {
  // Zero passes, while NaN and infinities fail on the first test.
  return std::isfinite(r) && r >= 0.0;
}

// A gp_Ax2 is right-handed by construction, so the y direction need not be stored: it is axis ^
// ref_direction.
ZILKMILDualAxisDef FromAx2(const gp_Ax2& frame) {
  ZILKMILDualAxisDef basis;
  basis.location = Vec(frame.Location().XYZ());
  basis.axis = Vec(frame.Direction().XYZ());
  basis.ref_direction = Vec(frame.XDirection().XYZ());
  return basis;
}
// Both directions are kept because a 2D frame may be left-handed: x (1, 0) with y (0, -1) runs
// clockwise, which the x direction alone could not tell.
void FromAx22d(const gp_Ax22d& frame, PlanarConicData& data) {
  data.location[0] = frame.Location().X();
  data.location[1] = frame.Location().Y();
  data.x_direction[0] = frame.XDirection().X();
  data.x_direction[1] = frame.XDirection().Y();
  data.y_direction[0] = frame.YDirection().X();
  data.y_direction[1] = frame.YDirection().Y();
}

// The engine raises on parallel or zero directions; Guarded turns that into a status.
gp_Ax2 ToAx2(const ZILKMILDualAxisDef& b) {
  // The reference need not be perpendicular to the axis, since the engine keeps its perpendicular
  // part: axis (0, 0, 1) with reference (1, 0, 1) gives the x direction (1, 0, 0).
  return gp_Ax2(gp_Pnt(b.location.x, b.location.y, b.location.z),
                gp_Dir(b.axis.x, b.axis.y, b.axis.z),
                gp_Dir(b.ref_direction.x, b.ref_direction.y, b.ref_direction.z));
}
// The engine rebuilds y perpendicular to x and takes only the sense from the given one: x (1, 0)
// with y (0.1, -1) ends up with y (0, -1).
gp_Ax22d ToAx22d(const PlanarConicData& d) {
  return gp_Ax22d(gp_Pnt2d(d.location[0], d.location[1]),
                  gp_Dir2d(d.x_direction[0], d.x_direction[1]),
                  gp_Dir2d(d.y_direction[0], d.y_direction[1]));
}

}  // namespace

Status GetSpaceCurveForm(const CurveGeom& curve, SpaceCurveForm& form) {
  const Handle(Geom_Curve)& c = curve.Curve();
  if (c.IsNull()) return Status::kBadArgument;
  SpaceCurveForm f;
  // DownCast gives a null handle for another type, so the first branch whose handle is not null
  // decides the kind.
  if (auto h = Handle(Geom_Hyperbola)::DownCast(c); !h.IsNull()) {
    f.kind = CurveFormKind::kHyperbola;
    f.basis = FromAx2(h->Position());
    f.radius_1 = h->MajorRadius();
    f.radius_2 = h->MinorRadius();
  } else if (auto p = Handle(Geom_Parabola)::DownCast(c); !p.IsNull()) {
    f.kind = CurveFormKind::kParabola;
    f.basis = FromAx2(p->Position());
    // A parabola has the focal distance alone; radius_2 keeps its 0, which MakeSpaceCurve does not
    // look at for this kind.
    f.radius_1 = p->Focal();
  } else if (auto o = Handle(Geom_OffsetCurve)::DownCast(c); !o.IsNull()) {
    f.kind = CurveFormKind::kOffset;
    f.distance = o->Offset();
    f.direction = Vec(o->Direction().XYZ());
    f.offset_basis = CurveGeom::Make(o->BasisCurve());
  } else {
    return Status::kUnsupported;
  }
  // Handing over at the very end leaves the caller's form as it was on each failing path.
  form = std::move(f);
  return Status::kOk;
}

Status MakeSpaceCurve(const SpaceCurveForm& form, CurveRef& curve) {
  if (form.kind == CurveFormKind::kOffset) {
    // The distance may be negative, which offsets to the other side, so it is tested for
    // finiteness and not with Radius.
    if (!form.offset_basis || !std::isfinite(form.distance) || !Finite(form.direction))
      return Status::kBadArgument;
    return Guarded([&]() {
      // gp_Dir normalises its input and raises on a zero vector, so it has to be built inside the
      // guarded call.
      const gp_Dir direction(form.direction.x, form.direction.y, form.direction.z);
      // The basis as it was saved: its continuity was accepted when the curve was first made.
      curve = CurveGeom::Make(new Geom_OffsetCurve(form.offset_basis->Curve(), form.distance,
                                                   direction, Standard_True));
      return Status::kOk;
    });
  }
  const ZILKMILDualAxisDef& b = form.basis;
  if (!Finite(b.location) || !Finite(b.axis) || !Finite(b.ref_direction) || !Radius(form.radius_1))
    return Status::kBadArgument;
  // Tested for hyperbolas alone, as a parabola's radius_2 takes no part in its construction.
  if (form.kind == CurveFormKind::kHyperbola && !Radius(form.radius_2)) return Status::kBadArgument;
  // Offsets have returned above, so the else branch below stands for parabolas. A new kind would
  // need a branch of its own here.
  return Guarded([&]() {
    if (form.kind == CurveFormKind::kHyperbola) {
      curve = CurveGeom::Make(new Geom_Hyperbola(ToAx2(b), form.radius_1, form.radius_2));
    } else {
      curve = CurveGeom::Make(new Geom_Parabola(ToAx2(b), form.radius_1));
    }
    return Status::kOk;
  });
}

Status GetPlaneCurveForm(const PCurveGeom& pcurve, PlaneCurveForm& form) {
  const Handle(Geom2d_Curve)& c = pcurve.Curve();
  if (c.IsNull()) return Status::kBadArgument;
  PlaneCurveForm f;
  if (auto h = Handle(Geom2d_Hyperbola)::DownCast(c); !h.IsNull()) {
    f.kind = CurveFormKind::kHyperbola;
    FromAx22d(h->Position(), f.frame);
    f.radius_1 = h->MajorRadius();
    f.radius_2 = h->MinorRadius();
  } else if (auto p = Handle(Geom2d_Parabola)::DownCast(c); !p.IsNull()) {
    f.kind = CurveFormKind::kParabola;
    FromAx22d(p->Position(), f.frame);
    f.radius_1 = p->Focal();
  } else if (auto o = Handle(Geom2d_OffsetCurve)::DownCast(c); !o.IsNull()) {
    f.kind = CurveFormKind::kOffset;
    f.distance = o->Offset();
    // No direction is stored as in space: in the plane the side follows from the tangent and the
    // sign of the distance.
    f.offset_basis = PCurveGeom::Make(o->BasisCurve());
  } else {
    return Status::kUnsupported;
  }
  form = std::move(f);
  return Status::kOk;
}

Status MakePlaneCurve(const PlaneCurveForm& form, PCurveRef& pcurve) {
  if (form.kind == CurveFormKind::kOffset) {
    if (!form.offset_basis || !std::isfinite(form.distance)) return Status::kBadArgument;
    return Guarded([&]() {
      pcurve = PCurveGeom::Make(
          new Geom2d_OffsetCurve(form.offset_basis->Curve(), form.distance, Standard_True));
      return Status::kOk;
    });
  }
  const PlanarConicData& d = form.frame;
  if (!Finite2d(d.location) || !Finite2d(d.x_direction) || !Finite2d(d.y_direction) ||
      !Radius(form.radius_1))
    return Status::kBadArgument;
  if (form.kind == CurveFormKind::kHyperbola && !Radius(form.radius_2)) return Status::kBadArgument;
  // The frame's directions must say a sense: not parallel.
  const double cross = d.x_direction[0] * d.y_direction[1] - d.x_direction[1] * d.y_direction[0];
  const double nx = std::hypot(d.x_direction[0], d.x_direction[1]);
  const double ny = std::hypot(d.y_direction[0], d.y_direction[1]);
  // The cross product is nx * ny * sin(angle), so the limit applies to the sine whatever the
  // lengths: x (2, 0) and y (0, 3) give 6 against 6e-9, while y (4, 0) gives 0 and fails. A zero
  // direction fails too, as 0 > 0 is false, and so does NaN.
  if (!(std::abs(cross) > 1.0e-9 * nx * ny)) return Status::kDegenerate;
  return Guarded([&]() {
    if (form.kind == CurveFormKind::kHyperbola) {
      pcurve = PCurveGeom::Make(new Geom2d_Hyperbola(ToAx22d(d), form.radius_1, form.radius_2));
    } else {
      pcurve = PCurveGeom::Make(new Geom2d_Parabola(ToAx22d(d), form.radius_1));
    }
    return Status::kOk;
  });
}

bool EndsWithin(const CurveGeom& curve, double limit) {
  bool within = false;
  const Status st = Guarded([&]() {
    const Handle(Geom_Curve)& c = curve.Curve();
    within = true;
    for (double t : {c->FirstParameter(), c->LastParameter()}) {
      // An unbounded end has no point to test, so a full line passes with both ends skipped.
      if (Precision::IsInfinite(t)) continue;
      const gp_Pnt p = c->Value(t);
      for (double v : {p.X(), p.Y(), p.Z()})
        if (!(std::abs(v) <= limit)) within = false;
    }
    return Status::kOk;
  });
  // An exception after `within` was set to true would leave it true, so the status has to be asked
  // as well. Within the loop the negated comparison makes a NaN coordinate fail.
  return st == Status::kOk && within;
}

// Works as the 3D form does, with the limit applied to the u and v coordinates of the parameter
// plane.
bool EndsWithin(const PCurveGeom& pcurve, double limit) {
  bool within = false;
  const Status st = Guarded([&]() {
    const Handle(Geom2d_Curve)& c = pcurve.Curve();
    within = true;
    for (double t : {c->FirstParameter(), c->LastParameter()}) {
      if (Precision::IsInfinite(t)) continue;
      const gp_Pnt2d p = c->Value(t);
      for (double v : {p.X(), p.Y()})
        if (!(std::abs(v) <= limit)) within = false;
    }
    return Status::kOk;
  });
  return st == Status::kOk && within;
}

}  // namespace occt
}  // namespace zilkmil
