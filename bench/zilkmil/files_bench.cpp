// Native files: save and read of the topology of a 10,000-face body (a 100 x 100 grid sheet),
// text and binary; time per operation and bytes per file.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <string>

#include "topology_description.h"
#include "zilkmil/zilkmil.h"

namespace {

struct Model {
  Model() {
    ZILKMILInitializeSession(1, nullptr);
    zilkmil::testing::TopologyDescription d = zilkmil::testing::GridDescription(100, 100);
    d.Make(ZILKMILCreateSheetTplgy, &body, nullptr, nullptr);
    path = (std::filesystem::temp_directory_path() /
            ("zilkmil_files_bench_" + std::to_string(::getpid())))
               .string();
    path16.assign(path.begin(), path.end());
  }
  ~Model() {
    ZILKMILTerminateSession(1);
    std::remove(path.c_str());
  }
  ZILKMILResult Save(int mode) {
    ZILKMILFileSaveOpt opt;
    opt.mode = mode;
    return ZILKMILSave(1, &body, path16.c_str(), &opt);
  }
  int body = 0;
  std::string path;
  std::u16string path16;
};

void BM_SaveGrid(benchmark::State& state) {
  Model model;
  const int mode = static_cast<int>(state.range(0));
  for (auto _ : state)
    if (model.Save(mode) != zilkmil::kResultOk) state.SkipWithError("save failed");
  state.counters["bytes"] = static_cast<double>(std::filesystem::file_size(model.path));
  state.SetLabel(mode == kFormatText ? "text, 10000 faces" : "binary, 10000 faces");
}
BENCHMARK(BM_SaveGrid)->Arg(kFormatText)->Arg(kFormatBinary)->Unit(benchmark::kMillisecond);

void BM_ReadGrid(benchmark::State& state) {
  Model model;
  const int mode = static_cast<int>(state.range(0));
  if (model.Save(mode) != zilkmil::kResultOk) state.SkipWithError("save failed");
  ZILKMILFileReadOpt opt;
  opt.format = mode;
  for (auto _ : state) {
    int n = 0;
    int* parts = nullptr;
    if (ZILKMILRead(model.path16.c_str(), &opt, &n, &parts) != zilkmil::kResultOk || n != 1) {
      state.SkipWithError("read failed");
      break;
    }
    state.PauseTiming();
    ZILKMILDeleteEntity(1, parts);
    ZILKMILMemoryRelease(parts);
    state.ResumeTiming();
  }
  state.counters["bytes"] = static_cast<double>(std::filesystem::file_size(model.path));
  state.SetLabel(mode == kFormatText ? "text, 10000 faces" : "binary, 10000 faces");
}
BENCHMARK(BM_ReadGrid)->Arg(kFormatText)->Arg(kFormatBinary)->Unit(benchmark::kMillisecond);

}  // namespace
