// The sample models of Open CASCADE's data folder that hold a shape (.brep, STEP and IGES files),
// listed by hand so that a model that goes missing fails rather than drops out of a sweep, and
// their shapes as the engine's own readers give them. Needs the engine's data exchange libraries
// (TKSTEP, TKIGES, TKXSBase) and its .brep reader.
#pragma once

#include <BRepTools.hxx>
#include <BRep_Builder.hxx>
#include <IGESControl_Reader.hxx>
#include <STEPControl_Reader.hxx>
#include <TopoDS_Shape.hxx>
#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#ifdef __SANITIZE_ADDRESS__
#include <sanitizer/lsan_interface.h>
#endif

namespace zilktest {

// Paths under the data folder, sorted.
inline const std::vector<std::string>& SampleModelPaths() {
  static const std::vector<std::string> paths = {
      "iges/bearing.iges",
      "iges/hammer.iges",
      "occ/Axis_of_bearing.brep",
      "occ/Ball.brep",
      "occ/Bottom.brep",
      "occ/CrankArm.brep",
      "occ/MAT.brep",
      "occ/MODERN_Chair_1.brep",
      "occ/MODERN_Cooker_1.brep",
      "occ/MODERN_Cooker_1_opened.brep",
      "occ/MODERN_Exhaust_1.brep",
      "occ/MODERN_MVCooker_1.brep",
      "occ/MODERN_MVCooker_1_opened.brep",
      "occ/MODERN_Refrigerator_1.brep",
      "occ/MODERN_Refrigerator_1_opened.brep",
      "occ/MODERN_Sink_1.brep",
      "occ/MODERN_Sink_1_opened.brep",
      "occ/MODERN_Table_1.brep",
      "occ/Motor-c.brep",
      "occ/Pump_Nut.brep",
      "occ/Pump_TopCover.brep",
      "occ/Room.brep",
      "occ/Top.brep",
      "occ/asahi.brep",
      "occ/bottle.brep",
      "occ/edge.brep",
      "occ/face.brep",
      "occ/face1.brep",
      "occ/face2.brep",
      "occ/fuse.brep",
      "occ/hammer.brep",
      "occ/mal_ecrou.brep",
      "occ/mal_tige.brep",
      "occ/mal_vis.brep",
      "occ/shell1.brep",
      "occ/solid.brep",
      "occ/terrain.brep",
      "occ/wedge_ok.brep",
      "occ/wing.brep",
      "step/linkrods.step",
      "step/screw.step",
  };
  return paths;
}

// The data folder (the parent of its "occ" folder).
inline std::string SampleDataRoot() {
  const std::string occ = ZILKTEST_OCCT_DATA_DIR;
  return occ.substr(0, occ.find_last_of('/'));
}

inline bool SampleEndsWith(const std::string& s, const std::string& end) {
  return s.size() >= end.size() && s.compare(s.size() - end.size(), end.size(), end) == 0;
}

// Every .brep, STEP and IGES file of the data folder's sub-folders, as paths under it, sorted:
// what SampleModelPaths must list.
inline std::vector<std::string> SampleModelsOnDisk() {
  std::vector<std::string> found;
  const std::filesystem::path root = SampleDataRoot();
  for (const auto& entry : std::filesystem::recursive_directory_iterator(root)) {
    if (!entry.is_regular_file()) continue;
    const std::string path = std::filesystem::relative(entry.path(), root).string();
    for (const char* extension : {".brep", ".step", ".stp", ".iges", ".igs"})
      if (SampleEndsWith(path, extension)) found.push_back(path);
  }
  std::sort(found.begin(), found.end());
  return found;
}

// The engine's STEP and IGES readers register their controllers once per process and never free
// them: what the readers allocate is left out of the leak check of sanitizer builds.
struct SampleReaderAllocations {
  SampleReaderAllocations() {}  // a guard held for its scope, whatever the build
#ifdef __SANITIZE_ADDRESS__
  __lsan::ScopedDisabler not_checked;
#endif
};

// The model's shape through the engine's reader for its format (null when it cannot be read);
// `path` is a full path.
inline TopoDS_Shape ReadSampleShape(const std::string& path) {
  const SampleReaderAllocations reader_allocations;
  TopoDS_Shape shape;
  if (SampleEndsWith(path, ".brep")) {
    BRep_Builder builder;
    if (!BRepTools::Read(shape, path.c_str(), builder)) return TopoDS_Shape();
  } else if (SampleEndsWith(path, ".step") || SampleEndsWith(path, ".stp")) {
    STEPControl_Reader reader;
    if (reader.ReadFile(path.c_str()) != IFSelect_RetDone) return TopoDS_Shape();
    reader.TransferRoots();
    shape = reader.OneShape();
  } else {
    IGESControl_Reader reader;
    if (reader.ReadFile(path.c_str()) != IFSelect_RetDone) return TopoDS_Shape();
    reader.TransferRoots();
    shape = reader.OneShape();
  }
  return shape;
}

}  // namespace zilktest
