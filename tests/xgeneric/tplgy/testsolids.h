// Solids of the periodic surface kinds (cylinder, cone, cone to its apex, sphere, torus, spindle
// torus) made by Open CASCADE's primitive makers and read into the kernel, and the native text
// of a body, to prove that a failed call left the body as it was.
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <BRepBuilderAPI_MakeFace.hxx>
#include <BRepBuilderAPI_NurbsConvert.hxx>
#include <BRepPrimAPI_MakeCone.hxx>
#include <BRepPrimAPI_MakeCylinder.hxx>
#include <BRepPrimAPI_MakeSphere.hxx>
#include <BRepPrimAPI_MakeTorus.hxx>
#include <BRepTools.hxx>
#include <GeomAPI_PointsToBSpline.hxx>
#include <Geom_BSplineCurve.hxx>
#include <Geom_CylindricalSurface.hxx>
#include <Geom_OffsetSurface.hxx>
#include <Geom_SphericalSurface.hxx>
#include <Geom_SurfaceOfRevolution.hxx>
#include <TColgp_Array1OfPnt.hxx>
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <gp_Ax3.hxx>
#include <iterator>
#include <string>

#include "zilkmil/zilkmil.h"
#include "zilkmil/zilkmil_brep.h"

namespace testsolid {

constexpr double kPi = 3.14159265358979323846;

enum class Kind {
  kCylinder,
  kCone,
  kApexCone,
  kSphere,
  kTorus,
  kSpindleTorus,
  kBSplineSphere,  // a B-spline surface collapsed to a point along two of its edges
  kOffsetSheet,    // a sheet on an offset of a cylinder, round the whole of it
  kSpunSheet,      // a sheet on a surface spun from a B-spline profile, round the whole of it
  kSphereSheet,    // a sheet of the whole sphere of radius 2.5
};

struct Solid {
  const char* name;
  Kind kind;
  double volume;  // exact
};

// The table of solids every periodic-face test runs over.
inline const Solid kSolids[] = {
    {"cylinder r2 h5", Kind::kCylinder, kPi * 4.0 * 5.0},
    {"cone r3 r1 h4", Kind::kCone, kPi * 4.0 / 3.0 * (9.0 + 3.0 + 1.0)},
    {"cone r3 to its apex h4", Kind::kApexCone, kPi * 4.0 / 3.0 * 9.0},
    {"sphere r2.5", Kind::kSphere, 4.0 / 3.0 * kPi * 2.5 * 2.5 * 2.5},
    {"ring torus R4 r1", Kind::kTorus, 2.0 * kPi* kPi * 4.0 * 1.0},
    {"spindle torus R1 r2", Kind::kSpindleTorus, 0.0},  // volume measured, not closed form
};

inline TopoDS_Shape Shape(Kind kind) {
  switch (kind) {
    case Kind::kCylinder:
      return BRepPrimAPI_MakeCylinder(2.0, 5.0).Shape();
    case Kind::kCone:
      return BRepPrimAPI_MakeCone(3.0, 1.0, 4.0).Shape();
    case Kind::kApexCone:
      return BRepPrimAPI_MakeCone(3.0, 0.0, 4.0).Shape();
    case Kind::kSphere:
      return BRepPrimAPI_MakeSphere(2.5).Shape();
    case Kind::kTorus:
      return BRepPrimAPI_MakeTorus(4.0, 1.0).Shape();
    case Kind::kSpindleTorus:
      return BRepPrimAPI_MakeTorus(1.0, 2.0).Shape();
    case Kind::kBSplineSphere:
      return BRepBuilderAPI_NurbsConvert(BRepPrimAPI_MakeSphere(2.5).Shape()).Shape();
    case Kind::kOffsetSheet: {
      Handle(Geom_Surface) base = new Geom_CylindricalSurface(gp_Ax3(), 2.0);
      Handle(Geom_Surface) offset = new Geom_OffsetSurface(base, 0.5);
      return BRepBuilderAPI_MakeFace(offset, 0.0, 2.0 * kPi, 0.0, 5.0, 1e-7).Shape();
    }
    case Kind::kSphereSheet:
      return BRepBuilderAPI_MakeFace(new Geom_SphericalSurface(gp_Ax3(), 2.5), 1e-7).Shape();
    case Kind::kSpunSheet: {
      TColgp_Array1OfPnt points(1, 4);
      points(1) = gp_Pnt(2, 0, 0);
      points(2) = gp_Pnt(3, 0, 1);
      points(3) = gp_Pnt(2.5, 0, 2);
      points(4) = gp_Pnt(3, 0, 3);
      Handle(Geom_BSplineCurve) profile = GeomAPI_PointsToBSpline(points).Curve();
      Handle(Geom_Surface) spun = new Geom_SurfaceOfRevolution(profile, gp::OZ());
      const double v0 = profile->FirstParameter(), v1 = profile->LastParameter();
      return BRepBuilderAPI_MakeFace(spun, 0.0, 2.0 * kPi, v0, v1, 1e-7).Shape();
    }
  }
  return TopoDS_Shape();
}

// A unique scratch path in the temporary folder.
inline std::string ScratchPath(const char* stem, const char* extension) {
  static int counter = 0;
  return std::string("/tmp/xgeneric_") + stem + "_" + std::to_string(getpid()) + "_" +
         std::to_string(counter++) + extension;
}

// The solid as a kernel body in the current partition; 0 when it could not be read.
inline int MakeSolid(Kind kind) {
  const std::string path = ScratchPath("solid", ".brep");
  if (!BRepTools::Write(Shape(kind), path.c_str())) return 0;
  int body = 0;
  const ZILKMILResult read = zilkmil::ImportBrepFile(path.c_str(), &body);
  std::remove(path.c_str());
  return read == zilkmil::kResultOk ? body : 0;
}

// A sample model of the Open CASCADE data folder as a kernel body; 0 when it could not be read.
inline int ReadModel(const char* name) {
  const std::string path = std::string("/usr/share/opencascade/data/occ/") + name;
  int body = 0;
  return zilkmil::ImportBrepFile(path.c_str(), &body) == zilkmil::kResultOk ? body : 0;
}

// The body's native text file, as bytes; empty when it could not be saved.
inline std::string NativeText(int body) {
  const std::string path = ScratchPath("native", ".x_t");
  const std::u16string wide(path.begin(), path.end());
  ZILKMILFileSaveOpt options;
  std::string bytes;
  if (ZILKMILSave(1, &body, wide.c_str(), &options) == zilkmil::kResultOk) {
    // Read whole: a character at a time was half of the property sweeps' saves.
    std::ifstream in(path, std::ios::binary | std::ios::ate);
    bytes.resize(static_cast<size_t>(std::max<std::streamoff>(in.tellg(), 0)));
    in.seekg(0);
    in.read(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    if (!in) bytes.clear();
  }
  std::remove(path.c_str());
  return bytes;
}

}  // namespace testsolid
