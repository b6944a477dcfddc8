// The engine's sample models (every one of its data folder with a shape: .brep, STEP, IGES), read
// with the engine's reader for their format: the real-data corpus of the adapter's model sweeps.
// The list is kept here: a listed file that is missing fails its case, and a file of the folder
// the list lacks fails the translation sweep's list check (SampleModelsOnDisk). Needs the engine's
// data exchange libraries (TKSTEP, TKIGES, TKXSBase).
#pragma once

#include <gtest/gtest.h>

#include <BRepTools.hxx>
#include <BRep_Builder.hxx>
#include <IGESControl_Reader.hxx>
#include <STEPControl_Reader.hxx>
#include <TopoDS_Shape.hxx>
#include <algorithm>
#include <cctype>
#include <filesystem>
#include <iterator>
#include <string>
#include <vector>

#ifdef __SANITIZE_ADDRESS__
#include <sanitizer/lsan_interface.h>
#endif

namespace zilkmil::testing {

inline const char* const kModels[] = {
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

inline std::string SampleRoot() {
  const std::string occ = ZILK_OCCT_DATA_DIR;  // the "occ" folder of the data folder
  return occ.substr(0, occ.find_last_of('/'));
}

inline bool EndsWith(const std::string& s, const char* end) {
  const std::string e(end);
  return s.size() >= e.size() && s.compare(s.size() - e.size(), e.size(), e) == 0;
}

// Every .brep, STEP and IGES file below the data folder, as paths under it, sorted: what kModels
// must list.
inline std::vector<std::string> SampleModelsOnDisk() {
  std::vector<std::string> found;
  const std::filesystem::path root = SampleRoot();
  for (const auto& entry : std::filesystem::recursive_directory_iterator(root)) {
    if (!entry.is_regular_file()) continue;
    const std::string path = std::filesystem::relative(entry.path(), root).string();
    for (const char* extension : {".brep", ".step", ".stp", ".iges", ".igs"})
      if (EndsWith(path, extension)) found.push_back(path);
  }
  std::sort(found.begin(), found.end());
  return found;
}

// The engine's STEP and IGES readers register their controllers once per process and never free
// them: what the readers allocate is left out of the leak check of sanitizer builds.
struct ReaderAllocations {
  ReaderAllocations() {}  // a guard held for its scope, whatever the build
#ifdef __SANITIZE_ADDRESS__
  __lsan::ScopedDisabler not_checked;
#endif
};

// The model's shape through the engine's reader for its format (null when it cannot be read).
inline TopoDS_Shape ReadModel(const std::string& path) {
  const ReaderAllocations reader_allocations;
  TopoDS_Shape shape;
  if (EndsWith(path, ".brep")) {
    BRep_Builder builder;
    if (!BRepTools::Read(shape, path.c_str(), builder)) return TopoDS_Shape();
  } else if (EndsWith(path, ".step") || EndsWith(path, ".stp")) {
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

// A model's name as a test case's: the file name without its folder, letters and digits kept.
inline std::string ModelCase(const std::string& model) {
  std::string name = model.substr(model.find('/') + 1);
  for (char& c : name)
    if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
  return name;
}
inline std::string CaseName(const ::testing::TestParamInfo<const char*>& info) {
  return ModelCase(info.param);
}
inline std::string ModelCaseName(const ::testing::TestParamInfo<std::string>& info) {
  return ModelCase(info.param);
}

// The listed models, as strings.
inline const std::vector<std::string>& ModelList() {
  static const std::vector<std::string> list(std::begin(kModels), std::end(kModels));
  return list;
}

// Every `groups`-th model from the `group`-th on: the sweeps run their models in a few groups, each
// a suite of its own, so that the groups run side by side.
inline std::vector<std::string> ModelGroup(int group, int groups) {
  std::vector<std::string> out;
  for (size_t i = 0; i < ModelList().size(); ++i)
    if (static_cast<int>(i % groups) == group) out.push_back(ModelList()[i]);
  return out;
}

}  // namespace zilkmil::testing
