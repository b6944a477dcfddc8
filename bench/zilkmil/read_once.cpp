// native-read-once: one read of a real body in a fresh process, ours or the engine's, for the
// whole-process comparison of read_ratio.sh (peak memory and CPU of a first read in a process).
//   native-read-once --make N BASE   N copies of Bottom side by side as one body: BASE.x_b (ours,
//                                    binary) and BASE.bin (the engine's BinTools format)
//   native-read-once ours BASE.x_b   reads our file into a new session, deletes the body, ends
//   native-read-once engine BASE.bin reads the engine's file and destroys the shape
#include <BRepTools.hxx>
#include <BinTools.hxx>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "occt/occt_bench_models.h"
#include "zilkmil/zilkmil.h"
#include "zilkmil/zilkmil_brep.h"

namespace {

std::u16string Wide(const std::string& path) { return std::u16string(path.begin(), path.end()); }

int Make(int copies, const std::string& base) {
  const TopoDS_Shape shape =
      zilkmil::occt::bench::Copies(zilkmil::occt::bench::Sample("Bottom.brep"), copies);
  const std::string brep = base + ".brep";
  if (shape.IsNull() || !BRepTools::Write(shape, brep.c_str())) return 1;
  if (!BinTools::Write(shape, (base + ".bin").c_str(), false, false,
                       BinTools_FormatVersion_CURRENT))
    return 1;
  int body = 0;
  if (ZILKMILInitializeSession(1, nullptr) != zilkmil::kResultOk) return 1;
  const bool saved = [&] {
    if (zilkmil::ImportBrepFile(brep.c_str(), &body) != zilkmil::kResultOk) return false;
    ZILKMILFileSaveOpt options;
    options.mode = kFormatBinary;
    return ZILKMILSave(1, &body, Wide(base + ".x_b").c_str(), &options) == zilkmil::kResultOk;
  }();
  std::remove(brep.c_str());
  return ZILKMILTerminateSession(1) == zilkmil::kResultOk && saved ? 0 : 1;
}

int ReadOurs(const std::string& path) {
  if (ZILKMILInitializeSession(1, nullptr) != zilkmil::kResultOk) return 1;
  ZILKMILFileReadOpt options;
  options.format = kFormatBinary;
  int n = 0;
  int* parts = nullptr;
  const bool read = ZILKMILRead(Wide(path).c_str(), &options, &n, &parts) == zilkmil::kResultOk;
  const bool deleted = read && n == 1 && ZILKMILDeleteEntity(1, parts) == zilkmil::kResultOk;
  const bool released = !parts || ZILKMILMemoryRelease(parts) == zilkmil::kResultOk;
  return ZILKMILTerminateSession(1) == zilkmil::kResultOk && deleted && released ? 0 : 1;
}

int ReadEngine(const std::string& path) {
  TopoDS_Shape shape;
  if (!BinTools::Read(shape, path.c_str()) || shape.IsNull()) return 1;
  shape.Nullify();  // the last reference: the whole shape goes
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc == 4 && std::strcmp(argv[1], "--make") == 0 && std::atoi(argv[2]) > 0)
    return Make(std::atoi(argv[2]), argv[3]);
  if (argc == 3 && std::strcmp(argv[1], "ours") == 0) return ReadOurs(argv[2]);
  if (argc == 3 && std::strcmp(argv[1], "engine") == 0) return ReadEngine(argv[2]);
  std::fputs(
      "usage: native-read-once --make N BASE | ours FILE.x_b | engine FILE.bin\n", stderr);
  return 2;
}
