// Attribute transfer per face: every face of a body takes the attributes a source exporter reports
// (layer, layer name, colour, name, alias, identifier, thickness, show, pick, line type) and then
// hands all its attributes on to the face before it, on the 323-face Bottom sample and on a
// 10,013-face body (31 copies of it side by side, read as one body). Before every pass the faces
// are stripped of their attributes with the timer stopped, so that each pass does the same work;
// the model is made outside the timing too. The run ends with the per-face cost ratio.
// Measured 2026-12-15, RelWithDebInfo (test preset), shared 8-core machine under load 4-6: 16.0 us
// per face on Bottom (5.2 ms a pass), 19.1 us per face on the 10,013-face body (191 ms a pass),
// ratio 1.19.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <BRepTools.hxx>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "ProtectedInterfaces/ps_system.h"
#include "dravo/zilk_attribute_exporter.h"
#include "dravo/zilk_identifier.h"
#include "occt/occt_bench_models.h"
#include "support/ratio_report.h"
#include "util/attributes/ps_attribtransfer.h"
#include "xgeneric/xgeneric_entrypoints.h"
#include "zilkmil/zilkmil.h"
#include "zilkmil/zilkmil_brep.h"

namespace {

// A source exporter of the framework's own kind that answers every question.
class BenchExporter : public ZILKKTRAttributeExporter {
 public:
  ZILPResult GetLayer(const ZILKIdentifier&, int& layer) override {
    layer = 5;
    return zilk_result::kSuccess;
  }
  using ZILKKTRAttributeExporter::GetLayerName;
  ZILPResult GetLayerName(const ZILKIdentifier&, ZILKString& name) const override {
    name = "walls";
    return zilk_result::kSuccess;
  }
  ZILPResult GetColor(const ZILKIdentifier&, double* rgba) override {
    const double colour[4] = {0.2, 0.4, 0.6, 1.0};
    for (int i = 0; i < 4; ++i) rgba[i] = colour[i];
    return zilk_result::kSuccess;
  }
  ZILPResult GetName(const ZILKIdentifier&, ZILKString& name) override {
    name = "face";
    return zilk_result::kSuccess;
  }
  ZILPResult GetAlias2(const ZILKIdentifier&, ZILKString& alias) override {
    alias = "alias";
    return zilk_result::kSuccess;
  }
  using ZILKKTRAttributeExporter::GetId;
  ZILPResult GetId(const ZILKIdentifier&, ZILKString& id) override {
    id = "ID-1";
    return zilk_result::kSuccess;
  }
  ZILPResult GetShow(const ZILKIdentifier&, bool& show) override {
    show = false;
    return zilk_result::kSuccess;
  }
  ZILPResult GetPick(const ZILKIdentifier&, bool& pick) override {
    pick = false;
    return zilk_result::kSuccess;
  }
  ZILPResult GetThickness(const ZILKIdentifier&, double& thickness) override {
    thickness = 0.35;
    return zilk_result::kSuccess;
  }
  ZILPResult GetLineType(const ZILKIdentifier&, int& lineType) override {
    lineType = 2;
    return zilk_result::kSuccess;
  }
};

// The connector started, with the body of `copies` copies of Bottom read from a file the engine
// wrote.
struct Model {
  explicit Model(int copies) {
    if (ConnectorStartup() != 0) return;
    started = true;
    TopoDS_Shape shape = zilkmil::occt::bench::Sample("Bottom.brep");
    if (copies > 1) shape = zilkmil::occt::bench::Copies(shape, copies);
    const std::string path = (std::filesystem::temp_directory_path() /
                              ("xgeneric_attribtransfer_bench_" + std::to_string(::getpid())))
                                 .string();
    BRepTools::Write(shape, path.c_str());
    int read = 0;
    if (zilkmil::ImportBrepFile(path.c_str(), &read) == zilkmil::kResultOk) body = read;
    std::remove(path.c_str());
    int n = 0;
    int* tags = nullptr;
    if (body == 0 || ZILKMILBodyGetFaces(body, &n, &tags) != zilkmil::kResultOk) return;
    faces.assign(tags, tags + n);
    if (ZILKMILMemoryRelease(tags) != zilkmil::kResultOk) faces.clear();
  }
  ~Model() {
    while (started && Ps_System::Instance.GetStartCount() > 0) {
      if (ConnectorShutdown() != 0) break;
    }
  }

  // Every attribute of the body's faces goes.
  bool Strip() const {
    int n = 0;
    int* defs = nullptr;
    if (ZILKMILPartGetAllAttribDefs(body, &n, &defs) != zilkmil::kResultOk) return false;
    bool stripped = true;
    for (int face : faces) {
      for (int i = 0; i < n; ++i) {
        int deleted = 0;
        if (ZILKMILEntityDeleteAttribs(face, defs[i], &deleted) != zilkmil::kResultOk)
          stripped = false;
      }
    }
    if (defs != nullptr && ZILKMILMemoryRelease(defs) != zilkmil::kResultOk) return false;
    return stripped;
  }

  bool started = false;
  int body = 0;
  std::vector<int> faces;
};

void TransferAndCopy(benchmark::State& state, int copies) {
  const Model model(copies);
  if (model.faces.empty()) {
    state.SkipWithError("no model");
    return;
  }
  BenchExporter exporter;
  const int n = static_cast<int>(model.faces.size());
  for (auto _ : state) {
    state.PauseTiming();
    const bool stripped = model.Strip();
    state.ResumeTiming();
    if (!stripped) {
      state.SkipWithError("strip failed");
      break;
    }
    bool ok = true;
    for (int i = 0; i < n; ++i) {
      const ZILKIdentifier source(reinterpret_cast<void*>(static_cast<uintptr_t>(i) + 1),
                                  "ZILKBRepTypeFace", nullptr, "BenchFace");
      ok = Ps_AttribTransfer::TransferAttributes(source, model.faces[i], &exporter, true) && ok;
      if (i > 0) ok = Ps_AttribTransfer::CopyAttributes(model.faces[i], model.faces[i - 1]) && ok;
    }
    if (!ok) {
      state.SkipWithError("transfer or copy failed");
      break;
    }
  }
  // Nanoseconds per face.
  state.counters["ns_per_face"] = benchmark::Counter(
      n * 1e-9, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
  state.counters["faces"] = n;
  state.SetLabel(std::to_string(n) + " faces");
}

void BM_TransferAndCopyBottom(benchmark::State& state) {
  TransferAndCopy(state, 1);
}
BENCHMARK(BM_TransferAndCopyBottom)->Unit(benchmark::kMillisecond)->MinTime(2.0);

void BM_TransferAndCopy10k(benchmark::State& state) {
  TransferAndCopy(state, 31);
}
BENCHMARK(BM_TransferAndCopy10k)->Unit(benchmark::kMillisecond)->MinTime(2.0);

using zilk::bench::AddRatio;
using zilk::bench::Measure;
[[maybe_unused]] const bool kRatios[] = {
    AddRatio({"per face, 10,013 faces / 323 faces", "BM_TransferAndCopy10k",
              "BM_TransferAndCopyBottom", Measure::kCounter, "ns_per_face", 1.5}),
};

}  // namespace
