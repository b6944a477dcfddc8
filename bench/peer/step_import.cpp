// STEP to native through the connector and through the engine alone, the models and the checks.
#include "step_import.h"

#include <time.h>

#include <BRepTools.hxx>
#include <BRep_Builder.hxx>
#include <TopExp.hxx>
#include <TopTools_IndexedMapOfShape.hxx>
#include <cstdlib>
#include <fstream>

#include "dravo/zilk_converter.h"
#include "dravo/zilk_rep_type.h"
#include "dravo/zilk_translation.h"
#include "engine_import.h"
#include "engine_step.h"
#include "gk/gk_optiondoc.h"
#include "occt/occt_bench_models.h"
#include "xgeneric/xgeneric_entrypoints.h"
#include "zilkbase/zilk_file.h"
#include "zilkbase/zilk_option_name.h"
#include "zilkbase/zilk_unit.h"
#include "zilkmil/zilkmil.h"
#include "zilkpeer/zilk_peer_document.h"

namespace zilk::bench {

namespace {

ZILKFileHandle FileAt(const std::string& path) {
  return ZILKFileHandle(new ZILKFile(ZILKFilePath(path.c_str())));
}

// The extension decides the form both when OursStepToNative sets the save mode and when
// NativeFileFaces reads the file back, so the two agree on a path. The match is case-sensitive,
// and a bare ".x_b" with no stem counts as text.
bool IsBinaryPartFile(const std::string& path) {
  return path.size() > 4 && path.compare(path.size() - 4, 4, ".x_b") == 0;
}

// The map holds a shape once however often it is reached, so a face shared by two shells counts
// once. Copies placed at different locations stay distinct and each adds its faces.
int FaceCount(const TopoDS_Shape& shape) {
  TopTools_IndexedMapOfShape faces;
  TopExp::MapShapes(shape, TopAbs_FACE, faces);
  return faces.Extent();
}

// The connector's options the import command sets before its run: the healing post-process of
// bodies from STEP, and the native file's form by OUT's extension.
bool SetImportOptions(bool binary) {
  Gk_Option* heal = Gk_OptionDoc::fetchOption(L"/XGeneric/HealBodyPostProcess|XStep");
  Gk_Option* mode = Gk_OptionDoc::fetchOption(ZILKOptionName::XGeneric_SaveMode);
  // Both pointers are tested before either value is set, so a missing option leaves the other one
  // as it was.
  return heal != nullptr && mode != nullptr && heal->SetValue(true).IsSuccess() &&
         mode->SetValue(binary ? kFormatBinary : kFormatText).IsSuccess();
}

}  // namespace

// Start and registration are recorded apart: when only the registration fails, Started() is false
// but the destructor still shuts the connector down.
ImportSession::ImportSession() {
  if (ConnectorStartup() != 0) return;
  started_ = true;
  registered_ = ZILKPeerDocument::Register().IsSuccess();
}

ImportSession::~ImportSession() {
  if (started_) static_cast<void>(ConnectorShutdown());
}

bool WriteBottomStep(int copies, const std::string& step, int* faces) {
  TopoDS_Shape shape = zilkmil::occt::bench::Sample("Bottom.brep");
  if (shape.IsNull()) return false;
  if (copies > 1) shape = zilkmil::occt::bench::Copies(shape, copies);
  *faces = FaceCount(shape);
  // The count is stored before the write, so a failed write leaves it filled in; only the return
  // value tells whether the file is there.
  return EngineWriteStep(shape, step.c_str());
}

uint32_t OursStepToNative(const std::string& step, const std::string& native) {
  if (!SetImportOptions(IsBinaryPartFile(native))) return zilk_result::kFailure;
  ZILKDocumentHandle source(new ZILKPeerDocument(true, false, ZILKPeerDocument::kStep));
  if (source->SetFileHandle(FileAt(step)).IsFailure()) return zilk_result::kFailure;
  const ZILPResult loaded = source->DoLoad();
  // A failed load hands back its own code, which ResultWord can tell from the plain kFailure of
  // the set-up steps around it.
  if (loaded.IsFailure()) return loaded.Code();
  ZILKDocument* made = nullptr;
  if (CreateTargetDocument(&made) != 0 || made == nullptr) return zilk_result::kFailure;
  ZILKDocumentHandle target(made);
  if (target->SetFileHandle(FileAt(native)).IsFailure() ||
      target->SetUnit(ZILKUnitMeter).IsFailure()) {
    return zilk_result::kFailure;
  }
  ZILKConverter converter;
  converter.SetSourceKept(false);
  ZILKRepTypes types;
  if (types.Add(ZILKRepType(zilk_rep_type::kBRep)).IsFailure() ||
      types.Add(ZILKRepType(zilk_rep_type::kAssembly)).IsFailure() ||
      converter.SetRepresentations(types).IsFailure()) {
    return zilk_result::kFailure;
  }
  return ZILKTranslation::Run(&converter, source, target).Code();
}

bool EngineStepToBrep(const std::string& step, const std::string& brep) {
  return EngineFormatOf(step) == EngineFormat::kStep && EngineImportToBrep(step, brep);
}

int NativeFileFaces(const std::string& native) {
  const bool binary = IsBinaryPartFile(native);
  const std::u16string wide(native.begin(), native.end());
  ZILKMILFileReadOpt options;
  options.format = binary ? kFormatBinary : kFormatText;
  int format = -1, n = 0;
  int* parts = nullptr;
  ZILKMILNativeSystemVersion version;
  if (ZILKMILReadWithHeader(wide.c_str(), &options, &format, &version, &n, &parts) !=
      zilkmil::kResultOk) {
    return -1;
  }
  // The count doubles as the error state: it starts at 0 when the form read matches the extension,
  // otherwise at -1, which skips the loop but not the clean-up below. A ".x_b" path whose content
  // is read as text therefore gives -1.
  int faces = (binary ? format == kFormatBinary : format != kFormatBinary) ? 0 : -1;
  for (int i = 0; i < n && faces >= 0; ++i) {
    int kind = 0, count = 0;
    int* list = nullptr;
    if (ZILKMILEntityGetClass(parts[i], &kind) != zilkmil::kResultOk) faces = -1;
    // Parts of other classes add nothing, so a file without bodies gives 0, not -1.
    if (faces < 0 || kind != zilkmil::kClassBody) continue;
    if (ZILKMILBodyGetFaces(parts[i], &count, &list) != zilkmil::kResultOk) {
      faces = -1;
      continue;
    }
    faces += count;
    if (list != nullptr && ZILKMILMemoryRelease(list) != zilkmil::kResultOk) faces = -1;
  }
  // The entities go before the array, because the array holds the tags this call needs. A failure
  // in either step also turns the count into -1.
  if (n > 0 && ZILKMILDeleteEntity(n, parts) != zilkmil::kResultOk) faces = -1;
  if (parts != nullptr && ZILKMILMemoryRelease(parts) != zilkmil::kResultOk) faces = -1;
  return faces;
}

int BrepFileFaces(const std::string& brep) {
  TopoDS_Shape shape;
  BRep_Builder builder;
  if (!BRepTools::Read(shape, brep.c_str(), builder) || shape.IsNull()) return -1;
  return FaceCount(shape);
}

bool ImportWrote(uint32_t code) {
  return code == zilk_result::kSuccess || code == zilk_result::kPartialSuccess;
}

const char* ResultWord(uint32_t code) {
  if (code == zilk_result::kSuccess) return "ok";
  if (code == zilk_result::kPartialSuccess) return "partial";
  if (code == zilk_result::kNothingToImport) return "nothing to import";
  return "failed";
}

// Whole seconds and nanoseconds are joined: 2 s and 500,000,000 ns give 2.5. Only differences
// between two calls measure a run.
double ProcessCpuSeconds() {
  timespec t{};
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
  return static_cast<double>(t.tv_sec) + 1e-9 * static_cast<double>(t.tv_nsec);
}

double ResidentMegabytes() {
  std::ifstream status("/proc/self/status");
  std::string line;
  // The number starts after the six characters of "VmRSS:"; atof skips the blanks before it and
  // stops at the unit, so 204800 kB gives 200.0. Without such a line the answer is 0.0.
  while (std::getline(status, line))
    if (line.rfind("VmRSS:", 0) == 0) return std::atof(line.c_str() + 6) / 1024.0;  // kB
  return 0.0;
}

}  // namespace zilk::bench
