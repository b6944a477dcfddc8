// Large real models for the kernel benchmarks, made by the engine alone: copies of a sample model
// side by side.
#pragma once

#include <BRepAlgoAPI_Cut.hxx>
#include <BRepBuilderAPI_Copy.hxx>
#include <BRepBuilderAPI_Transform.hxx>
#include <BRepTools.hxx>
#include <BRep_Builder.hxx>
#include <TopExp_Explorer.hxx>
#include <TopoDS_Compound.hxx>
#include <TopoDS_Shell.hxx>
#include <string>
#include <vector>

namespace zilkmil::occt::bench {

inline TopoDS_Shape Sample(const char* name) {
  TopoDS_Shape shape;
  BRep_Builder builder;
  const std::string path = std::string(ZILK_OCCT_DATA_DIR) + "/" + name;
  if (!BRepTools::Read(shape, path.c_str(), builder)) return {};
  return shape;
}

// `copies` copies of the model, 1000 units apart along x, in one compound.
inline TopoDS_Shape Copies(const TopoDS_Shape& model, int copies) {
  TopoDS_Compound compound;
  BRep_Builder builder;
  builder.MakeCompound(compound);
  for (int i = 0; i < copies; ++i) {
    gp_Trsf shift;
    shift.SetTranslation(gp_Vec(1000.0 * i, 0, 0));
    builder.Add(compound, BRepBuilderAPI_Transform(model, shift, true).Shape());
  }
  return compound;
}

// Every face of the shape as a shell of its own sharing nothing.
inline std::vector<TopoDS_Shape> UnsharedFaces(const TopoDS_Shape& shape) {
  std::vector<TopoDS_Shape> faces;
  BRep_Builder builder;
  for (TopExp_Explorer ex(shape, TopAbs_FACE); ex.More(); ex.Next()) {
    TopoDS_Shell shell;
    builder.MakeShell(shell);
    builder.Add(shell, BRepBuilderAPI_Copy(ex.Current()).Shape());
    faces.push_back(shell);
  }
  return faces;
}

// The engine's bare cut of `tool` from `shape`, one thread, as the kernel's boolean runs it but
// with nothing converted around it (the denominator of what the kernel adds to an operation).
inline bool EngineCut(const TopoDS_Shape& shape, const TopoDS_Shape& tool) {
  BRepAlgoAPI_Cut op;
  TopTools_ListOfShape arguments, tools;
  arguments.Append(shape);
  tools.Append(tool);
  op.SetArguments(arguments);
  op.SetTools(tools);
  op.SetRunParallel(Standard_False);
  op.Build();
  return op.IsDone() && !op.HasErrors() && !op.Shape().IsNull();
}

}  // namespace zilkmil::occt::bench
