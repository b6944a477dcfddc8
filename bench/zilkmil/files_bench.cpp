// Native files: save and read of the topology of a 10,000-face body (a 100 x 100 grid sheet),
// text and binary; time per operation and bytes per file. Where the engine adapter is built, also
// real bodies (the 323-face Bottom sample, and 31 copies of it side by side, 10,013 faces, with
// B-spline, conic and elementary geometry and pcurves), saved and read in our binary form against
// the engine's own binary shape format (BinTools) on the same shapes. Reads are timed alike on both
// sides: the read alone (our body deleted, the engine's shape destroyed, with the timer stopped),
// warm (after an untimed read) and cold (the first read of a new session, five repetitions), and
// the read with that tear-down; the run ends with the ratios. The first read of a fresh process,
// with its peak memory, is bench/read_ratio.sh's.
// Measured 2026-12-15, RelWithDebInfo, shared 8-core machine under load 7-15 (times swing by up to
// 1.5x between runs; the figures are means of three repetitions where given). Before the body
// deletion was reworked: read 450 ms, delete 1,515 ms, read + delete 2,064 ms against the engine's
// read 327 ms and read + destruction 526 ms (3.9x). After: delete 82-87 ms (the engine's
// destruction ~75 ms), read + delete 391 ms against 355 ms (1.10x), the read alone 1.06x; save
// 1.30x the engine's write, file size 1.33x (21.5 MB against 16.1 MB).
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <string>

#include "zilkmil/zilkmil.h"
#include "zilktest/topology_description.h"

#ifdef ZILK_FILES_BENCH_ENGINE
#include <BRepTools.hxx>
#include <BinTools.hxx>

#include "occt/occt_bench_models.h"
#include "support/ratio_report.h"
#include "zilkmil/zilkmil_brep.h"
#endif

namespace {

void EndSession() {
  if (ZILKMILTerminateSession(1) != zilkmil::kResultOk) std::fputs("session did not end\n", stderr);
}

struct Model {
  Model() {
    zilkmil::testing::TopologyDescription d = zilkmil::testing::GridDescription(100, 100);
    if (ZILKMILInitializeSession(1, nullptr) != zilkmil::kResultOk ||
        d.Make(ZILKMILCreateSheetTplgy, &body, nullptr, nullptr) != zilkmil::kResultOk)
      body = 0;
    path = (std::filesystem::temp_directory_path() /
            ("zilkmil_files_bench_" + std::to_string(::getpid())))
               .string();
    path16.assign(path.begin(), path.end());
  }
  ~Model() {
    EndSession();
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

// What of a read the timing holds: the read alone (the body read is deleted with the timer
// stopped), the read and the deletion of the body, or the deletion alone (read with the timer
// stopped). The engine's side is timed the same way (reading and destroying its shape).
enum class Timed { kRead, kReadDelete, kDelete };

bool ReadOnce(const std::u16string& path, int mode, int** parts) {
  ZILKMILFileReadOpt opt;
  opt.format = mode;
  int n = 0;
  return ZILKMILRead(path.c_str(), &opt, &n, parts) == zilkmil::kResultOk && n == 1;
}

bool DeleteRead(int* parts) {
  const bool dropped = ZILKMILDeleteEntity(1, parts) == zilkmil::kResultOk;
  return ZILKMILMemoryRelease(parts) == zilkmil::kResultOk && dropped;
}

// Reads the file once per iteration and deletes the body read, timing what `timed` says.
void ReadLoop(benchmark::State& state, const std::u16string& path, int mode, Timed timed) {
  for (auto _ : state) {
    if (timed == Timed::kDelete) state.PauseTiming();
    int* parts = nullptr;
    const bool read = ReadOnce(path, mode, &parts);
    if (timed == Timed::kDelete) state.ResumeTiming();
    if (!read) {
      state.SkipWithError("read failed");
      break;
    }
    if (timed == Timed::kRead) state.PauseTiming();
    const bool deleted = DeleteRead(parts);
    if (timed == Timed::kRead) state.ResumeTiming();
    if (!deleted) {
      state.SkipWithError("delete failed");
      break;
    }
  }
}

void BM_SaveGrid(benchmark::State& state) {
  Model model;
  const int mode = static_cast<int>(state.range(0));
  for (auto _ : state)
    if (model.Save(mode) != zilkmil::kResultOk) state.SkipWithError("save failed");
  state.counters["bytes"] = static_cast<double>(std::filesystem::file_size(model.path));
  state.SetLabel(mode == kFormatText ? "text, 10000 faces" : "binary, 10000 faces");
}
BENCHMARK(BM_SaveGrid)
    ->Arg(kFormatText)
    ->Arg(kFormatBinary)
    ->Unit(benchmark::kMillisecond)
    ->MinTime(2.0);

void BM_ReadGrid(benchmark::State& state) {
  Model model;
  const int mode = static_cast<int>(state.range(0));
  if (model.Save(mode) != zilkmil::kResultOk) state.SkipWithError("save failed");
  ReadLoop(state, model.path16, mode, Timed::kRead);
  state.counters["bytes"] = static_cast<double>(std::filesystem::file_size(model.path));
  state.SetLabel(mode == kFormatText ? "text, 10000 faces" : "binary, 10000 faces");
}
BENCHMARK(BM_ReadGrid)
    ->Arg(kFormatText)
    ->Arg(kFormatBinary)
    ->Unit(benchmark::kMillisecond)
    ->MinTime(2.0);

#ifdef ZILK_FILES_BENCH_ENGINE
std::string Copies(const benchmark::State& state) {
  return state.range(0) == 1 ? ", Bottom" : ", " + std::to_string(state.range(0)) + " x Bottom";
}

// The large real body, as the engine's shape and as a body of ours imported from it.
struct RealModel {
  explicit RealModel(const benchmark::State& state) {
    if (ZILKMILInitializeSession(1, nullptr) != zilkmil::kResultOk) return;
    shape = zilkmil::occt::bench::Copies(zilkmil::occt::bench::Sample("Bottom.brep"),
                                         static_cast<int>(state.range(0)));
    path = (std::filesystem::temp_directory_path() /
            ("zilkmil_files_bench_real_" + std::to_string(::getpid())))
               .string();
    path16.assign(path.begin(), path.end());
    BRepTools::Write(shape, path.c_str());
    if (zilkmil::ImportBrepFile(path.c_str(), &body) != zilkmil::kResultOk) body = 0;
    std::remove(path.c_str());
  }
  ~RealModel() {
    EndSession();
    std::remove(path.c_str());
  }
  ZILKMILResult Save(int mode) {
    ZILKMILFileSaveOpt opt;
    opt.mode = mode;
    return ZILKMILSave(1, &body, path16.c_str(), &opt);
  }
  TopoDS_Shape shape;
  int body = 0;
  std::string path;
  std::u16string path16;
};

void BM_SaveReal(benchmark::State& state) {
  RealModel model(state);
  if (!model.body) state.SkipWithError("import failed");
  for (auto _ : state)
    if (model.Save(kFormatBinary) != zilkmil::kResultOk) state.SkipWithError("save failed");
  state.counters["bytes"] = static_cast<double>(std::filesystem::file_size(model.path));
  state.SetLabel("ours, binary" + Copies(state));
}
BENCHMARK(BM_SaveReal)->Arg(1)->Arg(31)->Unit(benchmark::kMillisecond)->MinTime(2.0);

// How a read benchmark starts: cold, its first read the first of a new session (the session,
// the model and its file are made anew for each repetition, so a cold benchmark runs one
// iteration per repetition); warm, after one untimed read and deletion, so that both sides time
// reads alike whatever iteration count the run picks.
enum class Start { kCold, kWarm };

// Our read of the saved body, timed as `timed` says.
void ReadReal(benchmark::State& state, Timed timed, Start start, const char* label) {
  RealModel model(state);
  if (!model.body || model.Save(kFormatBinary) != zilkmil::kResultOk)
    state.SkipWithError("save failed");
  int* parts = nullptr;
  if (start == Start::kWarm &&
      (!ReadOnce(model.path16, kFormatBinary, &parts) || !DeleteRead(parts)))
    state.SkipWithError("warm-up read failed");
  ReadLoop(state, model.path16, kFormatBinary, timed);
  state.counters["bytes"] = static_cast<double>(std::filesystem::file_size(model.path));
  state.SetLabel(std::string(label) + Copies(state));
}

void BM_ReadReal(benchmark::State& state) {
  ReadReal(state, Timed::kRead, Start::kWarm, "ours, binary, read, warm");
}
BENCHMARK(BM_ReadReal)->Arg(1)->Arg(31)->Unit(benchmark::kMillisecond)->MinTime(2.0);

void BM_ReadRealCold(benchmark::State& state) {
  ReadReal(state, Timed::kRead, Start::kCold, "ours, binary, first read of a session");
}
BENCHMARK(BM_ReadRealCold)
    ->Arg(1)
    ->Arg(31)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1)
    ->Repetitions(5);

void BM_ReadDeleteReal(benchmark::State& state) {
  ReadReal(state, Timed::kReadDelete, Start::kWarm, "ours, binary, read + delete");
}
BENCHMARK(BM_ReadDeleteReal)->Arg(1)->Arg(31)->Unit(benchmark::kMillisecond)->MinTime(2.0);

void BM_DeleteReal(benchmark::State& state) {
  ReadReal(state, Timed::kDelete, Start::kWarm, "ours, delete");
}
BENCHMARK(BM_DeleteReal)->Arg(1)->Arg(31)->Unit(benchmark::kMillisecond)->MinTime(2.0);

void BM_EngineWriteReal(benchmark::State& state) {
  RealModel model(state);
  for (auto _ : state)
    if (!BinTools::Write(model.shape, model.path.c_str(), false, false,
                         BinTools_FormatVersion_CURRENT))
      state.SkipWithError("write failed");
  state.counters["bytes"] = static_cast<double>(std::filesystem::file_size(model.path));
  state.SetLabel("engine BinTools" + Copies(state));
}
BENCHMARK(BM_EngineWriteReal)->Arg(1)->Arg(31)->Unit(benchmark::kMillisecond)->MinTime(2.0);

// The engine's read of its own file of the shape; the shape read is destroyed inside the timing
// or, for the read alone, with the timer stopped (like our body). Cold or warm as ours.
void EngineReadReal(benchmark::State& state, Timed timed, Start start, const char* label) {
  RealModel model(state);
  if (!BinTools::Write(model.shape, model.path.c_str(), false, false,
                       BinTools_FormatVersion_CURRENT))
    state.SkipWithError("write failed");
  auto read_once = [&](TopoDS_Shape* read) {
    return BinTools::Read(*read, model.path.c_str()) && !read->IsNull();
  };
  if (TopoDS_Shape warm; start == Start::kWarm && !read_once(&warm))
    state.SkipWithError("warm-up read failed");
  for (auto _ : state) {
    TopoDS_Shape read;
    if (!read_once(&read)) {
      state.SkipWithError("read failed");
      break;
    }
    benchmark::DoNotOptimize(read);
    if (timed == Timed::kRead) state.PauseTiming();
    read.Nullify();  // the last reference: the whole shape goes
    if (timed == Timed::kRead) state.ResumeTiming();
  }
  state.counters["bytes"] = static_cast<double>(std::filesystem::file_size(model.path));
  state.SetLabel(std::string(label) + Copies(state));
}

void BM_EngineReadReal(benchmark::State& state) {
  EngineReadReal(state, Timed::kRead, Start::kWarm, "engine BinTools, read, warm");
}
BENCHMARK(BM_EngineReadReal)->Arg(1)->Arg(31)->Unit(benchmark::kMillisecond)->MinTime(2.0);

void BM_EngineReadRealCold(benchmark::State& state) {
  EngineReadReal(state, Timed::kRead, Start::kCold, "engine BinTools, first read of a model");
}
BENCHMARK(BM_EngineReadRealCold)
    ->Arg(1)
    ->Arg(31)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1)
    ->Repetitions(5);

void BM_EngineReadDestroyReal(benchmark::State& state) {
  EngineReadReal(state, Timed::kReadDelete, Start::kWarm, "engine BinTools, read + destruction");
}
BENCHMARK(BM_EngineReadDestroyReal)->Arg(1)->Arg(31)->Unit(benchmark::kMillisecond)->MinTime(2.0);

using zilk::bench::AddRatio;
using zilk::bench::Measure;
[[maybe_unused]] const bool kRatios[] = {
    AddRatio({"binary save, ours / BinTools write, Bottom", "BM_SaveReal/1", "BM_EngineWriteReal/1",
              Measure::kTime, "", 1.0}),
    AddRatio({"file size, ours / BinTools, Bottom", "BM_SaveReal/1", "BM_EngineWriteReal/1",
              Measure::kCounter, "bytes", 1.0}),
    AddRatio({"read + delete, ours / BinTools read + destruction, Bottom", "BM_ReadDeleteReal/1",
              "BM_EngineReadDestroyReal/1", Measure::kTime, "", 1.0}),
    AddRatio({"read alone, warm, ours / BinTools read alone, Bottom", "BM_ReadReal/1",
              "BM_EngineReadReal/1", Measure::kTime, "", 1.2}),
    AddRatio({"read alone, cold (first of a session), ours / BinTools, Bottom", "BM_ReadRealCold/1",
              "BM_EngineReadRealCold/1", Measure::kTime, "", 1.2}),
    AddRatio({"delete alone / read alone, ours, Bottom", "BM_DeleteReal/1", "BM_ReadReal/1",
              Measure::kTime, "", 1.0}),
    AddRatio({"binary save, ours / BinTools write, 31 x Bottom", "BM_SaveReal/31",
              "BM_EngineWriteReal/31", Measure::kTime, "", 1.0}),
    AddRatio({"file size, ours / BinTools, 31 x Bottom", "BM_SaveReal/31", "BM_EngineWriteReal/31",
              Measure::kCounter, "bytes", 1.0}),
    AddRatio({"read + delete, ours / BinTools read + destruction, 31 x Bottom",
              "BM_ReadDeleteReal/31", "BM_EngineReadDestroyReal/31", Measure::kTime, "", 1.0}),
    AddRatio({"read alone, warm, ours / BinTools read alone, 31 x Bottom", "BM_ReadReal/31",
              "BM_EngineReadReal/31", Measure::kTime, "", 1.2}),
    AddRatio({"read alone, cold (first of a session), ours / BinTools, 31 x Bottom",
              "BM_ReadRealCold/31", "BM_EngineReadRealCold/31", Measure::kTime, "", 1.2}),
    AddRatio({"delete alone / read alone, ours, 31 x Bottom", "BM_DeleteReal/31", "BM_ReadReal/31",
              Measure::kTime, "", 1.0}),
};
#endif

}  // namespace
