// One-face sheets whose faces cover only part of their surfaces: a B-spline patch and a part of
// a cylinder (analytic, never rebuilt) made by Open CASCADE and read into the kernel, which keeps
// the pcurves of their edges; a swept and a spun B-spline profile and an offset of a B-spline
// patch made by the kernel from their bases.
#pragma once

#include <BRepBuilderAPI_MakeFace.hxx>
#include <GeomAPI_PointsToBSpline.hxx>
#include <Geom_BSplineCurve.hxx>
#include <Geom_BSplineSurface.hxx>
#include <Geom_CylindricalSurface.hxx>
#include <TColStd_Array1OfInteger.hxx>
#include <TColStd_Array1OfReal.hxx>
#include <TColgp_Array1OfPnt.hxx>
#include <TColgp_Array2OfPnt.hxx>
#include <gp_Ax3.hxx>
#include <vector>

#include "ProtectedInterfaces/ps_continuitycheckguard.h"
#include "testsolids.h"
#include "zilkmil/zilkmil_algorithms.h"
#include "zilkmil/zilkmil_geometry.h"

namespace trimsheet {

enum class Kind { kBSpline, kSwept, kSpun, kOffset, kCylinder, kBSplineCylinderSolid };

// A bicubic patch over [0, 1] x [0, 1] with a gentle bump.
inline Handle(Geom_BSplineSurface) Patch() {
  TColgp_Array2OfPnt poles(1, 4, 1, 4);
  for (int i = 1; i <= 4; ++i)
    for (int j = 1; j <= 4; ++j)
      poles(i, j) = gp_Pnt(i, j, (i == 2 || i == 3) && (j == 2 || j == 3) ? 0.6 : 0.0);
  TColStd_Array1OfReal knots(1, 2);
  knots(1) = 0.0;
  knots(2) = 1.0;
  TColStd_Array1OfInteger mults(1, 2);
  mults(1) = 4;
  mults(2) = 4;
  return new Geom_BSplineSurface(poles, knots, knots, mults, mults, 3, 3);
}

inline TopoDS_Shape Shape(Kind kind) {
  constexpr double kPi = testsolid::kPi;
  switch (kind) {
    case Kind::kBSpline:
      return BRepBuilderAPI_MakeFace(Patch(), 0.2, 0.7, 0.1, 0.9, 1e-7).Shape();
    case Kind::kCylinder: {
      Handle(Geom_Surface) s = new Geom_CylindricalSurface(gp_Ax3(), 2.0);
      return BRepBuilderAPI_MakeFace(s, 0.0, 0.5 * kPi, 0.0, 3.0, 1e-7).Shape();
    }
    case Kind::kBSplineCylinderSolid:
      // A closed B-spline side face between two caps: the periodic split cuts it in pieces.
      return BRepBuilderAPI_NurbsConvert(BRepPrimAPI_MakeCylinder(2.0, 5.0).Shape()).Shape();
    default:
      break;
  }
  return TopoDS_Shape();
}

// The wavy profile as a kernel B-spline curve over [0, 1].
inline int KernelProfile() {
  const double points[15] = {2.0, 0, 0, 2.8, 0, 1, 2.4, 0, 2, 3.0, 0, 3, 2.6, 0, 4};
  const double knots[9] = {0, 0, 0, 0, 0.5, 1, 1, 1, 1};
  int curve = 0;
  EXPECT_EQ(ZILKMILCreateBSplineCurve_2(3, 4, 5, points, knots, 0, &curve), zilkmil::kResultOk);
  return curve;
}

// The bump patch as a kernel B-spline surface over [0, 1] x [0, 1].
inline int KernelPatch() {
  std::vector<double> vertices;
  for (int i = 1; i <= 4; ++i)
    for (int j = 1; j <= 4; ++j) {
      vertices.push_back(i);
      vertices.push_back(j);
      vertices.push_back((i == 2 || i == 3) && (j == 2 || j == 3) ? 0.6 : 0.0);
    }
  const double knots[8] = {0, 0, 0, 0, 1, 1, 1, 1};
  int surface = 0;
  EXPECT_EQ(
      ZILKMILCreateBSplSurface_2(3, 4, 4, 4, 4, vertices.data(), knots, knots, 0, 0, &surface),
      zilkmil::kResultOk);
  return surface;
}

// The kernel's sheet of the surface over the span; 0 when none was made.
inline int KernelSheet(int surface, ZILKMILSpan span) {
  int body = 0;
  if (surface == 0) return 0;
  EXPECT_EQ(ZILKMILSurfaceMakeSheetBody(surface, span, &body), zilkmil::kResultOk);
  return body;
}

// The sheets the kernel makes from their bases.
inline int MakeInKernel(Kind kind) {
  constexpr double kPi = testsolid::kPi;
  switch (kind) {
    case Kind::kSwept: {
      ZILKMILSweptSurfaceDef def;
      def.direction = ZILKMILVector{0.3 / std::sqrt(1.09), 1.0 / std::sqrt(1.09), 0.0};
      def.profile = KernelProfile();
      int surface = 0;
      EXPECT_EQ(ZILKMILCreateSweptSurface(&def, &surface), zilkmil::kResultOk);
      return KernelSheet(surface, ZILKMILSpan{0.2, 0.0, 0.75, 3.0});
    }
    case Kind::kSpun: {
      ZILKMILSpunSurfaceDef def;
      def.profile = KernelProfile();
      int surface = 0;
      EXPECT_EQ(ZILKMILCreateSpunSurface(&def, &surface), zilkmil::kResultOk);
      return KernelSheet(surface, ZILKMILSpan{0.0, 0.1, 0.75 * kPi, 0.8});
    }
    case Kind::kOffset: {
      ZILKMILOffsetSurfaceDef def;
      def.distance = 0.3;
      def.base_surface = KernelPatch();
      int surface = 0;
      EXPECT_EQ(ZILKMILCreateOffsetSurface(&def, &surface), zilkmil::kResultOk);
      return KernelSheet(surface, ZILKMILSpan{0.15, 0.25, 0.8, 0.7});
    }
    default:
      return 0;
  }
}

// The sheet as a kernel body; 0 when it could not be made.
inline int Make(Kind kind) {
  if (kind == Kind::kSwept || kind == Kind::kSpun || kind == Kind::kOffset)
    return MakeInKernel(kind);
  const std::string path = testsolid::ScratchPath("trimsheet", ".brep");
  if (!BRepTools::Write(Shape(kind), path.c_str())) return 0;
  int body = 0;
  const ZILKMILResult read = zilkmil::ImportBrepFile(path.c_str(), &body);
  std::remove(path.c_str());
  return read == zilkmil::kResultOk ? body : 0;
}

}  // namespace trimsheet
