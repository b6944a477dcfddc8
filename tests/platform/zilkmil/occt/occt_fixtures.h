// Small bodies built in code for the adapter's tests.
#pragma once

#include <gtest/gtest.h>

#include <BRepBuilderAPI_Copy.hxx>
#include <BRepPrimAPI_MakeBox.hxx>
#include <BRepPrimAPI_MakeCylinder.hxx>
#include <BRep_Builder.hxx>
#include <TopExp_Explorer.hxx>
#include <TopoDS_Shape.hxx>
#include <TopoDS_Shell.hxx>
#include <string>
#include <vector>

#include "occt/convert/shape_convert.h"
#include "record/body_data.h"

namespace zilkmil {
namespace occt {
namespace testing_fixtures {

inline std::string Sample(const char* name) {
  return std::string(ZILK_OCCT_DATA_DIR) + "/" + name;
}

// A tagged body record of an engine shape.
inline BodyData Tagged(const TopoDS_Shape& shape, int& next_tag) {
  BodyData body;
  EXPECT_EQ(ShapeToBody(shape, nullptr, body), Status::kOk);
  AssignTags(body, next_tag);
  return body;
}

inline BodyData Box(double x, double y, double z, double dx, double dy, double dz, int& next_tag) {
  return Tagged(BRepPrimAPI_MakeBox(gp_Pnt(x, y, z), dx, dy, dz).Shape(), next_tag);
}

inline BodyData Cylinder(double x, double y, double z, double r, double h, int& next_tag) {
  return Tagged(BRepPrimAPI_MakeCylinder(gp_Ax2(gp_Pnt(x, y, z), gp::DZ()), r, h).Shape(),
                next_tag);
}

// Every face of a shape as a sheet body of its own, sharing nothing with the others.
inline std::vector<BodyData> UnsharedFaces(const TopoDS_Shape& shape, int& next_tag) {
  std::vector<BodyData> sheets;
  for (TopExp_Explorer ex(shape, TopAbs_FACE); ex.More(); ex.Next()) {
    BRepBuilderAPI_Copy copy(ex.Current());
    TopoDS_Shell shell;
    BRep_Builder builder;
    builder.MakeShell(shell);
    builder.Add(shell, copy.Shape());
    sheets.push_back(Tagged(shell, next_tag));
  }
  return sheets;
}

inline const FaceData* FaceByTag(const BodyData& body, int tag) {
  for (const FaceData& f : body.faces) {
    if (f.tag == tag) return &f;
  }
  return nullptr;
}

}  // namespace testing_fixtures
}  // namespace occt
}  // namespace zilkmil
