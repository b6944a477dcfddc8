// The damage catalogue's models loaded into the kernel, named and coloured (the damaged shapes
// themselves: heal_damage_shapes.cpp).
#include "zilktest/heal_damage.h"

#include <unistd.h>

#include <BRepTools.hxx>
#include <BRep_Builder.hxx>
#include <atomic>
#include <filesystem>
#include <string>

#include "zilkmil/zilkmil.h"
#include "zilkmil/zilkmil_brep.h"
#include "zilkmil_testing/body_round_trip.h"
#include "zilktest/heal_catalogue.h"

namespace zilktest {
namespace {

std::string HdScratchPath() {
  static std::atomic<int> counter{0};
  return (std::filesystem::temp_directory_path() /
          ("zilk_damaged_" + std::to_string(getpid()) + "_" + std::to_string(counter++) + ".brep"))
      .string();
}

}  // namespace

int LoadShape(const TopoDS_Shape& shape, const std::string& name) {
  if (shape.IsNull()) return 0;
  const std::string path = HdScratchPath();
  if (!BRepTools::Write(shape, path.c_str())) return 0;
  int body = 0;
  const bool read = zilkmil::ImportBrepFile(path.c_str(), &body) == zilkmil::kResultOk;
  std::error_code ignored;
  std::filesystem::remove(path, ignored);
  if (!read || !zilkmil::testing::Label(body, name)) return 0;
  int n = 0;
  int* faces = nullptr;
  if (ZILKMILBodyGetFaces(body, &n, &faces) != zilkmil::kResultOk) return 0;
  bool labelled = true;
  for (int i = 0; i < n && labelled; ++i) {
    const double t = n > 1 ? static_cast<double>(i) / (n - 1) : 0.0;
    labelled = zilkmil::testing::Label(faces[i], "face " + std::to_string(i), {t, 0.5, 1.0 - t});
  }
  if (faces && ZILKMILMemoryRelease(faces) != zilkmil::kResultOk) labelled = false;
  return labelled ? body : 0;
}

TopoDS_Shape KernelBodyShape(int body) {
  zilkmil::testing::BodyRoundTrip round(body);
  const std::string path = HdScratchPath();
  TopoDS_Shape shape;
  BRep_Builder builder;
  const bool made = round.ReadBody() == zilkmil::kResultOk &&
                    round.BodyToShape() == zilkmil::kResultOk &&
                    round.WriteShape(path.c_str()) == zilkmil::kResultOk &&
                    BRepTools::Read(shape, path.c_str(), builder);
  std::error_code ignored;
  std::filesystem::remove(path, ignored);
  return made ? shape : TopoDS_Shape();
}

int LoadDamagedModel(DamageModel model, Damage damage) {
  return LoadShape(DamagedShape(model, damage),
                   std::string(DamageModelName(model)) + " (" + DamageName(damage) + ")");
}

}  // namespace zilktest
