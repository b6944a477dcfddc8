// Engine geometry from a geometry exporter's data forms. Each kind's data form is turned into the
// engine object whose parameters differ from the form's by an affine map (the same for planes,
// spheres, tori and circles; a line's parameter is scaled by its direction's length; a cone's V
// runs along the slant; a revolved surface swaps the two, which turns its normal; an extrusion's
// V is scaled by its direction's length). That map is composed with the exporter's own map from
// the source's parameters to the form's.
#include "peer_geometry.h"

#include <Geom2d_BSplineCurve.hxx>
#include <Geom_BSplineCurve.hxx>
#include <Geom_BSplineSurface.hxx>
#include <Geom_Circle.hxx>
#include <Geom_ConicalSurface.hxx>
#include <Geom_CylindricalSurface.hxx>
#include <Geom_Ellipse.hxx>
#include <Geom_Line.hxx>
#include <Geom_OffsetSurface.hxx>
#include <Geom_Plane.hxx>
#include <Geom_SphericalSurface.hxx>
#include <Geom_SurfaceOfLinearExtrusion.hxx>
#include <Geom_SurfaceOfRevolution.hxx>
#include <Geom_ToroidalSurface.hxx>
#include <Standard_Failure.hxx>
#include <TColStd_Array1OfInteger.hxx>
#include <TColStd_Array1OfReal.hxx>
#include <TColStd_Array2OfReal.hxx>
#include <TColgp_Array1OfPnt.hxx>
#include <TColgp_Array1OfPnt2d.hxx>
#include <TColgp_Array2OfPnt.hxx>
#include <cmath>
#include <gp_Ax2.hxx>
#include <gp_Ax3.hxx>
#include <gp_GTrsf2d.hxx>
#include <gp_Trsf.hxx>

#include "zilkpeer/zilk_peer_parametrisation.h"

namespace {

gp_Pnt PeerPnt(const double* p) {
  return gp_Pnt(p[0], p[1], p[2]);
}
gp_Vec PeerVec(const double* v) {
  return gp_Vec(v[0], v[1], v[2]);
}
// gp_Dir normalises what it is given, so the vector's length is gone after this call. Where the
// length carries meaning, as for a line or an extrusion, the raw vector is measured as well.
gp_Dir PeerDir(const double* v) {
  return gp_Dir(v[0], v[1], v[2]);
}

// The exporter's map from the source parameter to the form's, then the form's map to the
// engine's.
bool ComposeCurveMap(ZILKGeometryExporter& reader, const ZILKIdentifier& curve,
                     const ZILKPeerMap1& dataToPeer, PeerCurve& made) {
  // These start values are the identity map, which stands when the exporter answers that it has no
  // map to offer; a failure with another code refuses the curve.
  double scale = 1, shift = 0;
  bool forward = true;
  const ZILPResult answered = reader.GetCurveParameterization(curve, scale, shift, forward);
  if (answered.IsFailure() && answered.Code() != zilk_result::kNotImplemented) return false;
  const ZILKPeerMap1 map = ZILKPeerParametrisation::CurveNativeToPeer(scale, shift, dataToPeer);
  // The engine's parameter is factor times the source's parameter plus offset; PeerMakeCurve later
  // relies on this form when it rescales both numbers.
  made.factor = map.scale, made.offset = map.shift;
  return true;
}

// Copies the exporter's arrays into an engine curve and hands them back. The result is null when
// the data can't be had, when the counts are too small for a curve, or when the release fails.
Handle(Geom_BSplineCurve) NurbsCurve(ZILKGeometryExporter& reader, const ZILKIdentifier& curve) {
  int degree = 0, n = 0, nk = 0, closure = 0;
  double *points = nullptr, *knots = nullptr, *weights = nullptr;
  int* mults = nullptr;
  if (reader.GetNurbsCurveData(curve, degree, n, points, nk, knots, mults, weights, closure)
          .IsFailure()) {
    return nullptr;
  }
  Handle(Geom_BSplineCurve) made;
  // Fewer than two poles or two distinct knots make no curve; the handle then stays null, but
  // control still reaches the release below.
  if (n > 1 && nk > 1 && degree >= 1) {
    TColgp_Array1OfPnt poles(1, n);
    TColStd_Array1OfReal w(1, n);
    for (int i = 0; i < n; ++i) {
      // Points are packed as x, y, z triples counted from 0, while the engine's arrays here are
      // declared from 1.
      poles(i + 1) = PeerPnt(points + 3 * i);
      w(i + 1) = weights ? weights[i] : 1.0;
    }
    TColStd_Array1OfReal k(1, nk);
    TColStd_Array1OfInteger m(1, nk);
    int sum = 0;
    for (int i = 0; i < nk; ++i) {
      k(i + 1) = knots[i];
      m(i + 1) = mults[i];
      sum += mults[i];
    }
    // A curve that isn't periodic has multiplicities that add up to poles + degree + 1; another
    // sum is taken as periodic. Degree 3 with 4 poles and multiplicities 4, 4 gives 8 = 4 + 3 + 1,
    // not periodic; the same poles with five single knots give 5, periodic.
    const bool periodic = sum != n + degree + 1;
    made = weights ? new Geom_BSplineCurve(poles, w, k, m, degree, periodic)
                   : new Geom_BSplineCurve(poles, k, m, degree, periodic);
  }
  // The poles, knots and weights have been copied by now, so the exporter's arrays can go. The
  // exporter allocated them, so they go back through it and aren't deleted here.
  const ZILPResult released = reader.DeleteNurbsCurveData(points, knots, mults, weights);
  return released.IsFailure() ? nullptr : made;
}

// Builds the curve at the source's own size and works out its parameter map. It also serves the
// profiles of revolved and extruded surfaces, which is why scaling is left to PeerMakeCurve: the
// profile is scaled once, with its surface. Engine exceptions pass through to the callers.
bool MakeCurve(ZILKGeometryExporter& reader, const ZILKIdentifier& curve, PeerCurve& made) {
  int kind = 0;
  if (reader.GetCurveType(curve, kind).IsFailure()) return false;
  made = PeerCurve();
  ZILKPeerMap1 dataToPeer = ZILKPeerParametrisation::Identity1();
  if (kind == ZILKGeometryExporter::ZILKCurveLine) {
    double p[3], d[3];
    if (reader.GetLinearCurveData(curve, p, d).IsFailure()) return false;
    // The length is tested before PeerDir sees the vector, since a zero vector has no direction to
    // normalise.
    const double length = PeerVec(d).Magnitude();
    if (length <= 0.0) return false;
    made.curve = new Geom_Line(PeerPnt(p), PeerDir(d));
    // The engine's line runs at unit speed: with a direction of (0, 0, 2), the form's parameter 1
    // lies 2 away from the start, which is the engine's parameter 2.
    dataToPeer = ZILKPeerParametrisation::Line(d);
  } else if (kind == ZILKGeometryExporter::ZILKCurveCircle ||
             kind == ZILKGeometryExporter::ZILKCurveEllipse) {
    double r1 = 0, r2 = 0, c[3], x[3], n[3];
    if (reader.GetEllipticalCurveData(curve, r1, r2, c, x, n).IsFailure()) return false;
    const gp_Dir normal = PeerDir(n), reference = PeerDir(x);
    // The comparison is relative to the first radius: at a radius of 10, a difference of up to
    // 1e-11 still makes a circle, and r1 is the radius it gets.
    if (std::fabs(r1 - r2) <= 1e-12 * std::fabs(r1)) {
      made.curve = new Geom_Circle(gp_Ax2(PeerPnt(c), normal, reference), r1);
    } else if (r1 > r2) {
      made.curve = new Geom_Ellipse(gp_Ax2(PeerPnt(c), normal, reference), r1, r2);
    } else {
      // The engine's major axis is its reference: turn the frame a quarter and the parameter back.
      made.curve = new Geom_Ellipse(gp_Ax2(PeerPnt(c), normal, normal.Crossed(reference)), r2, r1);
    }
    // A circle keeps its parameter even where rounding left its second radius the larger.
    if (made.curve->IsKind(STANDARD_TYPE(Geom_Ellipse))) {
      // With radii 2 and 5 the frame was turned, so the form's parameter 0, on the reference axis,
      // is the engine's minus a quarter turn.
      dataToPeer = ZILKPeerParametrisation::Ellipse(r1, r2);
    }
  } else {
    // A kind that is neither line nor conic is asked for as B-spline data; if the exporter can't
    // give that, the null handle ends in a false return below.
    made.curve = NurbsCurve(reader, curve);
  }
  return !made.curve.IsNull() && ComposeCurveMap(reader, curve, dataToPeer, made);
}

// Composes the exporter's map (source -> form) with the form's map to the engine. The source
// surface's normal is the form's S_a x S_b when the exporter says `forward`; the engine surface's
// is S_a x S_b turned by the form's map to the engine.
bool ComposeSurfaceMap(ZILKGeometryExporter& reader, const ZILKIdentifier& surface,
                       const ZILKPeerMap2& dataToPeer, PeerSurface& made) {
  // Two rows of three, the last of each being the shift: u' = c[0]u + c[1]v + c[2] and v' = c[3]u
  // + c[4]v + c[5]. As set here it is the identity.
  double c[6] = {1, 0, 0, 0, 1, 0};
  bool forward = true;
  // An exporter that offers no map hands out the data in the surface's own parameters.
  const ZILPResult answered = reader.GetSurfaceParameterization(surface, c, forward);
  if (answered.IsFailure() && answered.Code() != zilk_result::kNotImplemented) return false;
  const ZILKPeerMap2 map = ZILKPeerParametrisation::SurfaceNativeToPeer(c, dataToPeer);
  for (int i = 0; i < 6; ++i) made.map[i] = map.c[i];
  // The offset case of MakeSurface reads this flag from its base to choose the sign of the
  // distance, so it must be set before a surface is used as a base.
  made.sameNormal = ZILKPeerParametrisation::PeerNormalAgrees(forward, dataToPeer);
  return true;
}

// Follows the same pattern as NurbsCurve, with a grid of poles and a knot vector for each
// direction.
Handle(Geom_Surface) NurbsSurface(ZILKGeometryExporter& reader, const ZILKIdentifier& surface) {
  int ud = 0, vd = 0, rows = 0, perRow = 0, nu = 0, nv = 0, uc = 0, vc = 0;
  double *points = nullptr, *weights = nullptr, *uk = nullptr, *vk = nullptr;
  int *um = nullptr, *vm = nullptr;
  if (reader
          .GetNurbsSurfaceData(surface, ud, vd, rows, perRow, points, weights, nu, uk, um, nv, vk,
                               vm, uc, vc)
          .IsFailure()) {
    return nullptr;
  }
  Handle(Geom_BSplineSurface) made;
  if (rows > 1 && perRow > 1 && nu > 1 && nv > 1) {
    TColgp_Array2OfPnt poles(1, rows, 1, perRow);
    TColStd_Array2OfReal w(1, rows, 1, perRow);
    for (int i = 0; i < rows; ++i) {
      for (int j = 0; j < perRow; ++j) {
        // Rows run along the engine's U and the points within a row along V. With 4 points per
        // row, row 1 and column 2 is point 6, whose coordinates start at double 18.
        poles(i + 1, j + 1) = PeerPnt(points + 3 * (i * perRow + j));
        w(i + 1, j + 1) = weights ? weights[i * perRow + j] : 1.0;
      }
    }
    TColStd_Array1OfReal ku(1, nu), kv(1, nv);
    TColStd_Array1OfInteger mu(1, nu), mv(1, nv);
    int su = 0, sv = 0;
    for (int i = 0; i < nu; ++i) ku(i + 1) = uk[i], mu(i + 1) = um[i], su += um[i];
    for (int i = 0; i < nv; ++i) kv(i + 1) = vk[i], mv(i + 1) = vm[i], sv += vm[i];
    // Each direction is judged alone by the rule used for curves, so a surface may be periodic in
    // one direction and not in the other.
    const bool uPeriodic = su != rows + ud + 1, vPeriodic = sv != perRow + vd + 1;
    // Weights are passed in either case: a grid of ones describes the same surface as no weights.
    made = new Geom_BSplineSurface(poles, w, ku, kv, mu, mv, ud, vd, uPeriodic, vPeriodic);
  }
  const ZILPResult released = reader.DeleteNurbsSurfaceData(points, weights, uk, um, vk, vm);
  return released.IsFailure() ? nullptr : made;
}

// Builds the surface unscaled, calling itself for the base of an offset and MakeCurve for a swept
// profile. Each case sets the engine surface and, where the parameters differ, dataToPeer; the
// exporter's own map is composed once at the end.
bool MakeSurface(ZILKGeometryExporter& reader, const ZILKIdentifier& surface, PeerSurface& made) {
  int kind = 0;
  if (reader.GetSurfaceType(surface, kind).IsFailure()) return false;
  made = PeerSurface();
  ZILKPeerMap2 dataToPeer = ZILKPeerParametrisation::Identity2();
  switch (kind) {
    case ZILKGeometryExporter::ZILKSurfacePlane: {
      double o[3], x[3], n[3];
      if (reader.GetPlanarSurfaceData(surface, o, x, n).IsFailure()) return false;
      made.surface = new Geom_Plane(gp_Ax3(PeerPnt(o), PeerDir(n), PeerDir(x)));
      break;
    }
    case ZILKGeometryExporter::ZILKSurfaceCylinder:
    case ZILKGeometryExporter::ZILKSurfaceCone: {
      double r = 0, angle = 0, cone = 0, o[3], x[3], a[3];
      if (reader.GetConicalSurfaceData(surface, r, angle, cone, o, x, a).IsFailure()) return false;
      // b runs along -V, the engine's V along its axis: the axis is -V.
      const gp_Ax3 frame(PeerPnt(o), -PeerDir(a), PeerDir(x));
      // Cylinder and cone share one data call, and the data decides between them, not the kind: a
      // zero angle must become a cylinder because the engine's cone doesn't accept it.
      if (cone == 0.0 || angle == 0.0) {
        made.surface = new Geom_CylindricalSurface(frame, r);
      } else {
        made.surface = new Geom_ConicalSurface(frame, angle, r);
        // The engine measures V along the slant: at a half-angle of 60 degrees, a height of 1
        // along the axis is 2 in V.
        dataToPeer = ZILKPeerParametrisation::Cone(angle);
      }
      break;
    }
    case ZILKGeometryExporter::ZILKSurfaceSphere: {
      double r = 0, c[3], x[3], z[3];
      if (reader.GetSphericalSurfaceData(surface, r, c, x, z).IsFailure()) return false;
      made.surface = new Geom_SphericalSurface(gp_Ax3(PeerPnt(c), PeerDir(z), PeerDir(x)), r);
      break;
    }
    case ZILKGeometryExporter::ZILKSurfaceTorus: {
      double big = 0, small = 0, c[3], x[3], n[3];
      int type = 0;
      if (reader.GetToroidalSurfaceData(surface, big, small, type, c, x, n).IsFailure()) {
        return false;
      }
      // A lemon has no engine torus.
      if (type == ZILKGeometryExporter::ZILKTorusLemon || big < 0.0) return false;
      made.surface =
          new Geom_ToroidalSurface(gp_Ax3(PeerPnt(c), PeerDir(n), PeerDir(x)), big, small);
      break;
    }
    case ZILKGeometryExporter::ZILKSurfaceRevolved: {
      double p[3], d[3];
      ZILKIdentifier profileId;
      PeerCurve profile;
      if (reader.GetRevolvedSurfaceData(surface, p, d, profileId).IsFailure() ||
          !MakeCurve(reader, profileId, profile)) {
        return false;
      }
      made.surface = new Geom_SurfaceOfRevolution(profile.curve, gp_Ax1(PeerPnt(p), PeerDir(d)));
      // The engine's U is the angle and its V the profile's parameter, so the profile's own factor
      // and offset have to enter the surface's map.
      dataToPeer = ZILKPeerParametrisation::Revolved({profile.factor, profile.offset});
      break;
    }
    case ZILKGeometryExporter::ZILKSurfaceExtruded: {
      double d[3];
      ZILKIdentifier profileId;
      PeerCurve profile;
      if (reader.GetExtrudedSurfaceData(surface, d, profileId).IsFailure() ||
          !MakeCurve(reader, profileId, profile) || PeerVec(d).Magnitude() <= 0.0) {
        return false;
      }
      made.surface = new Geom_SurfaceOfLinearExtrusion(profile.curve, PeerDir(d));
      // The engine sweeps along a unit direction: for a d of length 5, the form's 1 along the
      // sweep is the engine's 5. The profile's map goes into the other parameter.
      dataToPeer = ZILKPeerParametrisation::Extruded(d, {profile.factor, profile.offset});
      break;
    }
    case ZILKGeometryExporter::ZILKSurfaceOffset: {
      double distance = 0;
      ZILKIdentifier baseId;
      PeerSurface base;
      if (reader.GetOffsetSurfaceData(surface, distance, baseId).IsFailure() ||
          !MakeSurface(reader, baseId, base)) {
        return false;
      }
      // The distance is along the base's own normal; the engine offsets along the engine's.
      made.surface = new Geom_OffsetSurface(base.surface, base.sameNormal ? distance : -distance);
      // An engine offset surface takes its parameters from its base, so the base's complete map
      // from source to engine is carried over, not just the last step of it.
      ZILKPeerMap2 baseMap;
      for (int i = 0; i < 6; ++i) baseMap.c[i] = base.map[i];
      dataToPeer = ZILKPeerParametrisation::Offset(baseMap);
      break;
    }
    default:
      made.surface = NurbsSurface(reader, surface);
      break;
  }
  return !made.surface.IsNull() && ComposeSurfaceMap(reader, surface, dataToPeer, made);
}

}  // namespace

// Scales the finished curve about the origin and turns engine exceptions into false. On false,
// made may be empty or hold a curve without its map, so callers must go by the return value.
bool PeerMakeCurve(ZILKGeometryExporter& reader, const ZILKIdentifier& curve, double scale,
                   PeerCurve& made) {
  try {
    if (!MakeCurve(reader, curve, made)) return false;
    if (scale != 1.0) {
      gp_Trsf trsf;
      trsf.SetScale(gp_Pnt(0, 0, 0), scale);
      // The factor says how the parameter of a point changes with the scaling. For a scale of
      // 0.001 it is 0.001 on a line, where parameter 2000 becomes 2, and 1 on a circle, whose
      // angles stay.
      const double factor = made.curve->ParametricTransformation(trsf);
      made.curve->Transform(trsf);
      made.factor *= factor, made.offset *= factor;
    }
    return true;
  } catch (const Standard_Failure&) {
    made = PeerCurve();
    return false;
  }
}

// The surface counterpart of PeerMakeCurve, with the same rule for a false return. The map it
// leaves already includes the scale.
bool PeerMakeSurface(ZILKGeometryExporter& reader, const ZILKIdentifier& surface, double scale,
                     PeerSurface& made) {
  try {
    if (!MakeSurface(reader, surface, made)) return false;
    if (scale != 1.0) {
      gp_Trsf trsf;
      trsf.SetScale(gp_Pnt(0, 0, 0), scale);
      const gp_GTrsf2d g = made.surface->ParametricTransformation(trsf);
      made.surface->Transform(trsf);
      const double* m = made.map;
      // The engine's parameter change is applied after the existing map. On a cylinder scaled by
      // 0.001 the angle row stays and the V row is multiplied by 0.001. The results go to a
      // separate array because m points into made.map, and writing there early would spoil the
      // later terms.
      const double next[6] = {
          g.Value(1, 1) * m[0] + g.Value(1, 2) * m[3],
          g.Value(1, 1) * m[1] + g.Value(1, 2) * m[4],
          g.Value(1, 1) * m[2] + g.Value(1, 2) * m[5] + g.Value(1, 3),
          g.Value(2, 1) * m[0] + g.Value(2, 2) * m[3],
          g.Value(2, 1) * m[1] + g.Value(2, 2) * m[4],
          g.Value(2, 1) * m[2] + g.Value(2, 2) * m[5] + g.Value(2, 3),
      };
      for (int i = 0; i < 6; ++i) made.map[i] = next[i];
    }
    return true;
  } catch (const Standard_Failure&) {
    made = PeerSurface();
    return false;
  }
}

// Carries a 2D curve into the parameters of the surface it lies on. `on` must be the surface as
// PeerMakeSurface left it, since its map is the only place the scale enters here.
Handle(Geom2d_BSplineCurve) PeerMakePCurve(ZILKGeometryExporter& reader,
                                           const ZILKIdentifier& pcurve, const PeerSurface& on) {
  int degree = 0, n = 0, nk = 0, closure = 0;
  double *points = nullptr, *knots = nullptr, *weights = nullptr;
  int* mults = nullptr;
  if (reader.GetNurbsPCurveData(pcurve, degree, n, points, nk, knots, mults, weights, closure)
          .IsFailure()) {
    return nullptr;
  }
  Handle(Geom2d_BSplineCurve) made;
  try {
    if (n > 1 && nk > 1 && degree >= 1) {
      TColgp_Array1OfPnt2d poles(1, n);
      TColStd_Array1OfReal w(1, n);
      const double* m = on.map;
      for (int i = 0; i < n; ++i) {
        const double u = points[2 * i], v = points[2 * i + 1];
        // An affine map of the poles maps the whole curve, so knots, weights and the curve's own
        // parameter stay as they are. With a map that only scales V by 0.001, the pole (1.5, 2000)
        // becomes (1.5, 2).
        poles(i + 1) = gp_Pnt2d(m[0] * u + m[1] * v + m[2], m[3] * u + m[4] * v + m[5]);
        w(i + 1) = weights ? weights[i] : 1.0;
      }
      TColStd_Array1OfReal k(1, nk);
      TColStd_Array1OfInteger mu(1, nk);
      int sum = 0;
      for (int i = 0; i < nk; ++i) k(i + 1) = knots[i], mu(i + 1) = mults[i], sum += mults[i];
      const bool periodic = sum != n + degree + 1;
      made = weights ? new Geom2d_BSplineCurve(poles, w, k, mu, degree, periodic)
                     : new Geom2d_BSplineCurve(poles, k, mu, degree, periodic);
    }
  } catch (const Standard_Failure&) {
    // The exception is caught inside the function so that the exporter's arrays are still released
    // below; the caller gets a null curve.
    made.Nullify();
  }
  const ZILPResult released = reader.DeleteNurbsPCurveData(points, knots, mults, weights);
  return released.IsFailure() ? nullptr : made;
}
