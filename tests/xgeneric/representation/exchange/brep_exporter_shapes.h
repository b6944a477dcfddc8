// Small bodies of the B-rep exporter tests, made by Open CASCADE's makers and read into the kernel:
// a box solid, a square sheet and a sheet of two squares apart.
#pragma once

#include <unistd.h>

#include <BRepBuilderAPI_MakeFace.hxx>
#include <BRepPrimAPI_MakeBox.hxx>
#include <BRepTools.hxx>
#include <BRep_Builder.hxx>
#include <TopoDS_Compound.hxx>
#include <TopoDS_Shape.hxx>
#include <cstdio>
#include <gp_Pln.hxx>
#include <string>

#include "zilkmil/zilkmil_brep.h"

namespace brep_shapes {

// The shape as a kernel body in the current partition; 0 when it could not be read.
inline int Body(const TopoDS_Shape& shape) {
  static int counter = 0;
  const std::string path = "/tmp/xgeneric_brepexporter_" + std::to_string(getpid()) + "_" +
                           std::to_string(counter++) + ".brep";
  if (!BRepTools::Write(shape, path.c_str())) return 0;
  int body = 0;
  const ZILKMILResult read = zilkmil::ImportBrepFile(path.c_str(), &body);
  std::remove(path.c_str());
  return read == zilkmil::kResultOk ? body : 0;
}

inline int Box(double x, double y, double z) {
  return Body(BRepPrimAPI_MakeBox(x, y, z).Shape());
}

// The square [x, x + 1] x [0, 1] in the plane z = 0.
inline TopoDS_Shape Square(double x) {
  return BRepBuilderAPI_MakeFace(gp_Pln(), x, x + 1.0, 0.0, 1.0).Shape();
}

inline int Sheet() {
  return Body(Square(0.0));
}

inline int TwoSquareSheet() {
  TopoDS_Compound both;
  BRep_Builder builder;
  builder.MakeCompound(both);
  builder.Add(both, Square(0.0));
  builder.Add(both, Square(5.0));
  return Body(both);
}

}  // namespace brep_shapes
