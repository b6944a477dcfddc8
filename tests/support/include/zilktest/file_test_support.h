// Helpers of the native-file tests: a private temporary folder, UTF-16 paths, whole-file bytes
// and a box body made from a topology description.
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "zilkmil/zilkmil.h"
#include "zilktest/topology_description.h"

namespace zilkmil::testing {

inline std::u16string Utf16(const std::string& ascii) {
  return std::u16string(ascii.begin(), ascii.end());
}

// A folder of its own for one test, removed with everything in it at the end.
class TempFolder {
 public:
  TempFolder() {
    static int counter = 0;
    path_ = std::filesystem::temp_directory_path() /
            ("zilkmil_files_" + std::to_string(::getpid()) + "_" + std::to_string(counter++));
    std::filesystem::create_directories(path_);
  }
  ~TempFolder() {
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
  }
  std::string File(const std::string& name) const { return (path_ / name).string(); }

 private:
  std::filesystem::path path_;
};

inline std::string ReadBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}
inline void WriteBytes(const std::string& path, const std::string& bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

inline int MakeBox() {
  TopologyDescription d = BoxDescription();
  int body = 0;
  EXPECT_EQ(d.Make(ZILKMILCreateSolidTplgy, &body, nullptr, nullptr), kResultOk);
  return body;
}

// A count-and-array query whose array is released at once.
inline int CountOf(ZILKMILResult (*query)(int, int*, int**), int entity) {
  int n = -1;
  int* list = nullptr;
  EXPECT_EQ(query(entity, &n, &list), kResultOk);
  if (list) {
    EXPECT_EQ(ZILKMILMemoryRelease(list), kResultOk);
  }
  return n;
}
inline std::vector<int> ListOf(ZILKMILResult (*query)(int, int*, int**), int entity) {
  int n = 0;
  int* list = nullptr;
  EXPECT_EQ(query(entity, &n, &list), kResultOk);
  std::vector<int> out(list, list + n);
  if (list) {
    EXPECT_EQ(ZILKMILMemoryRelease(list), kResultOk);
  }
  return out;
}

// Saves one body in the form; reads a file of the form into the parts it holds, in file order
// (empty on failure, the result in *result when asked).
inline ZILKMILResult SaveBody(int body, const std::string& path, int mode) {
  ZILKMILFileSaveOpt opt;
  opt.mode = mode;
  const std::u16string p = Utf16(path);
  return ZILKMILSave(1, &body, p.c_str(), &opt);
}
inline std::vector<int> ReadParts(const std::string& path, int format,
                                  ZILKMILResult* result = nullptr) {
  ZILKMILFileReadOpt opt;
  opt.format = format;
  int n = 0;
  int* list = nullptr;
  const std::u16string p = Utf16(path);
  const ZILKMILResult r = ZILKMILRead(p.c_str(), &opt, &n, &list);
  if (result) *result = r;
  std::vector<int> parts;
  if (list) {
    parts.assign(list, list + n);
    EXPECT_EQ(ZILKMILMemoryRelease(list), kResultOk);
  }
  return parts;
}

// What a round trip through a file must keep: the body check's fault count, the volume of a
// solid or the area of a sheet.
inline size_t CheckFaults(int body) {
  // Faces against one another are left out: saving and reading moves no face, and that pairwise
  // search is most of the check's time on real models.
  ZILKMILBodyCheckOpt options;
  options.check_face_face = 0;
  int n = -1;
  ZILKMILCheckError* faults = nullptr;
  EXPECT_EQ(ZILKMILCheckBody(body, &options, &n, &faults), kResultOk);
  if (faults) {
    EXPECT_EQ(ZILKMILArrayDelete(faults), kResultOk);
  }
  return static_cast<size_t>(n);
}
inline double MassAmount(int body) {
  ZILKMILTplgyMassPropsOpt options;
  double amount = -1.0, mass = 0.0, inertia[9];
  ZILKMILVector centre;
  // No periphery asked: a solid's surface area would be a second integration of every face.
  EXPECT_EQ(
      ZILKMILGetMassProps(1, &body, 1.0, &options, &amount, &mass, &centre, inertia, nullptr, 1),
      kResultOk);
  return amount;
}
inline int SheetOf(int surface, ZILKMILSpan span) {
  int body = 0;
  EXPECT_EQ(ZILKMILSurfaceMakeSheetBody(surface, span, &body), kResultOk);
  return body;
}
// Sheets with pcurves on their surfaces' parameter planes (the sphere's meet at a pole).
inline int SphereSheet() {
  ZILKMILSphereDef d;
  d.radius = 3.0;
  int s = 0;
  EXPECT_EQ(ZILKMILCreateSphere(&d, &s), kResultOk);
  return SheetOf(s, ZILKMILSpan{0.0, -1.2, 5.0, 1.0});
}
inline int TorusSheet() {
  ZILKMILTorusDef d;
  d.major_radius = 5.0;
  d.minor_radius = 1.5;
  int s = 0;
  EXPECT_EQ(ZILKMILCreateTorus(&d, &s), kResultOk);
  return SheetOf(s, ZILKMILSpan{0.5, 0.0, 4.0, 2.5});
}

}  // namespace zilkmil::testing
