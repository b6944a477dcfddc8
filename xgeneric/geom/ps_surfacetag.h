// Ps_SurfaceTag: the connector's view of one kernel surface: its toolkit type, whether it goes to
// the toolkit exactly or as a B-spline approximation, its parametrisation, box, evaluation and
// inversion, its poles, its exact definition by kind and its B-spline form.
#pragma once

#include <vector>

#include "gk/gk_bilinmap.h"
#include "gk/gk_cone3def.h"
#include "gk/gk_domain.h"
#include "gk/gk_ellipsoid3def.h"
#include "gk/gk_offsetsurface3def.h"
#include "gk/gk_plane3def.h"
#include "gk/gk_span.h"
#include "gk/gk_spunsurface3def.h"
#include "gk/gk_string.h"
#include "gk/gk_surface3.h"
#include "gk/gk_surfacepole.h"
#include "gk/gk_sweptsurface3def.h"
#include "gk/gk_torus3def.h"
#include "gk/zilkbox3d.h"
#include "gk/zilkbsplinenetdef3d.h"
#include "gk/zilkconstradiusrbblenddef.h"
#include "gk/zilkcurve3d.h"
#include "gk/zilkpoint2d.h"
#include "gk/zilkpoint3d.h"
#include "gk/zilkpolygon.h"
#include "zilkbase/zilp_result.h"
#include "zilkmil/zilkmil_records.h"

class Ps_SurfaceTag {
 public:
  // The toolkit's surface types as GetType numbers them (5 is never produced).
  enum Type : int {
    kNone = 0,  // no exact toolkit form (or an offset handed over as an approximation)
    kPlane = 1,
    kCylinder = 2,
    kCone = 3,
    kSphere = 4,
    kTorus = 6,
    kSpun = 7,
    kOffset = 8,
    kSwept = 9,
    kBSpline = 10,
    kBlend = 11,
  };

  Ps_SurfaceTag() = delete;  // never allocated: the address is the kernel tag

  int GetTag() const;
  int GetType() const;
  // Plane, cylinder, cone, sphere or torus.
  bool IsAnalytic() const;
  // Whether the surface goes to the toolkit as a B-spline approximation (export options).
  bool NeedsApproximation() const;
  // A new kernel surface equal to this one (null when the kernel makes none).
  Ps_SurfaceTag* Copy() const;

  double GetULength() const;
  double GetVLength() const;
  Gk_Domain GetUDomain() const;
  Gk_Domain GetVDomain() const;
  // The whole parametrisation, ends limited where the kernel bounds them.
  Gk_Span GetSpan() const;
  // The parametrisation, narrowed for the procedural surfaces (offset, swept, spun, blend) in
  // each open direction to the extent of the faces on the surface.
  Gk_Span GetFaceBoundedSpan() const;
  [[nodiscard]] ZILPResult GetBoundingBox(Gk_Span span, ZILKBox3D& box) const;
  // The point at uv; with ders, entry (i, j) receives d^(i+j) S / du^i dv^j (orders the kernel
  // does not give are zero).
  ZILKPoint3D Evaluate(const ZILKPoint2D& uv, ZILKMatrixOfZILKPoint3D* ders = nullptr) const;
  // The parameters of the surface point nearest p; with ders, the derivatives there.
  ZILKPoint2D Invert(const ZILKPoint3D& p, ZILKMatrixOfZILKPoint3D* ders = nullptr) const;
  // The map from the parameters of this surface's toolkit definition (GetPlane ... GetTorus)
  // to the kernel's parameters.
  Gk_BiLinMap GetParamMap() const;
  // Boundaries of the parametrisation that collapse into one point: those of u, then of v.
  void GetPoles(std::vector<Gk_SurfacePole>& poles) const;
  void GetUPoles(const ZILKMILParamDef& vRecord, std::vector<Gk_SurfacePole>& poles) const;
  void GetVPoles(const ZILKMILParamDef& uRecord, std::vector<Gk_SurfacePole>& poles) const;
  // The forward flag a traversal hands over: always true, faces carry their own sense. Where the
  // definition's parameters run against the kernel's (cylinder: v reversed; cone: u reversed;
  // spun: u and v swapped), the map's orientation says that the kernel surface's normal is the
  // definition's turned round; the callback's sense rule (see ps_surfacetranslator.h) reads it so.
  bool IsForward() const { return true; }
  // Debug aid: saves a sheet of the surface (a copy over its whole span) to a native file.
  bool Dump(const Gk_String& path) const;

  // ---- Exact definitions by kind. A surface of another type gives the empty definition.
  Gk_Plane3Def GetPlane() const;
  Gk_Ellipsoid3Def GetSphere() const;
  Gk_Cone3Def GetCylinder() const;
  Gk_Cone3Def GetCone() const;
  Gk_Torus3Def GetTorus() const;
  ZILKBSplineNetDef3D GetSpline() const;
  // The referenced curves and surfaces are the caller's handles when they hold something
  // (reused as they are), else new adapters over the kernel entities.
  Gk_SpunSurface3Def GetSpun(const ZILKCurve3DHandle* profile) const;
  Gk_OffsetSurface3Def GetOffset(const Gk_Surface3Handle* base) const;
  Gk_SweptSurface3Def GetSwept(const ZILKCurve3DHandle* profile) const;
  ZILKConstRadiusRBBlendDef GetConstRadiusBlend(const Gk_Surface3Handle* first,
                                                const Gk_Surface3Handle* second,
                                                const ZILKCurve3DHandle* spine) const;

  // ---- B-spline form. A B-spline surface answers its exact net; others are converted by the
  // kernel over the span within the export tolerances (the empty net when no try succeeds).
  ZILKBSplineNetDef3D ToBSpline(Gk_Span& span) const;
  ZILKBSplineNetDef3D GetApproxBSpline(const Gk_Domain& u, const Gk_Domain& v) const;

 private:
  int GetClass() const;
  static ZILKBSplineNetDef3D ReadBSplineSurface(int surface);
};
