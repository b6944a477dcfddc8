// Open CASCADE alone doing the work of an import: a STEP (STEPControl_Reader), IGES
// (IGESControl_Reader) or .brep (BRepTools::Read) file read and transferred, the shape fixed
// (ShapeFix_Shape) and written as a .brep (BRepTools::Write). The engine's side of the import
// comparisons, in process (peer_import_bench) and whole process (engine-import).
#pragma once

#include <BRepTools.hxx>
#include <BRep_Builder.hxx>
#include <IFSelect_ReturnStatus.hxx>
#include <IGESControl_Reader.hxx>
#include <STEPControl_Reader.hxx>
#include <ShapeFix_Shape.hxx>
#include <TopoDS_Shape.hxx>
#include <algorithm>
#include <cctype>
#include <string>

namespace zilk::bench {

enum class EngineFormat { kStep, kIges, kBrep, kUnknown };

// The format by the file's extension, as the import command takes it.
inline EngineFormat EngineFormatOf(const std::string& path) {
  const size_t dot = path.find_last_of('.');
  std::string extension = dot == std::string::npos ? "" : path.substr(dot);
  std::transform(extension.begin(), extension.end(), extension.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  if (extension == ".step" || extension == ".stp") return EngineFormat::kStep;
  if (extension == ".iges" || extension == ".igs") return EngineFormat::kIges;
  if (extension == ".brep") return EngineFormat::kBrep;
  return EngineFormat::kUnknown;
}

// The file's shape through the engine's reader for its format; null when it cannot be read.
inline TopoDS_Shape EngineReadShape(const std::string& path) {
  TopoDS_Shape shape;
  switch (EngineFormatOf(path)) {
    case EngineFormat::kStep: {
      STEPControl_Reader reader;
      if (reader.ReadFile(path.c_str()) != IFSelect_RetDone || reader.TransferRoots() <= 0) break;
      shape = reader.OneShape();
      break;
    }
    case EngineFormat::kIges: {
      IGESControl_Reader reader;
      if (reader.ReadFile(path.c_str()) != IFSelect_RetDone || reader.TransferRoots() <= 0) break;
      shape = reader.OneShape();
      break;
    }
    case EngineFormat::kBrep: {
      BRep_Builder builder;
      if (!BRepTools::Read(shape, path.c_str(), builder)) shape.Nullify();
      break;
    }
    case EngineFormat::kUnknown:
      break;
  }
  return shape;
}

// Read, fixed and written as a .brep; false when any step failed.
inline bool EngineImportToBrep(const std::string& in, const std::string& brep) {
  const TopoDS_Shape shape = EngineReadShape(in);
  if (shape.IsNull()) return false;
  ShapeFix_Shape fix(shape);
  fix.Perform();
  return !fix.Shape().IsNull() && BRepTools::Write(fix.Shape(), brep.c_str());
}

}  // namespace zilk::bench
