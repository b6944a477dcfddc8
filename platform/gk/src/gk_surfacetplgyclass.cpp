// Gk_SurfaceType3Callback and Gk_SurfaceTplgyClass: kinds and topology of definitions.
#include "gk/gk_surfacetplgyclass.h"

#include "gk/gk_surfaces3.h"

// Classifies a surface by visiting its definition. Gk_SurfaceType3Callback records the kind, and
// Gk_SurfaceTplgyClass builds on it: each of its overloads first calls the parent's, then sets
// class_ to open, closed or closed with poles. A surface's traverse selects the overload, after
// which the results can be read. Cones, spun surfaces, B-splines and offsets need a look at the
// definition, while for the rest the kind alone decides.
void Gk_SurfaceType3Callback::doCallback(const ZILKConstRadiusRBBlendDef&, bool) {
  type_ = Gk_SurfaceType3::Blend;
}
void Gk_SurfaceType3Callback::doCallback(const Gk_OffsetSurface3Def&, bool) {
  type_ = Gk_SurfaceType3::Offset;
}
void Gk_SurfaceType3Callback::doCallback(const Gk_SweptSurface3Def&, bool) {
  type_ = Gk_SurfaceType3::Swept;
}
void Gk_SurfaceType3Callback::doCallback(const Gk_SpunSurface3Def&, bool) {
  type_ = Gk_SurfaceType3::Spun;
}
void Gk_SurfaceType3Callback::doCallback(const Gk_Torus3Def&, bool) {
  type_ = Gk_SurfaceType3::Torus;
}
void Gk_SurfaceType3Callback::doCallback(const Gk_Cone3Def&, bool) {
  type_ = Gk_SurfaceType3::Cone;
}
void Gk_SurfaceType3Callback::doCallback(const Gk_Ellipsoid3Def&, bool) {
  type_ = Gk_SurfaceType3::Ellipsoid;
}
void Gk_SurfaceType3Callback::doCallback(const Gk_BSSurface3Def&, bool) {
  type_ = Gk_SurfaceType3::BSpline;
}
void Gk_SurfaceType3Callback::doCallback(const Gk_Plane3Def&, bool) {
  type_ = Gk_SurfaceType3::Plane;
}

// The override replaces the parent's version, so the explicit parent call is what keeps type_ up
// to date.
void Gk_SurfaceTplgyClass::doCallback(const ZILKConstRadiusRBBlendDef& d, bool f) {
  Gk_SurfaceType3Callback::doCallback(d, f);
  class_ = kOpen;
}

void Gk_SurfaceTplgyClass::doCallback(const Gk_Plane3Def& d, bool f) {
  Gk_SurfaceType3Callback::doCallback(d, f);
  class_ = kOpen;
}

void Gk_SurfaceTplgyClass::doCallback(const Gk_SweptSurface3Def& d, bool f) {
  Gk_SurfaceType3Callback::doCallback(d, f);
  class_ = kOpen;
}

void Gk_SurfaceTplgyClass::doCallback(const Gk_Torus3Def& d, bool f) {
  Gk_SurfaceType3Callback::doCallback(d, f);
  class_ = kClosedBoth;
}

void Gk_SurfaceTplgyClass::doCallback(const Gk_Ellipsoid3Def& d, bool f) {
  Gk_SurfaceType3Callback::doCallback(d, f);
  class_ = kClosedPoleBoth;
}

void Gk_SurfaceTplgyClass::doCallback(const Gk_Cone3Def& d, bool f) {
  Gk_SurfaceType3Callback::doCallback(d, f);
  // A cylinder has no apex, so it is merely closed round u; any other cone counts as having one
  // pole.
  class_ = d.isCylinder() ? kClosedU : kClosedPoleOne;
}

void Gk_SurfaceTplgyClass::doCallback(const Gk_SpunSurface3Def& d, bool f) {
  Gk_SurfaceType3Callback::doCallback(d, f);
  // Poles where the profile's ends meet the axis.
  class_ = kClosedV;
  // An undefined surface cannot be evaluated, so it keeps the plain closed class.
  if (!d.isDefined()) return;
  const Gk_Span span = d.span();
  // Points half a turn apart coincide only on the axis: at radius 3 they lie 6 apart, at radius 0
  // they are the same point.
  auto onAxis = [&](double u) {
    const ZILKPoint3D p = d.eval(ZILKPoint2D(u, 0.0));
    const ZILKPoint3D q = d.eval(ZILKPoint2D(u, Gk_Def::ZILKPI));
    return p.Distance(q) <= Gk_Def::FuzzPos;
  };
  const int poles =
      (onAxis(span.uDomain().low()) ? 1 : 0) + (onAxis(span.uDomain().high()) ? 1 : 0);
  // With no end on the axis neither test applies and the class stays kClosedV.
  if (poles == 2) class_ = kClosedPoleBoth;
  if (poles == 1) class_ = kClosedPoleOne;
}

void Gk_SurfaceTplgyClass::doCallback(const Gk_BSSurface3Def& d, bool f) {
  Gk_SurfaceType3Callback::doCallback(d, f);
  // Finding poles writes to the net, so it is done on a copy and the visited definition stays as
  // it was.
  ZILKBSplineNetDef3D probe = d;
  probe.setPoles(false, Gk_Def::FuzzPos);
  // Reduces the pole kind to a number, since the class depends on how many ends collapse and not
  // on which.
  auto count = [](int kind) {
    return kind == ZILKBSplineNetDef3D::kBothPoles                                             ? 2
           : (kind == ZILKBSplineNetDef3D::kLowPole || kind == ZILKBSplineNetDef3D::kHighPole) ? 1
                                                                                               : 0;
  };
  const bool u = d.isUPeriodic(), v = d.isVPeriodic();
  if (u && v) {
    class_ = kClosedBoth;
  } else if (u || v) {
    // Poles of the open direction: the boundaries across it are the rows (u open) or columns.
    const int poles = count(u ? probe.vPole() : probe.uPole());
    // Poles take precedence over plain closure: a net periodic in u with one collapsed v end is
    // kClosedPoleOne, and with none it is kClosedU.
    class_ = poles == 2 ? kClosedPoleBoth : poles == 1 ? kClosedPoleOne : (u ? kClosedU : kClosedV);
  } else {
    class_ = kOpen;
  }
}

void Gk_SurfaceTplgyClass::doCallback(const Gk_OffsetSurface3Def& d, bool f) {
  Gk_SurfaceType3Callback::doCallback(d, f);
  // An offset has the topology of its base.
  Gk_SurfaceTplgyClass base;
  // A separate visitor is used so that type_ here stays Offset while the class comes from the
  // base. If the base is itself an offset, the call recurses. Without a valid reference the class
  // is that of a fresh visitor.
  if (d.ReferenceSurface().IsValid()) d.ReferenceSurface()->getBase()->traverse(&base);
  class_ = base.getClass();
}
