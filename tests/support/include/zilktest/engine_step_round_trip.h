// Open CASCADE's own round trip of a shape through STEP, the yardstick for what a STEP file can
// hold where the engine's reader gives back something other than the shape written. A user links
// the engine's STEP libraries (TKSTEP, TKXSBase).
#pragma once

#include <STEPControl_Reader.hxx>
#include <STEPControl_Writer.hxx>
#include <TopoDS_Shape.hxx>
#include <string>

namespace zilktest {

// The shape written by the engine's STEP writer at `path` and read back; null when either fails.
inline TopoDS_Shape EngineStepRoundTrip(const TopoDS_Shape& shape, const std::string& path) {
  STEPControl_Writer writer;
  if (writer.Transfer(shape, STEPControl_AsIs) != IFSelect_RetDone ||
      writer.Write(path.c_str()) != IFSelect_RetDone) {
    return TopoDS_Shape();
  }
  STEPControl_Reader reader;
  if (reader.ReadFile(path.c_str()) != IFSelect_RetDone || reader.TransferRoots() == 0) {
    return TopoDS_Shape();
  }
  return reader.OneShape();
}

}  // namespace zilktest
